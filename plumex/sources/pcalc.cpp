// The point-source driver.
#include "plumex/sources/pcalc.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"
#include "plumex/plume/fluxes.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/metdeb.hpp"
#include "plumex/plume/prime_calc.hpp"
#include "plumex/plume/prime_rise.hpp"
#include "plumex/plume/prime_wake.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/psrdeb.hpp"
#include "plumex/plume/qorcalc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/vdp.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/driver.hpp"

namespace plumex {

namespace {

constexpr double CAPPED_VS = 0.001;  // exit velocity of a capped or horizontal release (m/s)
constexpr double ZSUBP_DISTANCE = 20000.0;  // where the wet-scavenging layer is taken (m)

// The release height after stack-tip downwash.
double downwashed_height(const State& s, const Work& w)
{
    switch (s.src.SRCKIND(w.ISRC)) {
    case SourceKind::pointcap: return hsprim(w.US, CAPPED_VS, w.HS, w.DS);
    case SourceKind::pointhor: return w.HS;
    default: return s.opt.NOSTD ? w.HS : hsprim(w.US, w.VS, w.HS, w.DS);
    }
}

// The distances and the rise of the effective parameters; a convective
// plume that mixes through the layer before its final rise takes them at
// 0.8 XMIXED.
void effective_parameter_set_up(const State& s, Work& w)
{
    const Met& m = s.met;
    w.ZMIDMX = 0.5 * m.ZI;
    if (s.ctl.DEBUG) hour_header_record(s, w, w, w.sink);
    w.XFINAL = w.XMAX;
    w.DHCRIT = w.DHFQOR;
    w.XMIXED = m.UAVG * m.ZI / m.SWAVG;
    if (m.UNSTAB && m.ZI > w.HS) {
        if (w.XMIXED < 1.25 * w.XFINAL) {
            w.XFINAL = 0.8 * w.XMIXED;
            cblprd(s, w, w, w.sink, w.XFINAL);
            w.DHCRIT = w.DHP1;
        }
        pdf(s, w, w, w.sink);
    }
}

// ZSUBP, the top of the wet-scavenging layer, from the plume 20 km
// downwind, then the scavenging rates.
void wet_deposition_set_up(const State& s, Work& w)
{
    const double c = s.opt.SZCOEF;
    if (stable_plume(s, w)) {
        w.HED1 = w.HED2 = w.HEN1 = w.HEN2 = w.HE3 = 0.0;
        w.HE = w.HSP + w.DHCRIT;
        sigz(s, w, w, w.sink, ZSUBP_DISTANCE);
        w.ZSUBP = scavenging_top(s, w.HE + c * w.SZAS);
    } else {
        heff(s, w, w, w.sink, ZSUBP_DISTANCE);
        w.HED1 = w.HSP + w.DHCRIT;
        if (w.PPF > 0.0) cblpr3(s, w, w, w.sink);
        sigz(s, w, w, w.sink, ZSUBP_DISTANCE);
        const double zd = w.HED1 + 0.5 * c * (w.SZAD1 + w.SZAD2);
        const double zp = w.HE3 + c * w.SZA3;
        const double z = w.PPF == 0.0 ? zd : w.PPF == 1.0 ? zp : (1.0 - w.PPF) * zd + w.PPF * zp;
        w.ZSUBP = scavenging_top(s, z);
    }
    scavrat(s, w);
}

// The downwash value enters the receptors' values: a stable hour, or a
// release at or below the mixing height.
bool downwash_applies(const State& s, const SourceWork& w) { return w.WAKE && (s.met.STABLE || w.HS <= s.met.ZI); }

// The building wake of the source for the hour.
void wake_set_up(const State& s, Work& w)
{
    const Met& m = s.met;
    const int k = locate(m.GRIDHT, 1, MXGLVL, w.DSBH);
    const double ub = grid_value(m.GRIDHT, m.GRIDWS, k, w.DSBH);
    wake_ini(s, w, m.KURDAT, s.ctl.PRIMEDBG, s.fil.PRMDBUNT, true, w.DSBH, w.DSBW, w.DSBL, w.XADJ,
             w.YADJ, ub, w.US);
    // The wake layer and the numerical rise, where a receptor can reach
    // them (the downwash value applies).
    if (downwash_applies(s, w)) {
        wake_layer(s, w);
        prime_rise_setup(s, w);
    }
}

}  // namespace

void transport_direction(State& s, Work& w)
{
    const double zw = std::min(w.HS + 0.5 * w.DHFQOR, 4000.0);
    w.WDIR = grid_direction(s, grid_level(s.met, zw), zw);
    w.WDSIN = std::sin(w.WDIR * s.cst.DTORAD);
    w.WDCOS = std::cos(w.WDIR * s.cst.DTORAD);
    w.AFV = w.WDIR - 180.0;
    if (w.AFV < 0.0) w.AFV += 360.0;
    s.src.AWDSIN(w.ISRC) = w.WDSIN;
    s.src.AWDCOS(w.ISRC) = w.WDCOS;
    s.src.AAFV(w.ISRC) = w.AFV;
}

bool point_setup(State& s, Work& w)
{
    clear_source_values(s, w);
    load_source(s, w);
    if (w.QTK == 0.0) return false;
    if (!urban_met(s, w, "PCALC")) return false;

    metini(s, w);
    if (s.ctl.METEORDBG) met_hour_block(s, w);
    double vsrise = 0.0;
    fluxes(s, w, vsrise);
    wakflg(s, w);
    w.CENTER = w.HS;
    w.SURFAC = w.HS < 0.1 * s.met.ZI;
    w.HSP = downwashed_height(s, w);

    distf(s, w);
    penfct(s, w);
    if (s.ctl.DEBUG) initial_rise_record(s, w, w, w.sink);
    if (stable_plume(s, w)) stable_final_rise(s, w);

    if (s.src.EVAL(w.ISRC)) evlini(s);
    effective_parameter_set_up(s, w);
    dry_deposition_setup(s, w);
    if (w.sink.runerr) return false;
    if (s.dep.LWPART || s.dep.LWGAS) wet_deposition_set_up(s, w);
    transport_direction(s, w);
    if (w.WAKE) wake_set_up(s, w);
    if (s.ctl.DEBUG) {
        effective_set_up_record(s, w, w, w.sink);
        psrdeb(s, w, w, w.sink);
    }
    w.MEMO_MEANDER = meander_memo(s, w);
    w.memo.clear();
    return !flush_source(s, w);
}

namespace {

BitsKey<5> meander_key(const ReceptorWork& w) { return BitsKey<5>::of({w.DISTR, w.ZRT, w.ZFLAG, w.ZELEV, w.ZHILL}); }

}  // namespace

double meander_component(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink)
{
    const auto key = meander_key(w);
    const MeanderValue* known = src.MEMO_MEANDER ? w.memo.meander.find(key) : nullptr;
    if (known != nullptr) {
        w.QORPAN = known->qorpan;
        return known->fran;
    }
    const std::size_t raised = sink.entries().size();
    qorcalc(s, src, w, sink, w.DISTR, false, w.QORPAN);
    const double fran = meander_weight(s, src, w, sink);
    // An evaluation that raised a message is not kept: each receptor raises its own.
    if (src.MEMO_MEANDER && sink.entries().size() == raised && !sink.runerr) w.memo.meander.insert(key, {w.QORPAN, fran});
    return fran;
}

bool point_value(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink)
{
    const int ntyp = s.opt.NUMTYP;
    // The meander table's slot loads while the coherent plume is computed:
    // off the grid of the source its distances seldom repeat, and a probe
    // that waits for memory costs more than it saves.
    if (src.MEMO_MEANDER && !s.opt.L_EFFSIGY) w.memo.meander.prefetch(meander_key(w));
    w.XDIST = w.X;
    qorcalc(s, src, w, sink, w.X, true, w.QORPLM);
    double fran = 0.0;
    if (s.opt.L_EFFSIGY) {
        w.QORVAL = w.QORPLM;
        w.QORPAN.fill(0.0);
    } else {
        w.XDIST = w.DISTR;
        fran = meander_component(s, src, w, sink);
        for (int t = 0; t < ntyp; ++t) {
            const auto k = static_cast<std::size_t>(t);
            w.QORVAL[k] = fran * w.QORPAN[k] + (1.0 - fran) * w.QORPLM[k];
        }
    }
    if (s.ctl.DEBUG) meander_record(s, src, w, sink, DebugFormat::meander_qorval, fran, w.QORVAL);

    if (src.WAKE && (s.met.STABLE || src.HS <= s.met.ZI)) {
        const double xb = w.X - src.XADJ;
        const double yb = w.Y - src.YADJ;
        w.XDIST = w.X;
        prmcalc(s, src, w, sink, xb, yb);
        if (sink.runerr) return false;
        gamcalc(s, src, w, sink, xb, yb);
        for (int t = 0; t < ntyp; ++t) {
            const auto k = static_cast<std::size_t>(t);
            w.HRVAL[k] = w.GAMFACT * w.PRMVAL[k] + (1.0 - w.GAMFACT) * w.QORVAL[k];
        }
        if (s.ctl.PRIMEDBG) prime_blend_record(s, src, w, sink);
    } else {
        w.GAMFACT = 0.0;
        w.HRVAL = w.QORVAL;
        w.PRMVAL.fill(0.0);
    }
    return true;
}

void pcalc(State& s, Work& w)
{
    if (!point_setup(s, w)) {
        flush_source(s, w);
        return;
    }
    receptor_loop(s, w, 0.99, false, point_value);
}

}  // namespace plumex
