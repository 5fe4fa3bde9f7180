// The setup pass of a normal run.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the runstream from INUNIT to OU FINISHED or its end, applying the
// record rules of the reader, and hands each record to its pathway handler;
// at the end checks that every pathway was finished once (E125) and stops
// the program (STOP) when none was.
void setup(State& s);

}  // namespace plumex
