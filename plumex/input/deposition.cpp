// SO PARTDIAM, MASSFRAX, PARTDENS, METHOD_2 and GASDEPOS: what each source
// emits for deposition; and the deposition set-up at SO FINISHED, which
// turns those inputs into settling velocities, stopping times and SI
// units.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcrange.hpp"

namespace plumex {

namespace {

// Where the values of a particle list go and how they are checked.
struct ParticleList {
    std::string_view modnam;
    int column;                       // its count in IWRK2
    Array<double> Deposition::*values;
    bool single;                      // a value is stored once: no repeat prefix
    void (*check)(const Record& r, int isrc, double v);
};

void check_diameter(const Record& r, int isrc, double v)
{
    if (v <= 0.001 || v > 1000.0) r.error("335", r.s.src.SRCID(isrc));
}
void check_fraction(const Record& r, int isrc, double v)
{
    if (v < 0.0 || v > 1.0) r.error("332", r.s.src.SRCID(isrc));
}
void check_density(const Record& r, int isrc, double v)
{
    if (v <= 0.0) r.error("334", r.s.src.SRCID(isrc));
    else if (v <= 0.1) r.warning("334", r.s.src.SRCID(isrc));
}

constexpr ParticleList DIAMETERS{"INPPDM", 5, &Deposition::APDIAM, true, check_diameter};
constexpr ParticleList FRACTIONS{"INPPHI", 6, &Deposition::APHI, false, check_fraction};
constexpr ParticleList DENSITIES{"INPPDN", 7, &Deposition::APDENS, false, check_density};

Text<12> npd_detail(const Record& r) { return r.detail("('NPD= ',I7)", {r.s.sz.NPDMAX}); }

// The values of the record after those already stored for source isrc. A
// bad field ends the work on a source of a range, before its count is
// kept; a single source goes on with its next field.
void store_list(Record& r, const ParticleList& k, int isrc, bool range)
{
    State& s = r.s;
    Array<double>& store = s.dep.*k.values;
    int iset = s.src.IWRK2(isrc, k.column);
    for (int i = 4; i <= r.count(); ++i) {
        double v = 0.0;
        int copies = 0;
        bool ok = r.repeated(i, v, copies);
        if (ok && k.single && copies > 1) ok = r.require(false, "288");
        if (!ok) {
            if (range) return;
            continue;
        }
        k.check(r, isrc, v);
        if (k.single) copies = 1;
        for (int n = 0; n < copies; ++n) {
            ++iset;
            if (iset > s.sz.NPDMAX) {
                if (r.fatal_limit_passed()) break;
                r.error("290", npd_detail(r));
                continue;
            }
            store(iset, isrc) = v;
        }
    }
    s.src.IWRK2(isrc, k.column) = iset;
}

void particle_list(State& s, const ParticleList& k)
{
    Record r(s, k.modnam);
    const auto each = [&](int isrc, bool by_id) {
        // No diameters for a METHOD_2 source.
        if (k.single && s.dep.L_METHOD2(isrc)) {
            r.error("386", s.src.SRCID(isrc));
            return;
        }
        store_list(r, k, isrc, !by_id);
    };
    const Selected how = select_sources(r, 3, Selection::lookup_or_range, "SRCRANGE", each);
    if (how == Selected::not_found) r.error("300");
}

}  // namespace

void partdep(State& s)
{
    Record r(s, "PARTDEP");
    if (!r.fields(4)) return;
    if (r.keyword() == "PARTDIAM") particle_list(s, DIAMETERS);
    else if (r.keyword() == "MASSFRAX") particle_list(s, FRACTIONS);
    else particle_list(s, DENSITIES);
}

void meth_2(State& s)
{
    Record r(s, "METH_2");
    if (!r.fields(5, 5)) return;
    Deposition& d = s.dep;
    bool record_ends = false;
    const Selected how = select_sources(r, 3, Selection::lookup_or_range, "SRCRANGE", [&](int isrc) {
        if (record_ends) return;
        const Text<12>& id = s.src.SRCID(isrc);
        if (d.L_METHOD2(isrc)) {
            r.error("387", id);
            return;
        }
        if (s.src.IWRK2(isrc, 5) != 0) {
            r.error("386", id);
            return;
        }
        d.L_METHOD2(isrc) = true;
        double fine = 0.0, diameter = 0.0;
        if (!r.real(4, fine)) {
            record_ends = true;
            return;
        }
        // A source defined after a repeated STARTING can find the particle
        // arrays unsized; the run stops after setup anyway (E290 below).
        if (fine >= 0.0 && fine <= 1.0) {
            if (d.FINEMASS.allocated()) d.FINEMASS(isrc) = fine;
        } else {
            r.error("332", id);
        }
        if (!r.real(5, diameter)) {
            record_ends = true;
            return;
        }
        if (s.sz.NPDMAX < 1) {
            r.error("290", npd_detail(r));
            return;
        }
        d.APDIAM(1, isrc) = diameter;
        d.APHI(1, isrc) = 1.0;
        d.APDENS(1, isrc) = 1.0;
        d.INPD(isrc) = 1;
    });
    if (how == Selected::not_found) r.error("300");
}

void gasdep(State& s)
{
    Record r(s, "GASDEP");
    if (!r.fields(7, 7)) return;
    Deposition& d = s.dep;
    struct Parameter {
        Array<double> Deposition::*values;
        std::string_view name;
    };
    static constexpr std::array<Parameter, 4> PARAMETERS = {{
        {&Deposition::PDIFF, "PDIFF"},
        {&Deposition::PDIFFW, "PDIFFW"},
        {&Deposition::RCLI, "RCLI"},
        {&Deposition::HENRY, "HENRY"},
    }};
    const Selected how = select_sources(r, 3, Selection::lookup_or_range, "SRCRANGE", [&](int isrc) {
        s.src.SOGAS(isrc) = "Y";
        for (std::size_t k = 0; k < PARAMETERS.size(); ++k) {
            double& value = (d.*PARAMETERS[k].values)(isrc);
            // A field that is no plain number leaves the value as it was.
            if (r.real(static_cast<int>(k) + 4, value) && value <= 0.0)
                r.error("380", PARAMETERS[k].name);
        }
    });
    if (how == Selected::not_found) r.error("300");
}

// ---------------------------------------------------------------------
// Deposition set-up.

namespace {

constexpr double G = 9.80616;  // m/s2

// One free-format record of the model trace written during setup.
void trace(State& s, std::initializer_list<platform::Value> items)
{
    platform::write_list(items, s.ctl.DBGSETUP);
}

void blank(State& s) { trace(s, {}); }

// The label, then the values of categories 1..n of source isrc.
void trace_categories(State& s, std::string_view label, const Array<double>& a, int isrc, int n)
{
    std::vector<platform::Value> items{label};
    for (int i = 1; i <= n; ++i) items.emplace_back(a(i, isrc));
    platform::write_list(items, s.ctl.DBGSETUP);
}

// The label, then the values of every source.
void trace_sources(State& s, std::string_view label, const Array<double>& a)
{
    std::vector<platform::Value> items{label};
    for (int i = 1; i <= s.src.NUMSRC; ++i) items.emplace_back(a(i));
    platform::write_list(items, s.ctl.DBGSETUP);
}

// The categories of source isrc that the arrays hold.
int categories_of(const State& s, int isrc) { return std::min(s.dep.INPD(isrc), s.sz.NPDMAX); }

void trace_inputs(State& s)
{
    const Deposition& d = s.dep;
    blank(s);
    trace(s, {"SUBR. VDP1 -- INPUTS"});
    blank(s);
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        trace(s, {"SOURCE          = ", isrc});
        trace(s, {"INPD            = ", d.INPD(isrc)});
        const int n = categories_of(s, isrc);
        if (n > 0) {
            trace_categories(s, "APDIAM (um)     = ", d.APDIAM, isrc, n);
            trace_categories(s, "APHI            = ", d.APHI, isrc, n);
            trace_categories(s, "APDENS(g/cm**3) = ", d.APDENS, isrc, n);
        }
        blank(s);
    }
}

}  // namespace

