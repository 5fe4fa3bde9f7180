// The OU pathway dispatcher: its keyword table with the rules applied
// before each handler, and the NOHEADER handler.
#include <array>
#include <string_view>

#include "plumex/framework/dispatch.hpp"
#include "plumex/input/input.hpp"
#include "plumex/output/output.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

using enum OuSlot;

constexpr std::string_view MODNAM = "OUCARD";

// ---------------------------------------------------------------------
// Rules of the keyword table.

bool not_under_scim(Record& r) { return r.require(!r.s.opt.SCIM, "154"); }

// The design-value files need 1-hour NO2 or SO2 or 24-hour PM2.5
// processing and a 1-hour or 24-hour averaging period.
bool design_values_and_period(const State& s)
{
    const Options& o = s.opt;
    if (!(o.NO2AVE || o.SO2AVE || o.PM25AVE)) return false;
    for (int p = 1; p <= o.NUMAVE; ++p) {
        if (o.KAVE(p) == 24 || o.KAVE(p) == 1) return true;
    }
    return false;
}
bool daily_maxima_apply(Record& r) { return r.require(design_values_and_period(r.s), "162"); }
bool contributions_apply(Record& r) { return r.require(design_values_and_period(r.s), "163"); }

// Refused records are neither counted nor handled.
constexpr Rule NOT_UNDER_SCIM{Stage::before_count, not_under_scim};
constexpr Rule DAILY_MAXIMA_APPLY{Stage::before_count, daily_maxima_apply};
constexpr Rule CONTRIBUTIONS_APPLY{Stage::before_count, contributions_apply};

constexpr Repeat ONCE = Repeat::refused;
constexpr Repeat ANY = Repeat::any;
constexpr Repeat NOTED = Repeat::noted;  // a repeat is handled, then draws E135
constexpr Count AFTER = Count::last;     // counted after the handler

// The keywords in the order they are compared.
constexpr std::array<Keyword<OuSlot>, 18> OU_KEYWORDS = {{
    {"STARTING", STARTING, nullptr, ONCE},
    {"RECTABLE", RECTABLE, ouhigh, ANY, {}, AFTER},
    {"MAXTABLE", MAXTABLE, oumxvl, ANY, {}, AFTER},
    {"DAYTABLE", DAYTABLE, oudaly, NOTED, {}, AFTER},
    {"MAXIFILE", MAXIFILE, oumxfl, ANY, {}, AFTER},
    {"POSTFILE", POSTFILE, oupost, ANY, {}, AFTER},
    {"PLOTFILE", PLOTFILE, ouplot, ANY, {}, AFTER},
    {"QRNXFILE", QRNXFILE, ouqrnx, ANY, {}, AFTER},
    {"SEASONHR", SEASONHR, ouseas, ANY, {NOT_UNDER_SCIM}, AFTER},
    {"RANKFILE", RANKFILE, ourank, ANY, {}, AFTER},
    {"EVALFILE", EVALFILE, oueval, ANY, {}, AFTER},
    {"SUMMFILE", SUMMFILE, ousumm, NOTED, {}, AFTER},
    {"FILEFORM", FILEFORM, fileform, NOTED, {}, AFTER},
    {"MAXDAILY", MAXDAILY, oumaxdly, ANY, {DAILY_MAXIMA_APPLY}, AFTER},
    {"MXDYBYYR", MXDYBYYR, oumxdly_byyr, ANY, {DAILY_MAXIMA_APPLY}, AFTER},
    {"MAXDCONT", MAXDCONT, oumaxd_cont, ANY, {CONTRIBUTIONS_APPLY}, AFTER},
    {"NOHEADER", NOHEADER, noheader, NOTED, {}, AFTER},
    {"FINISHED", FINISHED, outqa, NOTED},
}};

// The result-file kinds of the NOHEADER switches 1 to 8.
constexpr std::array<std::string_view, 8> HEADER_KINDS = {
    "MAXIFILE", "POSTFILE", "PLOTFILE", "SEASONHR", "RANKFILE", "MAXDAILY", "MXDYBYYR", "MAXDCONT"};

}  // namespace

void oucard(State& s) { dispatch(s, MODNAM, OU_KEYWORDS); }

void noheader(State& s)
{
    Record r(s, "NOHEADER");
    if (!r.fields(3, 10)) return;
    std::array<bool, 8>& off = s.out.L_NOHEADER;
    for (int i = 3; i <= r.count(); ++i) {
        if (r.is(i, "ALL")) {
            off.fill(true);
            return;
        }
        bool known = false;
        for (std::size_t k = 0; k < HEADER_KINDS.size(); ++k) {
            if (!r.is(i, HEADER_KINDS[k])) continue;
            off[k] = true;
            known = true;
        }
        if (!known) r.error("203", r.field(i));
    }
}

}  // namespace plumex
