// Opening the run's own files, and the usage text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Writes the usage text to the screen.
void usage(State& s);

// Opens the runstream INPFIL on INUNIT (old, read only) and holds the
// report OUTFIL on IOUNIT on the run's file list (connected as it is,
// created when missing): begin_report empties it once the pre-scan has
// named the inputs. A runstream that
// cannot be opened records E500 "RUN-STRM", writes the abort line and stops
// the program (STOP); a report that cannot be opened records E500
// "OUTPUT". report_ok false means the report name could not be formed and
// counts as a report that cannot be opened.
void filopn(State& s, bool report_ok = true);

// After the pre-scan: a report that is one of the input files the
// runstream names (INPUT_NAMES, compared by the file they name) is
// disconnected untouched, with E500 "OUTPUT" as when it cannot be opened;
// any other is emptied.
void begin_report(State& s);

// The unit that report lines go to: the report, or the screen while the
// report is not open.
int rptunit(State& s);

// Whether file is one that the run reads or holds in its own right: the
// runstream, the report, an INCLUDED file, the restart files, the met
// files, the hourly emission, ozone and background files, the event file
// and the temporary files. Names are compared by the file they name
// (device and inode: every name and link of a file is that file); the
// names in except (views of the run's own name texts) are passed over.
bool run_file(const State& s, const std::string& file,
              std::initializer_list<std::string_view> except = {});
// The same test, giving the keyword of the file's record (RUN-STRM for the
// runstream, OUTPUT for the report, INCLUDED, SURFFILE, ...); empty when
// file is none of them.
std::string_view run_file_keyword(const State& s, const std::string& file,
                                  std::initializer_list<std::string_view> except = {});

// The second message of a clash: after the message that refuses an output
// (by its own keyword), E501 under modnam whose detail is the keyword of
// the file of the run that the output is. A blank keyword records nothing.
void name_other_file(State& s, std::string_view path, std::string_view modnam, std::string_view keyword);
// The same for the output named file, the other file looked up among the
// run's files (run_file_keyword, then the run's file list); the names in
// except are passed over.
void name_run_file(State& s, std::string_view modnam, const std::string& file,
                   std::initializer_list<std::string_view> except = {});
// The keyword of the output (or input) that holds file open on a unit: an
// entry of the run's file list on that unit, a debug file, the event file,
// the report, the runstream, else the file's keyword among the run's
// files (the names in except passed over); empty when file is not open.
std::string_view holder_keyword(const State& s, const std::string& file,
                                std::initializer_list<std::string_view> except = {});
// After r refused the input named name because its file is open already:
// E501 whose detail is the keyword of what holds it (none when nothing
// does; name itself, when it is one of the run's name texts, is passed
// over).
void name_holder(const Record& r, const Text<200>& name);

// The INITFILE is one of the save files: the same name, or another name
// or link of the same file (E590 at CO FINISHED).
bool initfile_is_savefile(const State& s);

// At the end of setup: holds the ERRORFIL list on IERWRT on the run's file
// list (connected as it is, created when missing), to be emptied only when
// it is written. One that
// names a file of the run or cannot be opened (a directory, a missing
// folder) is E500 "ERRORFIL" under modnam, and no list is written.
void hold_error_file(State& s, std::string_view modnam);

// At the end of setup: a SAVEFILE name that is another file of the run is
// E500 "SAVEFILE" under modnam, and nothing is saved (a save file named
// like the INITFILE is E590 of CO FINISHED).
void refuse_save_inputs(State& s, std::string_view modnam);

// Before the final box: writes the held ERRORFIL list (msgwrt). When it
// cannot be opened (the screen line and E500 "ERRORFIL") or written (E520
// "ERRORFIL") the run fails (RUNERR).
void write_error_file(State& s);

}  // namespace plumex
