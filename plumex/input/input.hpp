// CO, SO and RE pathway handlers (subsystem 2). Not built yet.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void cocard(State& s);
void socard(State& s);
void recard(State& s);

}  // namespace plumex
