// The driver of the area, polygon, circular and line sources.
#include "plumex/sources/acalc.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/format.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/plume/cplume.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/plumef.hpp"
#include "plumex/plume/qorcalc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/terrain.hpp"
#include "plumex/plume/vdp.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/areain.hpp"
#include "plumex/sources/driver.hpp"

namespace plumex {

namespace {

// The receptor record of the AREA debug file.
void receptor_record(const State& s, Work& w)
{
    const bool ev = s.sz.EVONLY;
    dbg_rec(s, w.sink, s.fil.AREADBUNT, ev ? DebugFormat::acalc_event : DebugFormat::acalc_receptor,
            {s.src.SRCID(w.ISRC).view(), ev ? s.ev.IEVENT : w.IREC});
}

// The model debug record of the initial effective values; an open pit's
// names its component and starts the heading on a record of its own.
void effective_record(const State& s, Work& w)
{
    const int u = s.fil.DBGUNT;
    const bool pit = s.src.SRCKIND(w.ISRC) == SourceKind::openpit;
    std::string t;
    free_line(t, {});
    free_line(t, {});
    if (pit) {
        free_line(t, {"PLUMEX OPENPIT SOURCE COMPONENT"});
        free_line(t, {"     "});
        free_line(t, {"Initial effective parameters for ", "stable or direct convective ", "plume:"});
    } else {
        free_line(t, {"PLUMEX AREA SOURCE COMPONENT"});
        free_line(t, {"     ", "Initial effective parameters for ", "stable or direct convective ", "plume:"});
    }
    free_line(t, {});
    w.sink.record_text(u, std::move(t));
    dbg_rec(s, w.sink, u, DebugFormat::ibl_values, {"Ueff = ", w.UEFF, "SVeff = ", w.SVEFF, "SWeff = ", w.SWEFF});
    t.clear();
    free_line(t, {});
    w.sink.record_text(u, std::move(t));
}

// Whether receptor k lies strictly inside the outline of the current open
// pit (its input corners, not the effective pit's): on an edge it does not.
bool inside_pit(const State& s, const Work& w, int k)
{
    int inout = -1;
    pnpoly(s.rec.AXR(k), s.rec.AYR(k), s.src.AXVERT.column(w.ISRC).data(), s.src.AYVERT.column(w.ISRC).data(), 4,
           inout);
    return inout == 1;
}

// The virtual point source at the centre carrying the whole source's
// emission: false when its lateral term is 0 (no value).
bool virtual_point(const State& s, Work& w, double qtk)
{
    double area = w.XINIT * w.YINIT;
    if (s.src.SRCKIND(w.ISRC) == SourceKind::areacirc) {
        area = s.cst.PI * s.src.RADIUS(w.ISRC) * s.src.RADIUS(w.ISRC);
    } else if (s.src.SRCKIND(w.ISRC) == SourceKind::openpit) {
        area = w.XEFF * w.YEFF;  // the effective pit
    }
    w.QTK = qtk * area;
    const double x = w.X;
    area_depletion(s, w, x);
    plume_at(s, w, w, w.sink, x, false, Spread::volume);  // no initial lateral spread: SYINIT is 0
    double f = 0.0;
    fyplm(s, w, w, w.SY, f);
    w.FSUBY = w.FSUBYD = w.FSUBYN = f;
    w.FSUBY3 = 0.0;
    if (f == 0.0) return false;
    const PlumeClass pc = plume_class(s, w);
    if (w.NPD == 0) {
        w.HV = 0.0;  // no settling: not the drop a particle source left
        area_plume_terms(s, w, x, w.HE, pc);
        qor_pchi(s, w, w, w.sink, x, w.DQCORG * w.WQCORG, w.VDEPG, 0, w.QOROUT);
        w.HRVAL = w.QOROUT;
        return true;
    }
    for (int i = 1; i <= w.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        area_settled_height(w, x, k, pc);
        area_plume_terms(s, w, x, w.HESETL, pc);
        qor_pchi(s, w, w, w.sink, x, w.PHI[k] * w.DQCOR[k] * w.WQCOR[k], w.VDEP[k], i, w.QOROUT);
        for (std::size_t t = 0; t < w.HRVAL.size(); ++t) w.HRVAL[t] += w.QOROUT[t];
    }
    return true;
}

}  // namespace

void area_start(State& s, Work& w)
{
    w.WAKE = false;
    clear_source_values(s, w);
    w.QOROUT.fill(0.0);
}

bool area_met(State& s, Work& w, std::string_view modnam)
{
    if (!urban_met(s, w, modnam)) return false;
    metini(s, w);
    s.src.AWDSIN(w.ISRC) = w.WDSIN;
    s.src.AWDCOS(w.ISRC) = w.WDCOS;
    s.src.AAFV(w.ISRC) = w.AFV;
    return true;
}

bool area_plume_setup(State& s, Work& w)
{
    // No rise; no initial lateral spread for the virtual point.
    w.FB = w.FM = w.PPF = 0.0;
    w.HSP = w.HE = w.HS;
    w.DHP = w.DHP1 = w.DHP2 = w.DHP3 = 0.0;
    w.DHCRIT = w.XFINAL = 0.0;
    w.SYINIT = 0.0;
    const Met& m = s.met;
    w.XMIXED = std::max(m.ZI * m.UAVG / m.SWAVG, 0.0);
    w.ZMIDMX = 0.5 * m.ZI;
    if (m.UNSTAB && w.HS < m.ZI) pdf(s, w, w, w.sink);
    const auto kst = static_cast<std::size_t>(std::clamp(m.KST, 1, 6) - 1);
    w.VP_FACT = m.URBSTAB ? s.calc.VIRTPNT_URB[kst] : s.calc.VIRTPNT_RUR[kst];

    dry_deposition_setup(s, w);
    if (w.sink.runerr) return false;
    if (s.dep.LWPART || s.dep.LWGAS) wet_deposition_setup(s, w);
    return true;
}

bool area_setup(State& s, Work& w)
{
    area_start(s, w);
    load_source(s, w);
    if (s.src.EVAL(w.ISRC)) evlini(s);
    if (s.ctl.AREADBG) dbg_rec(s, w.sink, s.fil.AREADBUNT, DebugFormat::acalc_hour, {s.met.KURDAT});
    if (w.QTK == 0.0) return false;
    return area_met(s, w, "ACALC") && area_plume_setup(s, w);
}

bool area_value(const State& s, Work& w, double qtk)
{
    if (w.XMAXREC < 1.0 || w.DISTR > s.calc.MAXDIST) return false;
    reset_effective(s, w, w, w.sink);
    w.HE = w.HS;
    const double beside = std::abs(w.Y) - 0.5 * w.WIDTH;
    if (beside > 0.0) {
        sigy(s, w, w, w.sink, w.XMAXREC);
        w.VSIGY = w.VSY3 = w.SYB = w.SYB3 = 0.0;
        w.SY = w.SYAMB;
        if (beside >= 5.0 * w.SYAMB) return false;
    }
    if (s.ctl.DEBUG) effective_record(s, w);
    critds(s, w, w, w.sink, w.HE);
    w.XDIST = w.X;
    if (!s.opt.FASTAREA || w.X < w.VP_FACT * w.WIDTH + 1.5 * w.LENGTH) {
        if (s.opt.ARDPLETE) area_depletion(s, w, w.DEPDIST);
        for (w.ITYP = 1; w.ITYP <= s.opt.NUMTYP; ++w.ITYP) areain(s, w);
        w.ITYP = 1;
        return true;
    }
    const bool value = virtual_point(s, w, qtk);
    w.QTK = qtk;
    return value;
}

void area_receptors(State& s, Work& w)
{
    const bool pit = s.src.SRCKIND(w.ISRC) == SourceKind::openpit;
    const double qtk = w.QTK;
    for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
        w.IREC = irec;
        const int k = geometry_index(s, irec);
        if (s.ctl.AREADBG && !pit) receptor_record(s, w);
        bool value = false;
        if (!pit || !inside_pit(s, w, k)) {
            ardist(s, w, k);
            value = area_value(s, w, qtk);
        }
        // The rate per unit area again before the values go on, so that
        // the evaluation file normalises every receptor alike.
        w.QTK = qtk;
        if (value) {
            if (deliver(s, w) && s.src.EVAL(w.ISRC)) evalck(s, w);
        } else {
            no_value(s, w);
        }
        clear_receptor_values(w);
        w.QOROUT.fill(0.0);
    }
    flush_source(s, w);
    evaluation_records(s, w);
}

void acalc(State& s, Work& w)
{
    if (!area_setup(s, w)) {
        flush_source(s, w);
        return;
    }
    area_receptors(s, w);
}

}  // namespace plumex
