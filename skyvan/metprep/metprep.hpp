// The boundary-layer stage (METPREP): its keyword handlers, the reader of
// the merged file (its header block during setup, one day per call during
// the stage) and the stage driver with its day loop.
#pragma once

#include <array>
#include <string_view>

#include "common/date_key.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// METPREP keyword numbers beyond the framework's.
enum MetprepKey : int {
    FREQ_SECT = 19, SITE_CHAR = 20, SECTOR = 21, MODEL = 23, METHOD = 24, UAWINDOW = 25, DEBUG = 26,
    PROFILE = 27, NWS_HGT = 29, FREQ_SECT2 = 30, SITE_CHAR2 = 31, SECTOR2 = 32, LUCHAR = 34, LUCHAR2 = 35,
    THRESH_1MIN = 36
};

// The models that MODEL names, by IMODEL.
inline constexpr std::array<std::string_view, 5> MODELS = {"  PLUMEX", "  DEBUG1", "  DEBUG2", "  DEBUG3", "  DEBUG4"};

// Stage status of the routines of the day loop.
enum StageStatus : int { STAGE_ERROR = 1, STAGE_GO_ON = 2, STAGE_END = 3 };

// METPREP keyword handlers of the current record kount: istat 2 accepted,
// 1 refused (messages written). MODEL, METHOD, NWS_HGT, THRESH_1MIN, and
// UAWINDOW, which fills the sounding search window iwbeg to iwend.
void mdcard(State& s, int kount, std::string_view card, int& istat);
void vrcard(State& s, int kount, std::string_view card, int& istat);
void nwshgt(State& s, int kount, std::string_view card, int& istat);
void uawndw(State& s, int kount, std::string_view card, int& iwbeg, int& iwend, int& istat);
void thresh1min(State& s, int kount, std::string_view card, int& istat);

// LUCHAR and LUCHAR2: the surface-characteristics file that the record
// names, read into the primary or the secondary set, its records numbered
// on from kount (the end-of-file read included). istat 1 when the file did
// not open, else the status of its last keyword record (2 without one);
// the current keyword is then that record's, whose status the caller
// updates.
void luchar(State& s, int& kount, std::string_view card, int& istat);
void luchar2(State& s, int& kount, std::string_view card, int& istat);

// The merged file's header block on unit 40, read from its start during
// setup: copied to the runstream copy and its keyword records of the
// earlier stages handed to their card routines (stage istage, re-read).
// istat 2 read up to its "***" record, 1 error.
void mpproc(State& s, int& istat, int istage);

// The next day of the merged file into the day arrays: istat 2 read, 1
// error, 3 the file ended after at least one day.
void fetch(State& s, int& istat);

// The stage (mpmet, declared with the stage drivers) ends with istat 2
// when the merged file ended, 3 when the XDATES window ended, 1 when it
// failed.

// One day's computation; istat 2 go on.
void model(State& s, int& istat);

// The day's onsite tower heights checked level against level; istat 2.
void htkey(State& s, int& istat);

// The METPREP day as YYMMDD (wide enough for any counts a merged file
// holds).
inline long long day_date(const MetDay& d)
{
    return common::day_key(d.MPYR, d.MPMO, d.MPDY);
}

// The card routine of METPREP; after setup its checks (mptest) and its
// header step (mphead); the stage driver (ierr 1 when it fails) and the
// closing pages, which end with the message summary.
void mpcard(State& s, int& kount, std::string_view card);
void mptest(State& s);
void mphead(State& s);
void mpmet(State& s, int& ierr);
void mpfin(State& s, int& istage);

}  // namespace skyvan
