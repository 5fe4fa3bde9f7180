// The RE (receptor) pathway: the dispatcher recard (input.hpp, recard.cpp)
// and the handlers it calls, by family, each family in a source file of its
// own. Receptors are stored in input order; a network's receptors are
// generated when its END record is read.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

// Single receptors and the elevation unit (rediscrete.cpp).
void reelun(State& s);  // ELEVUNIT: METERS or FEET into REELEV
void discar(State& s);  // DISCCART
void dispol(State& s);  // DISCPOLR: a point about a source
void evcart(State& s);  // EVALCART: a receptor on an evaluation arc

// Receptor networks (repolr.cpp, recart.cpp; their shared records in
// renet.cpp).
void repolr(State& s);  // GRIDPOLR
void recart(State& s);  // GRIDCART

// At RE FINISHED with buoyant lines: every receptor in the frame of the
// lines, and the flags of those on the footprint of the lines, with W476
// (blrecp.cpp).
void blrecp(State& s);

}  // namespace plumex
