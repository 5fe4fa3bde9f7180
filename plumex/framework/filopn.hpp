// Opening the run's own files, and the usage text.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Writes the usage text to the screen.
void usage(State& s);

// Opens the runstream INPFIL on INUNIT (old, read only) and the report
// OUTFIL on IOUNIT (replace). A runstream that cannot be opened records
// E500 "RUN-STRM", writes the abort line and stops the program (STOP); a
// report that cannot be opened records E500 "OUTPUT". report_ok false means
// the report name could not be formed and counts as a report that cannot be
// opened.
void filopn(State& s, bool report_ok = true);

// The unit that report lines go to: the report, or the screen while the
// report is not open.
int rptunit(State& s);

}  // namespace plumex
