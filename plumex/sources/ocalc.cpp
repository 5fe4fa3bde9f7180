// The driver of the open pits.
#include "plumex/sources/ocalc.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/format.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/emfact.hpp"
#include "plumex/plume/pit_emission.hpp"
#include "plumex/plume/pit_geometry.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/acalc.hpp"
#include "plumex/sources/driver.hpp"

namespace plumex {

namespace {

// The unit of the driver's debug blocks: the AREA debug file, else the
// model debug file; 0 for none.
int pit_debug_unit(const State& s)
{
    if (s.ctl.AREADBG) return s.fil.AREADBUNT;
    if (s.ctl.DEBUG) return s.fil.DBGUNT;
    return 0;
}

// The block before the effective pit: the source's name.
void source_block(const State& s, Work& w, int u)
{
    std::string t;
    free_line(t, {});
    free_line(t, {"DETAIL INFORMATION ON THE OPENPIT SOURCE :", s.src.SRCID(w.ISRC).view()});
    free_line(t, {});
    w.sink.record_text(u, std::move(t));
}

// One value of each particle size under format f.
void size_record(const State& s, Work& w, int u, DebugFormat f, const std::vector<double>& v)
{
    std::vector<platform::Value> items;
    for (int i = 1; i <= w.NPD; ++i) items.emplace_back(v[static_cast<std::size_t>(i - 1)]);
    dbg_rec(s, w.sink, u, f, std::span<const platform::Value>(items));
}

// The block after the effective pit: the particle sizes' escape and the
// effective pit's rate.
void emission_block(const State& s, Work& w, int u)
{
    std::string t;
    if (w.NPD >= 1) {
        free_line(t, {"OPENPIT PARTICLE CHARACTERISTICS:"});
        free_line(t, {"--------------------------------"});
        free_line(t, {});
        w.sink.record_text(u, std::move(t));
        size_record(s, w, u, DebugFormat::pit_escape, w.EFRAC);
        size_record(s, w, u, DebugFormat::pit_rates, w.QPART);
        size_record(s, w, u, DebugFormat::pit_fractions, w.PHI);
        t.clear();
    }
    free_line(t, {" EMISSION RATE OF EFFECTIVE PIT = ", w.QEFF});
    free_line(t, {});
    w.sink.record_text(u, std::move(t));
}

// The total rate that escapes the pit per unit area: QS for a gas; for
// particles the sum of each size's escaping share, whose mass fractions
// then become those of what escapes (when anything does).
double escaping_rate(Work& w)
{
    if (w.NPD == 0) return w.QS;
    double qt = 0.0;
    for (int i = 1; i <= w.NPD; ++i) {
        escape(w, i);
        adjemi(w, i, qt);
    }
    if (qt != 0.0) amfrac(w, qt);
    return qt;
}

}  // namespace

bool pit_setup(State& s, Work& w)
{
    area_start(s, w);
    const Met& m = s.met;
    constexpr double REFERENCE_HEIGHT = 10.0;  // of the escape's wind speed (m)
    const int k = locate(m.GRIDHT, 1, MXGLVL, REFERENCE_HEIGHT);
    w.UREF10 = grid_value(m.GRIDHT, m.GRIDWS, k, REFERENCE_HEIGHT);
    load_source(s, w);
    if (!area_met(s, w, "OCALC")) return false;

    const double qesctot = escaping_rate(w);
    if (qesctot == 0.0) return false;
    lwind(w);
    pdepth(w);
    ptfrac(w);
    const int u = pit_debug_unit(s);
    if (u != 0) source_block(s, w, u);
    piteff(s, w);
    pitemi(w, qesctot);
    if (u != 0) emission_block(s, w, u);
    emfact(s, w, w.QEFF);

    if (s.src.EVAL(w.ISRC)) evlini(s);
    return area_plume_setup(s, w);
}

void ocalc(State& s, Work& w)
{
    if (!pit_setup(s, w)) {
        flush_source(s, w);
        return;
    }
    area_receptors(s, w);
}

}  // namespace plumex
