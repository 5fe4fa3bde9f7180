// The RE pathway dispatcher: its keyword table with the rules applied
// before each handler, and at FINISHED the checks and conversions of the
// receptor set as a whole.
#include <array>
#include <string_view>

#include "plumex/framework/dispatch.hpp"
#include "plumex/framework/includ.hpp"
#include "plumex/input/reset.hpp"

namespace plumex {

namespace {

using enum ReSlot;

constexpr std::string_view MODNAM = "RECARD";

constexpr double FEET_TO_METRES = 0.3048;

void finished(State& s);

// ---------------------------------------------------------------------
// Rules of the keyword table.

// Every STARTING, a repeated one too, starts the receptor set afresh.
bool resets_receptor_counters(Record& r)
{
    Receptors& c = r.s.rec;
    Setup& u = r.s.setup;
    u.IREC = c.INNET = c.NUMREC = c.NUMARC = 0;
    u.IRXR = u.IRYR = u.IRZE = u.IRZH = u.IRZF = 0;
    u.ISTA = false;
    return true;
}

bool not_under_psdcredit(Record& r) { return r.require(!r.s.opt.PSDCREDIT, "147"); }

// The unit of the elevations is set before any receptor.
bool before_receptors(Record& r)
{
    bool any = false;
    for (ReSlot k : {GRIDCART, GRIDPOLR, DISCCART, DISCPOLR, EVALCART}) any = any || given(r.s, k);
    return r.require(!any, "152", "  RE");
}

constexpr Rule RESETS_RECEPTOR_COUNTERS{Stage::before_count, resets_receptor_counters};
constexpr Rule NOT_UNDER_PSDCREDIT{Stage::before_handler, not_under_psdcredit};
constexpr Rule BEFORE_RECEPTORS{Stage::before_handler, before_receptors};

constexpr Repeat ANY = Repeat::any;
constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat NOTED = Repeat::noted;

constexpr std::array<Keyword<ReSlot>, 9> RE_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, NOTED, {RESETS_RECEPTOR_COUNTERS}},
    {"GRIDCART", GRIDCART, recart, ANY},
    {"GRIDPOLR", GRIDPOLR, repolr, ANY},
    {"DISCCART", DISCCART, discar, ANY},
    {"DISCPOLR", DISCPOLR, dispol, ANY},
    {"EVALCART", EVALCART, evcart, ANY, {NOT_UNDER_PSDCREDIT}},
    {"ELEVUNIT", ELEVUNIT, reelun, ONCE, {BEFORE_RECEPTORS}},
    {"INCLUDED", INCLUDED, included, ANY},
    {"FINISHED", FINISHED, finished, ONCE},
}};

// ---------------------------------------------------------------------
// FINISHED: the receptor set is complete.

void finished(State& s)
{
    Record r(s, MODNAM);
    Receptors& c = s.rec;
    Setup& u = s.setup;
    r.require(given(s, STARTING), "130", "STARTING");
    r.require(!u.ISTA, "175", u.PNETID);
    c.NUMREC = u.IRXR;
    r.require(c.NUMREC != 0, "185", "NUMREC=0");
    if (!s.ctl.FLGPOL) {
        for (int i = 1; i <= c.NUMREC; ++i) c.AZFLAG(i) = 0.0;
    }
    const bool feet = c.REELEV == "FEET";
    for (int i = 1; i <= c.NUMREC; ++i) {
        if (c.AZELEV(i) < -9998.99 || c.AZHILL(i) < -9998.99) {
            r.error("259", r.detail("(I8)", {i}));
        } else if (feet) {
            c.AZELEV(i) *= FEET_TO_METRES;
            c.AZHILL(i) *= FEET_TO_METRES;
        }
    }
    if (s.bl.NBLINES >= 1) blrecp(s);
}

}  // namespace

void recard(State& s) { dispatch(s, MODNAM, RE_KEYWORDS); }

}  // namespace plumex
