// The discrete receptors of the RE pathway (DISCCART, DISCPOLR, EVALCART),
// stored one record at a time in RE input order; the networks are in
// renet.hpp.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void discar(State& s);  // DISCCART: x, y and the optional elevation and flagpole height
void dispol(State& s);  // DISCPOLR: source id, distance, direction and the same options
void evcart(State& s);  // EVALCART: x, y, elevation, flagpole height, arc id and name

}  // namespace tervue
