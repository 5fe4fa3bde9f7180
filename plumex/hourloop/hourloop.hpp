// Hour loop and restart file: the entry points that the main program calls.
// Not built yet, apart from hrloop: each does nothing.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void rsinit(State& s);         // reads the restart file on IRSUNT
void hrloop(State& s);         // processes every hour of the met files (hrloop.hpp)
void rsdump(State& s);         // writes the restart file
void maxdcont_loop(State& s);  // the MAXDCONT contribution pass

}  // namespace plumex
