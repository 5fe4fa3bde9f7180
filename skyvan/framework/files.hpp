// The JOB pathway and the file keywords: jbcard, getfil and flopen, and
// the runstream copy writer wrtcrd.
#pragma once

#include <string>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Status codes of flopen.
enum OpenStatus : int { NEW = 1, OLD = 2, UNKNOWN = 3, SCRATCH = 4, REPLACE = 5 };
// Form codes.
enum OpenForm : int { FORMATTED = 1, UNFORMATTED = 2 };

// Opens iunit on the name in field 2 of card (the record as read, its case
// kept), stored in devnam; the copy files take the name already in devnam.
// ierr 2 opened, 1 error.
void flopen(State& s, int iunit, std::string& devnam, int kount, std::string_view card,
            int istatus, int iform, int& ierr);

// Opens a file of the run on iunit: an output (status replace) held and
// recorded under label (a read-back output only when it is a regular
// file), an input (status old) recorded as one of the run's inputs.
platform::Status open_run_file(State& s, int iunit, platform::OpenSpec o, std::string_view label);

// Whether file may not be opened: it is connected already, or it is a file
// of the run that an output (output true), or an input, may not be. When
// refused, E08 " FILE ALREADY IN USE: " under modnam and, for a recorded
// file, E08 " SAME FILE AS " with what it is.
bool refuse_run_file(State& s, int kount, std::string_view modnam, const std::string& file, bool output);

// Once the runstream is read: an output that is one of the run's inputs or
// another output fails setup (E08 " FILE ALREADY IN USE: " and " SAME
// FILE AS "); a REPORT or MESSAGES file that is one is dropped unwritten.
void check_run_files(State& s);

// After the setup summary: when nothing is to be processed (a setup error,
// a failed pathway, a CHK_SYNTAX run) every held stage file is dropped,
// keeping the bytes it had (one the hold made is removed); the REPORT and
// MESSAGES files, which tell about the run, are emptied and written all the
// same. Otherwise every held output is emptied now. A
// failed write fails setup.
void end_setup_files(State& s);

// Whether a write or close of one of the run's files failed; the first
// time, E09 " ERROR WRITING FILE: " and the name (under modnam, to the
// screen when the MESSAGES file is the one that failed) and PRCERR = 1.
// Flushes every output first, so that nothing still waiting goes unseen.
bool write_failed(State& s, std::string_view modnam);

// A keyword whose only parameter is a file name. ierr 2 opened, 1 error.
void getfil(State& s, int kount, std::string_view card, std::string_view cpath,
            std::string_view ckey, int iunit, std::string& cname, int istatus, int& ierr);

// One JOB keyword record (keyword in IKEY).
void jbcard(State& s, int& kount, std::string_view card);

// The DATA keyword of UPPERAIR and SURFACE: the archive file (opened on
// the pathway's archive unit unless ireread is 1, for a header record of
// an earlier-stage file), the format word into datfmt, the blocking factor
// and for SURFACE the ASOS word of an ISHD archive. istat 2 accepted, 1
// error.
void datcrd(State& s, int kount, std::string_view card, std::string& datfmt, int& iblkf, int& istat,
            int ireread);

// Copies record with its 8-character prefix to unit iunit (70 or 75),
// opening both copy files on the first call.
void wrtcrd(State& s, int kount, std::string_view prep, std::string record, int iunit);

}  // namespace skyvan