void vdp1(State& s)
{
    Deposition& d = s.dep;
    const bool debug = s.ctl.DEBUG;
    // The reference height of the deposition velocities is set each hour;
    // at setup it still holds its starting value.
    constexpr double ZRDEP = 0.0;
    if (debug) trace_inputs(s);

    d.VAIRMS = 1.5e-5;
    d.VDPHOR = 1e-4;

    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (d.INPD(isrc) > 0) {
            const int n = categories_of(s, isrc);
            for (int i = 1; i <= n; ++i) {
                const double dcm = 1e-4 * d.APDIAM(i, isrc);  // diameter, cm
                const double scf = 1.0 + 1.3e-5 * (1.257 + 0.4 * std::exp(-0.55 * dcm / 6.5e-6)) / dcm;
                d.SCF(i) = scf;
                d.AVGRAV(i, isrc) =
                    scf * dcm * dcm * G * std::max(d.APDENS(i, isrc) - 0.0012, 0.0) / 0.003258;
                d.ATSTOP(i, isrc) = d.AVGRAV(i, isrc) / G;
            }
            if (debug) {
                blank(s);
                trace(s, {"SUBR. VDP1 -- OUTPUT for PARTICLES"});
                blank(s);
                trace(s, {"SOURCE          = ", isrc});
                trace_categories(s, "AVGRAV (m/s)    = ", d.AVGRAV, isrc, n);
                trace_categories(s, "ATSTOP (s)      = ", d.ATSTOP, isrc, n);
                trace(s, {"VAIRMS (m**2/s) = ", d.VAIRMS});
                trace(s, {"ZRDEP (m)       = ", ZRDEP});
                trace(s, {"VDPHOR (m/s)    = ", d.VDPHOR});
                blank(s);
            }
        } else if (!d.LUSERVD && d.PDIFF(isrc) != 0.0 && d.PDIFFW(isrc) != 0.0 &&
                   d.RCLI(isrc) != 0.0 && d.HENRY(isrc) != 0.0) {
            d.PDIFF(isrc) *= 1e-4;
            d.PDIFFW(isrc) *= 1e-4;
            d.RCLI(isrc) *= 100.0;
            if (debug) {
                blank(s);
                trace(s, {"SUBR. VDP1 -- OUTPUT for GASES"});
                trace_sources(s, "PDIFF (m**2/s)  = ", d.PDIFF);
                trace_sources(s, "PDIFFW(m**2/s)  = ", d.PDIFFW);
                trace_sources(s, "RCLI(s/m)       = ", d.RCLI);
                trace(s, {"ZRDEP (m)       = ", ZRDEP});
            }
        }
    }
}

}  // namespace plumex
