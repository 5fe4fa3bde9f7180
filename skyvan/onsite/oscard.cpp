// The ONSITE pathway's card routine: its table of keyword handlers
// through the framework's dispatcher, which refuses a repeat of a keyword
// that may not repeat (unless the record is a header record applied
// again) and a keyword that ONSITE does not accept.
#include <array>
#include <span>
#include <string>

#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/gate.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/cards.hpp"

namespace skyvan {

namespace {

// DATA: the observations, on unit 31.
int data(State& s, int kount, std::string_view card, int, int)
{
    int ierr = 0;
    getfil(s, kount, card, "ONSITE", keywrd(DATA), s.units.OS_DATA, s.path(ONSITE).DATA_FILE, OLD, ierr);
    return ierr;
}

// QAOUT on unit 32: written by a stage-1 run (REPLACE), read by a merge
// (OLD); a boundary-layer run keeps the name and opens nothing.
template <int ISTAGE>
int qaout(State& s, int kount, std::string_view card, int, int)
{
    std::string& name = s.path(ONSITE).QAOUT_FILE;
    if constexpr (ISTAGE != 1 && ISTAGE != 2) {
        word(s, 2, kount, card, 1, 96, 2, "FILENAME", name);
        name = std::string(common::trimr(name));
        return 2;
    }
    int ierr = 0;
    getfil(s, kount, card, "ONSITE", keywrd(QAOUT), s.units.OS_QAOUT, name, ISTAGE == 1 ? REPLACE : OLD, ierr);
    return ierr;
}

// XDATES: the window's dates, and its days of the year whatever xdtcrd
// found.
int xdates(State& s, int kount, std::string_view card, int, int)
{
    PathSetup& p = s.path(ONSITE);
    Onsite& o = s.onsite;
    int istat = 0;
    xdtcrd(s, kount, card, p.YR1, p.MO1, p.DY1, p.YR2, p.MO2, p.DY2, istat);
    o.OSXJD1 = julian(p.YR1, p.MO1, p.DY1);
    o.OSXJD2 = julian(p.YR2, p.MO2, p.DY2);
    return istat;
}

// LOCATION: a LOCATION given earlier in the run (accepted or not) stands
// against one from a header record.
int location(State& s, int kount, std::string_view card, int, int)
{
    if (s.run.STATUS(ONSITE, LOCATION) != 0) return s.run.STATUS(ONSITE, LOCATION);
    PathSetup& p = s.path(ONSITE);
    p.SITEID.assign(8, ' ');
    p.LATTXT.assign(8, ' ');
    p.LONTXT.assign(8, ' ');
    int istat = 0;
    loccrd(s, kount, card, p.SITEID, p.LATTXT, p.LONTXT, p.TADJ, istat);
    return istat;
}

// A handler whose failure fails the pathway; a keyword that failed on an
// earlier record stays in error.
template <CardHandler HANDLER>
int onsite(State& s, int kount, std::string_view card, int ipath, int ireread)
{
    const int istat = HANDLER(s, kount, card, ipath, ireread);
    if (istat == 1) s.run.PATHSTAT[ONSITE - 1] = -1;
    return s.run.STATUS(ONSITE, s.pos.IKEY) == 1 ? 1 : istat;
}

template <int ISTAGE>
constexpr std::array<CardEntry, 13> ONSITE_HANDLERS = {{
    {DATA, onsite<data>},
    {NO_MISSING, onsite<ostra>},
    {KEY_FORMAT, onsite<fmtcrd>},
    {QAOUT, onsite<qaout<ISTAGE>>},
    {XDATES, onsite<xdates>},
    {LOCATION, onsite<location>},
    {RANGE, onsite<oschk>},
    {AUDIT, onsite<oaudit>},
    {KEY_DELTA_TEMP, onsite<dtcrd>},
    {KEY_OSHEIGHTS, onsite<hgtcrd>},
    {KEY_THRESHOLD, onsite<clmcrd>},
    {READ, onsite<varcrd>},
    {KEY_OBS_HOUR, onsite<avgcrd>},
}};

std::span<const CardEntry> onsite_handlers(int istage)
{
    if (istage == 1) return ONSITE_HANDLERS<1>;
    if (istage == 2) return ONSITE_HANDLERS<2>;
    return ONSITE_HANDLERS<3>;
}

}  // namespace

void oscard(State& s, int& kount, std::string_view card, int istage, int ireread)
{
    dispatch_card(s, kount, card, ONSITE, ireread, "OSCARD  ", onsite_handlers(istage));
}

}  // namespace skyvan
