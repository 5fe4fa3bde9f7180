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
