// The run's files on its file list (Io::files, platform/runfiles.hpp): the
// naming of every input, the refusal of an output that is another file of
// the run, and the one check and release at the end of setup.
//
// Every file the run reads is named through name_input before it is read:
// the keyword handlers reach it through Record::input_name (a name read
// from the record) and Record::open_input (a file opened at its record),
// the INCLUDED reader through its name check, the main program for the
// runstream. The file is recorded under its keyword at once, and an
// output held on that file already is refused there (its message, then
// E501 naming the input's keyword), so that the input is read and the
// output keeps its bytes. Every output is held on the list from its
// record (RunFiles::hold, which refuses a file already there); at the end
// of setup end_setup_files checks the list once more and releases.
#pragma once

#include <string>
#include <string_view>

#include "platform/runfiles.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The labels of the run's file list that the checks tell apart: the
// runstream, the report, an INCLUDED file, the error list, the event file,
// the save files (SAVEFILE and its second name, MULTYEAR's save file),
// which are one output, and the SCIM files. The other inputs are recorded
// under their keywords (SURFFILE, PROFFILE, INITFILE, MULTYEAR, HOUREMIS,
// OZONEFIL, BACKGRND), the other outputs under the detail of their
// messages (DebugFile, PVMRMDBG, GDEP.DAT, PSTFL101, SUMMFILE, ...), the
// temporary files as ERRMSG.TMP and EVENT.TMP.
inline constexpr std::string_view RUNSTREAM_FILE = "RUN-STRM";
inline constexpr std::string_view REPORT_FILE = "OUTPUT";
inline constexpr std::string_view INCLUDED_FILE = "INCLUDED";
inline constexpr std::string_view ERROR_LIST = "ERRORFIL";
inline constexpr std::string_view EVENT_FILE = "EVENTFIL";
inline constexpr std::string_view SAVE_FILE = "SAVEFILE";
inline constexpr std::string_view SCIM_FILE = "SCIMBYHR";

using FileEntry = platform::RunFiles::Entry;

// The keyword by which a message names the file of e: its record's keyword
// (RUN-STRM for the runstream, OUTPUT for the report, INCLUDED, SURFFILE,
// ..., MULTYEAR for the save file of a multi-year run) or an output's own
// detail.
std::string file_keyword(const State& s, const FileEntry& e);

// The second message of a clash: after the message that refuses a file,
// E501 under modnam whose detail is the keyword of the other file. A
// blank keyword records nothing.
void name_other_file(State& s, std::string_view path, std::string_view modnam, std::string_view keyword);

// Refuses the held output out, which is the file other: the message that
// refuses that output (E500 with its detail; E501 for a debug file; E550
// for a SCIM file; E500 "OUTPUT" under FILOPN for the report), then E501
// naming other, under modnam; the output is dropped, its file as it was,
// and what it was for is off (the error list, the event file, the save,
// the trace, the SCIM files).
void refuse_output(State& s, std::string_view path, std::string_view modnam, const FileEntry& out,
                   const FileEntry& other);

// Names the file name, which the run reads, under keyword (on unit, when
// it is read through one): recorded on the run's file list, and each held
// output that is that file refused (refuse_output under path and modnam).
// A blank name names nothing.
void name_input(State& s, std::string_view path, std::string_view modnam, std::string_view name,
                std::string_view keyword, int unit = -1);

// Opens the input name on unit for sequential reading (status old, read
// only, in form), named through name_input under keyword first. False
// after E501 with keyword when a file of that name or the unit is already
// open (a second record must not read the file of the first; a second
// E501 names what holds it), or after E500 with failed when the file
// cannot be opened.
bool open_input(const Record& r, int unit, const Text<200>& name, std::string_view keyword, Detail failed,
                platform::Form form = platform::Form::formatted);

// The keyword of the file of the run that holds file open on a unit;
// empty when file is not open.
std::string holder_keyword(const State& s, std::string_view file);
// The keyword of the file of the run that a refused hold of file met: that
// of clash, the entry the hold gave (RunFiles::hold), or, when it gave
// none, that of what holds file open (holder_keyword); empty when neither.
std::string clash_keyword(const State& s, const FileEntry& clash, std::string_view file);
// After r refused the input name because its file is open already: E501
// whose detail is the keyword of what holds it (none when nothing does).
void name_holder(const Record& r, const Text<200>& name);

// Once, when setup is over (the setup pass read through, or a stop after
// the pre-scan, an allocation that failed, the missing-pathways stop): the
// one check of the run's file list, each output that is an input or
// another output refused (refuse_output under MAIN); then the release.
// After a setup without a fatal message of a run that goes on (RUNORNOT
// RUN), every held output is emptied and given what setup wrote to it
// (E500 or E520 with its detail when that fails); otherwise only the
// report, and every other output keeps its bytes (one that its hold made
// is removed when the run ends). The event file and the error list stay
// held until their writers begin (begin_event_file, write_error_file).
void end_setup_files(State& s);

}  // namespace plumex
