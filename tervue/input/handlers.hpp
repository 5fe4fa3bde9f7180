// The keyword handlers of tervue's four pathways (cocard.cpp, socard.cpp,
// recard.cpp, oucard.cpp), each dispatching through its keyword table.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void cocard(State& s);
void socard(State& s);
void recard(State& s);
void oucard(State& s);

}  // namespace tervue
