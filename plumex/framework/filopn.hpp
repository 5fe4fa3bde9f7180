// Opening the run's own files, and the usage text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The labels of the run's file list (Io::files) that the checks tell
// apart: the runstream; a file that the pre-scan found named (an INCLUDED,
// met, hourly emission, restart, ozone or background file, MULTYEAR's
// save file; its label is PRESCAN_INPUT followed by the record's
// keyword), against which the report is checked; an INCLUDED file once
// read; and the save files (SAVEFILE and its second name), which are one
// output. The setup pass records the other inputs as it names them, under
// their keywords (SURFFILE, PROFFILE, INITFILE, MULTYEAR, HOUREMIS,
// OZONEFIL, BACKGRND), the temporary files as ERRMSG.TMP and EVENT.TMP.
inline constexpr std::string_view RUNSTREAM_FILE = "RUN-STRM";
inline constexpr std::string_view PRESCAN_INPUT = "INPUT ";  // then the record's keyword
inline constexpr std::string_view INCLUDED_FILE = "INCLUDED";
inline constexpr std::string_view SAVE_FILE = "SAVEFILE";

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

// After the pre-scan: a report that is one of the files the runstream
// names (recorded on the run's file list by the pre-scan, compared by the
// file they name) is disconnected untouched, with E500 "OUTPUT" as when it
// cannot be opened; any other is emptied.
void begin_report(State& s);

// The unit that report lines go to: the report, or the screen while the
// report is not open.
int rptunit(State& s);

// Which entries of the run's file list a look-up takes.
using EntryFilter = std::function<bool(const platform::RunFiles::Entry&)>;
inline bool any_entry(const platform::RunFiles::Entry&) { return true; }

// Whether e is one that the pre-scan recorded.
bool prescan_entry(const platform::RunFiles::Entry& e);
// The keyword by which a clash names the file of e: its record's keyword
// (RUN-STRM for the runstream, OUTPUT for the report, INCLUDED, SURFFILE,
// ..., MULTYEAR for the save file of a multi-year run) or an output's own
// detail.
std::string_view file_keyword(const State& s, const platform::RunFiles::Entry& e);

// The second message of a clash: after the message that refuses an output
// (by its own keyword), E501 under modnam whose detail is the keyword of
// the other file. A blank keyword records nothing.
void name_other_file(State& s, std::string_view path, std::string_view modnam, std::string_view keyword);
// The same for the entry other of the run's file list (none when nullptr).
void name_entry(State& s, std::string_view path, std::string_view modnam,
                const platform::RunFiles::Entry* other);
// The same for the output named file, the other file looked up among the
// entries of the run's file list that among takes.
void name_run_file(State& s, std::string_view modnam, std::string_view file,
                   const EntryFilter& among = any_entry);
// The keyword of the output (or input) that holds file open on a unit: an
// entry of the run's file list on that unit, a debug file, the event file,
// the report, the runstream, else the file's keyword among the entries
// recorded since the pre-scan that among takes; empty when file is not
// open.
std::string_view holder_keyword(const State& s, const std::string& file,
                                const EntryFilter& among = any_entry);
// After r refused the input named name (recorded, if at all, under label)
// because its file is open already: E501 whose detail is the keyword of
// what holds it (none when nothing does; the entry of name itself is
// passed over).
void name_holder(const Record& r, const Text<200>& name, std::string_view label);

// The INITFILE is one of the save files: the same name, or another name
// or link of the same file (E590 at CO FINISHED).
bool initfile_is_savefile(const State& s);

// At the end of setup: holds the ERRORFIL list on IERWRT on the run's file
// list (connected as it is, created when missing), to be emptied only when
// it is written. One that is a file on that list (an input, the report, a
// save, event, result, trace or temporary file) or cannot be opened (a directory, a missing
// folder) is E500 "ERRORFIL" under modnam, and no list is written.
void hold_error_file(State& s, std::string_view modnam);

// At the end of setup: a SAVEFILE name that is another file on the run's
// file list (one recorded by setup under another label than SAVE_FILE) is
// E500 "SAVEFILE" under modnam, and nothing is saved (a save file named
// like the INITFILE is E590 of CO FINISHED).
void refuse_save_inputs(State& s, std::string_view modnam);

// Disconnects the held output that waits on unit (s.out.PENDING) to be
// emptied at the end of setup, leaving it as setup found it; false when
// none waits there.
bool drop_pending(State& s, int unit);

// Before the final box: writes the held ERRORFIL list (msgwrt). When it
// cannot be opened (the screen line and E500 "ERRORFIL") or written (E520
// "ERRORFIL") the run fails (RUNERR).
void write_error_file(State& s);

}  // namespace plumex
