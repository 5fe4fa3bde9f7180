// SO EMISUNIT, CONCUNIT, DEPOUNIT and HOUREMIS: the factor and unit labels
// of the output types, and the file of hourly emissions with the sources
// that take their emissions from it.
#include <algorithm>
#include <string>

#include "platform/units.hpp"
#include "plumex/framework/filelist.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcrange.hpp"

namespace plumex {

namespace {

// A unit record: factor, emission-unit label, output-unit label.
struct Units {
    double factor = 0.0;
    Text<40> emission, output, period;
};

// The record read, or false after its message (the record is dropped).
// period is the label of the period and annual values of a deposition
// type: with annual averages the output label as typed followed by "/YR".
bool read_units(Record& r, Units& u)
{
    if (!r.fields(5, 5)) return false;
    if (!r.real(3, u.factor)) return false;
    u.emission = r.field(4).view();
    u.output = r.field(5).view();
    if (r.s.opt.ANNUAL) u.period = std::string(r.typed(5)) + "/YR";
    else u.period = u.output;
    return true;
}

// Output type n takes the units; deposition: n is a deposition type.
void set_type(State& s, int n, const Units& u, bool deposition)
{
    Options& o = s.opt;
    o.EMIFAC(n) = u.factor;
    o.EMILBL(n) = u.emission;
    o.OUTLBL(n) = u.output;
    o.PERLBL(n) = deposition ? u.period : u.output;
}

// The number of output types that have labels.
int types(const State& s)
{
    const Options& o = s.opt;
    const long long room = o.EMIFAC.allocated() ? o.EMIFAC.extent(1) : 0;
    return static_cast<int>(std::min<long long>(o.NUMTYP, room));
}

}  // namespace

void emunit(State& s)
{
    Record r(s, "EMUNIT");
    Units u;
    if (!read_units(r, u) || types(s) < 1) return;
    set_type(s, 1, u, !s.opt.CONC);
}

void counit(State& s)
{
    Record r(s, "COUNIT");
    Units u;
    if (!read_units(r, u) || types(s) < 1) return;
    set_type(s, 1, u, false);
}

void dpunit(State& s)
{
    Record r(s, "DPUNIT");
    Units u;
    if (!read_units(r, u)) return;
    for (int n = s.opt.CONC ? 2 : 1; n <= types(s); ++n) set_type(s, n, u, true);
}

void hremis(State& s)
{
    Record r(s, "HREMIS");
    if (r.count() < 4) {
        r.error("201");
        return;
    }
    Text<200> name;
    if (!r.input_name(3, name)) return;
    const int unit = s.fil.IHREMI;
    if (s.io.units.is_open(unit)) {
        // Only one hourly emission file can be read: a further record may
        // name the file already open, to select more of its sources.
        const platform::Inquiry q = s.io.units.inquire_file(std::string(name.trimmed()));
        if (!r.require(q.opened && q.unit == unit, "501")) {
            name_holder(r, name);
            return;
        }
    } else {
        if (!r.open_input(unit, name, {})) return;
        s.src.HRFILE = name;
    }

    Sources& c = s.src;
    auto hourly = [&c](int isrc) { c.QFLAG(isrc) = "HOURLY"; };
    if (r.is(4, "ALL")) {
        for (int isrc = 1; isrc <= c.NUMSRC; ++isrc) hourly(isrc);
        return;
    }
    for (int i = 4; i <= r.count(); ++i) select_sources(r, i, Selection::range_always, "SRCRANGE", hourly);
}

}  // namespace plumex
