// One hour of a volume source at every receptor.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

void vcalc(State& s, Work& w);

}  // namespace plumex
