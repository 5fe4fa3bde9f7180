// The input summary: the pages that echo the setup before the first hour.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void inpsum(State& s);  // the input-summary pages of the report

}  // namespace plumex
