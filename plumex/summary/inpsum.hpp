// Input summary. Not built yet.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void inpsum(State& s);  // the input-summary pages of the report

}  // namespace plumex
