// Hour loop and restart file: the entry points that the main program calls.
// Not built yet, apart from hrloop: each does nothing.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/hourloop/yearend.hpp"

namespace plumex {

void rsinit(State& s);         // reads the restart file on IRSUNT
// Processes every hour of the met files (hrloop.hpp), an ANNUAL year end
// with the output layer's steps given.
void hrloop(State& s, const YearEndOutput& out);
void rsdump(State& s);         // writes the restart file
void maxdcont_loop(State& s);  // the MAXDCONT contribution pass

}  // namespace plumex
