// The stages' routines that are not built yet. The card routines make the
// checks of every pathway (a refused repeat, a keyword the pathway does not
// accept), take the DATA archive of UPPERAIR and SURFACE, store LOCATION
// and XDATES in the pathway's settings and decode RANGE (its bounds are
// not kept yet); the other keywords are accepted without their values
// being read. The header steps, stage drivers and closing pages do
// nothing yet, except that the stage-3 pages end with the message summary.
#include "skyvan/framework/stages.hpp"

#include <array>
#include <string>

#include "skyvan/framework/cards.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/gate.hpp"
#include "skyvan/framework/report.hpp"

namespace skyvan {

namespace {

int data(State& s, int kount, std::string_view card, int ipath, int ireread)
{
    Archives& a = s.archives;
    const bool surface = ipath == SURFACE;
    int istat = 0;
    datcrd(s, kount, card, surface ? a.SF_FORMAT : a.UA_FORMAT, surface ? a.SF_BLKF : a.UA_BLKF, istat, ireread);
    return istat;
}

int location(State& s, int kount, std::string_view card, int ipath, int)
{
    PathSetup& p = s.path(ipath);
    int istat = 0;
    loccrd(s, kount, card, p.SITEID, p.LATTXT, p.LONTXT, p.TADJ, istat);
    return istat;
}

int xdates(State& s, int kount, std::string_view card, int ipath, int)
{
    PathSetup& p = s.path(ipath);
    int istat = 0;
    xdtcrd(s, kount, card, p.YR1, p.MO1, p.DY1, p.YR2, p.MO2, p.DY2, istat);
    return istat;
}

int range(State& s, int kount, std::string_view card, int, int)
{
    std::string name;
    int incl = 0, missing = 0, lower = 0, upper = 0, istat = 0;
    rngcrd(s, kount, card, name, incl, missing, lower, upper, istat);
    return istat;
}

constexpr std::array<CardEntry, 4> EXTRACT_HANDLERS = {
    {{DATA, data}, {LOCATION, location}, {XDATES, xdates}, {RANGE, range}}};
constexpr std::array<CardEntry, 3> ONSITE_HANDLERS = {{{LOCATION, location}, {XDATES, xdates}, {RANGE, range}}};
constexpr std::array<CardEntry, 1> MERGE_HANDLERS = {{{XDATES, xdates}}};

}  // namespace

void uacard(State& s, int& kount, std::string_view card, int, int ireread)
{
    dispatch_card(s, kount, card, UPPERAIR, ireread, "UACARD  ", EXTRACT_HANDLERS);
}

void sfcard(State& s, int& kount, std::string_view card, int, int ireread)
{
    dispatch_card(s, kount, card, SURFACE, ireread, "SFCARD  ", EXTRACT_HANDLERS);
}

void oscard(State& s, int& kount, std::string_view card, int, int ireread)
{
    dispatch_card(s, kount, card, ONSITE, ireread, "OSCARD  ", ONSITE_HANDLERS);
}

void mrcard(State& s, int& kount, std::string_view card, int ireread)
{
    // Of a merged file's header records only XDATES is applied again.
    if (ireread == 1 && s.pos.IKEY != XDATES) return;
    dispatch_card(s, kount, card, MERGE, ireread, "MRCARD  ", MERGE_HANDLERS);
}

void hdproc(State&, int&) {}
void header(State&, int&) {}
void mptest(State&) {}
void mphead(State&) {}

void uapath(State& s) { s.pos.PROCESSED = UPPERAIR; }
void sfpath(State& s) { s.pos.PROCESSED = SURFACE; }
void ospath(State& s) { s.pos.PROCESSED = ONSITE; }
void mrpath(State& s) { s.pos.PROCESSED = MERGE; }

void mpmet(State& s, int& ierr)
{
    s.pos.PROCESSED = METPREP;
    ierr = 0;
}

void ossmry(State&, int) {}

void audit(State&, int&, int& ierr) { ierr = 0; }

void mpfin(State& s, int& istage) { sumry2(s, istage); }

}  // namespace skyvan
