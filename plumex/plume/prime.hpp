// Building-downwash constants (subsystem 4). Not built yet.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void numpr1(State& s);  // numerical parameters and ambient height grid
void prime1(State& s);  // dispersion and wake constants

}  // namespace plumex
