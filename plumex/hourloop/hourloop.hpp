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
// rsdump, true when it wrote the file.
bool rsdump_saved(State& s);
// In a MULTYEAR run with PERIOD averages: the save file that the end of the
// run wrote before forming its list of the ten highest PERIOD averages takes
// the list as it now stands into its last two records, every other record
// as saved (E510 when the file does not read back as saved, E500 or E520).
void rsdump_period_list(State& s);
void maxdcont_loop(State& s);  // the MAXDCONT contribution pass

}  // namespace plumex
