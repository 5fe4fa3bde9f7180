// ME pathway handler (subsystem 3). Not built yet.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void mecard(State& s);

}  // namespace plumex
