// Hour loop and restart file: the entry points that the main program calls.
// The MAXDCONT pass: maxdcont.hpp; the restart file: restart.cpp.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/hourloop/yearend.hpp"

namespace plumex {

// Reads the restart file on IRSUNT (open at its first record): the restart
// date (kept in IRSDATE; ISDATE as the run's switches say) and NTOTHRS,
// then every array and counter that the file holds for this run's counts
// and switches. A file of other counts or switches is E510, nothing
// filled; E484 and E486 for a restart date outside the window.
void rsinit(State& s);
// Processes every hour of the met files (hrloop.hpp), an ANNUAL year end
// with the output layer's steps given.
void hrloop(State& s, const YearEndOutput& out);
// Counts the call in NDUMP and, unless MONTH averages wait for a month
// end, writes the restart file to SAVFIL or, by call parity, SAVFL2: a new
// file beside it replaces it when complete (E500 or E520 leave the old one).
void rsdump(State& s);
void maxdcont_loop(State& s);  // the MAXDCONT contribution pass

}  // namespace plumex
