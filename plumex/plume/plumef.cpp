// The integrand of the area-source integrals.
#include "plumex/plume/plumef.hpp"

#include <algorithm>
#include <cstddef>

#include "plumex/plume/iblval.hpp"
#include "plumex/plume/cplume.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/pwidth.hpp"
#include "plumex/plume/qorcalc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/terrain.hpp"

namespace plumex {

// Evaluates the area-source integrand at one downwind distance, with Work carrying the
// intermediate results from step to step. plumef first fixes the depletion, plume geometry and
// spreads at x; then, for the gas or for each particle size, it sets the plume height, the lid and
// the terrain weighting and calls the supplied value function on the same Work. The order matters:
// area_settled_height must leave HESETL in place before area_plume_terms takes it as its height.
void area_plume_terms(const State& s, Work& w, double x, double h, PlumeClass pc)
{
    if (pc == PlumeClass::stable) {
        refl_ht(s, w, w, w.sink, h, x, 0.0, w.VSIGZ, w.HSBL);
    } else if (pc == PlumeClass::convective) {
        w.HSBL = 0.0;
    }
    critds(s, w, w, w.sink, h);
    pfract(s, w, w, w.sink, h);
    fterm(w);
}

void area_depletion(const State& s, Work& w, double x)
{
    if (w.NPD > 0) w.DQCORG = w.WQCORG = 1.0;
    depletion_factors(s, w, w, w.sink, x);
}

void area_settled_height(Work& w, double x, std::size_t k, PlumeClass pc)
{
    // Travel time x / US times the settling speed: 1000 m at 5 m/s with 0.02 m/s gives a drop of 4
    // m.
    w.HV = x / w.US * w.VGRAV[k];
    if (pc == PlumeClass::convective) {
        w.HESETL = std::max(0.5 * (w.HED1 + w.HED2) - w.HV, 0.0);
    } else {
        w.HESETL = std::max(w.HE - w.HV, 0.0);
    }
}

double plumef(const State& s, Work& w, double x, AreaValue value)
{
    w.XDIST = x;
    if (!s.opt.ARDPLETE) area_depletion(s, w, x);

    // The strict > complements the >= in plume_class, so a release exactly at ZI is treated as
    // stable-type in both tests.
    const bool cbl = s.met.UNSTAB && s.met.ZI > w.HS;
    centroid(s, w, w, w.sink, x);
    if (cbl) pdf(s, w, w, w.sink);
    heff(s, w, w, w.sink, x);
    iblval(s, w, w, w.sink, x);
    if (cbl) {
        // pdf and heff are repeated because iblval needs the first heights as input, and the
        // heights used below must follow from the state it leaves.
        pdf(s, w, w, w.sink);
        heff(s, w, w, w.sink, x);
    }

    double wl = 1.0;
    if (!w.LSEG) {
        double vn = 0.0;
        // The debug file and the reference pass (memo tables off) take
        // every step of pwidth again.
        if (s.calc.MEMO && !s.ctl.DEBUG) {
            pwidth_at_plume(s, w, x, xwidth(w, x), cbl, vn, wl);
        } else {
            pwidth(s, w, x, xwidth(w, x), vn, wl);
        }
    }
    adisz(s, w, w, w.sink, x);

    const PlumeClass pc = plume_class(s, w);
    if (w.NPD == 0) {
        w.HV = 0.0;
        area_plume_terms(s, w, x, w.HE, pc);
        return value(s, w, x, w.DQCORG * w.WQCORG, w.VDEPG, 0, wl);
    }
    double f = 0.0;
    for (int i = 1; i <= w.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        area_settled_height(w, x, k, pc);
        const double adj = w.PHI[k] * w.DQCOR[k] * w.WQCOR[k];
        area_plume_terms(s, w, x, w.HESETL, pc);
        f += value(s, w, x, adj, w.VDEP[k], i, wl);
    }
    return f;
}

}  // namespace plumex
