// The ME pathway dispatcher: its keyword table with the rules applied
// before each handler, and the completion steps at FINISHED.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "plumex/framework/calendar.hpp"
#include "plumex/framework/dispatch.hpp"
#include "plumex/met/meopen.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

using enum MeSlot;

void finished(State& s);

// ---------------------------------------------------------------------
// Rules of the keyword table.

// SCIMBYHR is a keyword of the SCIM option only: without it E110, not
// counted.
bool scim_only(Record& r) { return r.require(r.s.opt.SCIM, "110"); }
// The window and the days come from the sampling under SCIM: E154, counted,
// no handler.
bool not_with_scim(Record& r) { return r.require(!r.s.opt.SCIM, "154"); }
// The first DAYRANGE clears every day before it flags its own; later
// records add theirs.
bool clears_days_first(Record& r)
{
    Met& m = r.s.met;
    if (counter(r.s, DAYRANGE) == 1) {
        m.IPROC.fill(0);
        m.IPROCL.fill(0);
    }
    return true;
}

constexpr Rule SCIM_ONLY{Stage::before_count, scim_only};
constexpr Rule NOT_WITH_SCIM{Stage::before_repeat, not_with_scim};
constexpr Rule CLEARS_DAYS_FIRST{Stage::before_handler, clears_days_first};

constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat ANY = Repeat::any;

// The keywords in the order they are compared.
constexpr std::array<Keyword<MeSlot>, 14> ME_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, ONCE},
    {"SURFFILE", SURFFILE, surfil, ONCE},
    {"PROFFILE", PROFFILE, profil, ONCE},
    {"SURFDATA", SURFDATA, sfdata, ONCE},
    {"UAIRDATA", UAIRDATA, uadata, ONCE},
    {"STARTEND", STARTEND, staend, ONCE, {NORMAL_RUN_ONLY, NOT_WITH_SCIM}},
    {"DAYRANGE", DAYRANGE, dayrng, ANY, {NORMAL_RUN_ONLY, NOT_WITH_SCIM, CLEARS_DAYS_FIRST}},
    {"WDROTATE", WDROTATE, wdrota, ONCE},
    {"SITEDATA", SITEDATA, ondata, ONCE},
    {"PROFBASE", PROFBASE, prbase, ONCE},
    {"WINDCATS", WINDCATS, wscats, ONCE},
    {"SCIMBYHR", SCIMBYHR, scimit, ONCE, {SCIM_ONLY}},
    {"NUMYEARS", NUMYEARS, numyr, ONCE},
    {"FINISHED", FINISHED, finished, ONCE},
}};

// ---------------------------------------------------------------------
// Completion steps at ME FINISHED.

void mandatory(Record& r)
{
    static constexpr std::array<std::pair<MeSlot, std::string_view>, 6> REQUIRED = {{
        {STARTING, "STARTING"}, {SURFFILE, "SURFFILE"}, {PROFFILE, "PROFFILE"},
        {SURFDATA, "SURFDATA"}, {UAIRDATA, "UAIRDATA"}, {PROFBASE, "PROFBASE"},
    }};
    for (const auto& [k, key] : REQUIRED) {
        if (!given(r.s, k)) r.error("130", key);
    }
    if (r.s.opt.SCIM && !given(r.s, SCIMBYHR)) r.error("130", "SCIMBYHR");
}

// Hours in the days to process of one year of the SURFDATA year's kind.
int hours_to_process(const Met& m)
{
    const auto days = m.L_LEAPYEAR ? std::count(m.IPROCL.begin(), m.IPROCL.end(), 1)
                                   : std::count(m.IPROC.begin(), m.IPROC.end() - 1, 1);
    return 24 * static_cast<int>(days);
}

void finished(State& s)
{
    Record r(s, "MECARD");
    Met& m = s.met;
    mandatory(r);
    if (given(s, SURFFILE) && given(s, PROFFILE)) {
        meopen(s);
        // The profile reading leaves its pathway id "MX"; the SCIM files
        // below belong to this pathway.
        s.rs.PATH = "ME";
    }
    open_scim_files(s);
    m.L_LEAPYEAR = leap_year(m.ISYEAR);
    if (s.ctl.MULTYR) s.ctl.INCRST = m.L_LEAPYEAR ? 366 : 365;
    m.NHOURS = hours_to_process(m);
}

}  // namespace

void mecard(State& s) { dispatch(s, "MECARD", ME_KEYWORDS); }

}  // namespace plumex
