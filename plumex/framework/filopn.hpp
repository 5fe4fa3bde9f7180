// Opening the run's own files, and the usage text.
#pragma once

#include <string>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Writes the usage text to the screen.
void usage(State& s);

// Opens the runstream INPFIL on INUNIT (old, read only) and holds the
// report OUTFIL on IOUNIT on the run's file list (connected as it is,
// created when missing), to be released at the end of setup with what was
// written to it meanwhile (end_setup_files). A runstream that cannot be
// opened records E500 "RUN-STRM", writes the abort line and stops the
// program (STOP); a report that cannot be opened, or that is the
// runstream, records E500 "OUTPUT" (and E501 "RUN-STRM"). report_ok false
// means the report name could not be formed and counts as a report that
// cannot be opened.
void filopn(State& s, bool report_ok = true);

// The unit that report lines go to: the report, or the screen while the
// report is not open.
int rptunit(State& s);

// The INITFILE is one of the save files: the same name, or another name
// or link of the same file (E590 at CO FINISHED).
bool initfile_is_savefile(const State& s);

// At the end of setup: holds the ERRORFIL list on IERWRT on the run's file
// list (connected as it is, created when missing), to be emptied only when
// it is written. One that is a file on that list (an input, the report, a
// save, event, result, trace or temporary file) or cannot be opened (a
// directory, a missing folder) is E500 "ERRORFIL" under modnam, and no
// list is written.
void hold_error_file(State& s, std::string_view modnam);

// Before the final box: writes the held ERRORFIL list (msgwrt). When it
// cannot be opened (the screen line and E500 "ERRORFIL") or written (E520
// "ERRORFIL") the run fails (RUNERR).
void write_error_file(State& s);

}  // namespace plumex
