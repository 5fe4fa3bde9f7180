// The volume-source driver.
#include "plumex/sources/vcalc.hpp"

#include <algorithm>

#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/psrdeb.hpp"
#include "plumex/plume/qorcalc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/vdp.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/driver.hpp"

namespace plumex {

// Computes one hour of a volume source. volume_setup loads the source and leaves in w what the
// receptors share: heights with no rise, XMIXED, XRAD and the deposition terms. vcalc then hands
// volume_value to receptor_loop, and that function runs volcalc once for the coherent plume and
// once for the meander component before blending them. The setup has to come first because the
// later functions read w. When it returns false, vcalc flushes the source and stops.
bool volume_setup(State& s, Work& w)
{
    w.WAKE = false;
    clear_source_values(s, w);
    load_source(s, w);
    if (s.src.EVAL(w.ISRC)) evlini(s);
    if (w.QTK == 0.0) return false;
    if (!urban_met(s, w, "VCALC")) return false;

    metini(s, w);
    // The transport direction is the wind direction at the release height.
    s.src.AWDSIN(w.ISRC) = w.WDSIN;
    s.src.AWDCOS(w.ISRC) = w.WDCOS;
    s.src.AAFV(w.ISRC) = w.AFV;

    // No rise.
    w.DHP = w.FB = w.FM = w.PPF = 0.0;
    w.HSP = w.HS;
    w.DHP1 = w.DHP2 = w.DHP3 = 0.0;
    w.DHCRIT = 0.0;
    w.XFINAL = 0.0;

    const Met& m = s.met;
    w.XMIXED = std::max(m.UAVG * m.ZI / m.SWAVG, 0.0);
    w.ZMIDMX = 0.5 * m.ZI;
    w.XRAD = 2.15 * w.SYINIT;
    if (m.UNSTAB && m.ZI > w.HS) pdf(s, w);

    dry_deposition_setup(s, w);
    if (w.sink.runerr) return false;
    if (s.dep.LWPART || s.dep.LWGAS) wet_deposition_setup(s, w);
    return !flush_source(s, w);
}

void volcalc(const State& s, Work& w, double xarg, bool lcoherent, TypeValues& qorout)
{
    qorout.fill(0.0);
    depletion_factors(s, w, xarg);
    reset_effective(s, w);
    if (s.ctl.DEBUG) component_record(s, w, lcoherent);
    plume_at(s, w, xarg, false, Spread::volume);
    // When this is false the component keeps the zeros filled in above.
    if (!lateral_terms(s, w, xarg, lcoherent)) return;
    sum_of_plumes(s, w, xarg, w.VSIGZ, qorout);
}

double volume_value(const State& s, Work& w)
{
    w.XDIST = w.X;
    // Closer than 1 m only the coherent part is zeroed; without L_EFFSIGY the meander component is
    // still computed below.
    if (w.X < 1.0) {
        w.QORPLM.fill(0.0);
    } else {
        volcalc(s, w, w.X, true, w.QORPLM);
    }
    if (s.opt.L_EFFSIGY) {
        w.HRVAL = w.QORPLM;
        w.QORPAN.fill(0.0);
        return 0.0;
    }
    w.XDIST = w.DISTR;
    volcalc(s, w, w.DISTR, false, w.QORPAN);
    const double fran = meander_weight(s, w);
    for (int t = 0; t < s.opt.NUMTYP; ++t) {
        const auto k = static_cast<std::size_t>(t);
        // With fran = 0.25, a meander value of 2 and a coherent value of 6, the blend is 0.5 + 4.5
        // = 5.
        w.HRVAL[k] = fran * w.QORPAN[k] + (1.0 - fran) * w.QORPLM[k];
    }
    return fran;
}

void vcalc(State& s, Work& w)
{
    if (!volume_setup(s, w)) {
        flush_source(s, w);
        return;
    }
    receptor_loop(s, w, w.XRAD + 0.99, true, [](const State& st, Work& wk) {
        const double fran = volume_value(st, wk);
        if (st.ctl.DEBUG) meander_record(st, wk, DebugFormat::meander_hrval, fran, wk.HRVAL);
        return true;
    });
}

}  // namespace plumex
