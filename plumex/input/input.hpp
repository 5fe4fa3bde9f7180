// The dispatchers of the CO, SO and RE pathways; each hands
// the current record to the handler of its keyword.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void cocard(State& s);
void socard(State& s);
void recard(State& s);

}  // namespace plumex
