// The point-source value at a receptor and the steps of it that the other
// plume values share.
#include "plumex/plume/qorcalc.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/deplete.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/meandr.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/psrdeb.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/terrain.hpp"

namespace plumex {

namespace {

bool below_zi(const State& s, const Work& w) { return s.met.UNSTAB && s.met.ZI > w.HS; }

// The Gaussian lateral term of spread sy at distance x widened by the
// meander weight fran (the effective sigma-y SYEFF): 0 beyond 4 SYEFF.
double effective_lateral(const State& s, Work& w, double sy, double fran, double x)
{
    // The reciprocals are blended, not the spreads, so the narrower one dominates: sy = 10, x =
    // 100 and fran = 0.5 give about 19.2 (with SRT2PI = 2.5066). With fran = 0 the result is sy
    // itself.
    w.SYEFF = 1.0 / ((1.0 - fran) / sy + fran / (s.cst.SRT2PI * x));
    double fy = 0.0;
    if (std::abs(w.Y) <= 4.0 * w.SYEFF) fyplm(s, w, w.SYEFF, fy);
    return fy;
}

}  // namespace

void depletion_factors(const State& s, Work& w, double xarg)
{
    const Deposition& d = s.dep;
    if (w.NPD == 0) {
        if (d.LDGAS || d.LWGAS) {
            pdepg(s, w, xarg);
        } else {
            // sum_of_plumes multiplies by both factors whether or not the source deposits, so they
            // must be 1 here and not the values of an earlier source.
            w.DQCORG = w.WQCORG = 1.0;
        }
    } else if (d.LDPART || d.LWPART) {
        pdep(s, w, xarg);
    } else {
        std::fill(w.DQCOR.begin(), w.DQCOR.end(), 1.0);
        std::fill(w.WQCOR.begin(), w.WQCOR.end(), 1.0);
    }
}

// Run before plume_at, so that the first pass of heights starts from release-height values and not
// from those left by another distance or receptor.
void reset_effective(const State& s, Work& w)
{
    w.UEFF = w.US;
    w.SVEFF = w.SVS;
    w.SWEFF = w.SWS;
    w.TGEFF = w.TGS;
    if (below_zi(s, w)) {
        w.UEFFD = w.UEFFN = w.UEFF3 = w.US;
        w.SVEFFD = w.SVEFFN = w.SVEFF3 = w.SVS;
        w.SWEFFD = w.SWEFFN = w.SWEFF3 = w.SWS;
        w.TGEFF3 = w.TGS;
    }
}

void plume_at(const State& s, Work& w, double x, bool rise, Spread spread)
{
    centroid(s, w, x);
    if (rise) deltah(s, w, x);
    const bool cbl = below_zi(s, w);
    // The first pdf and heff work with the effective values as they stand. iblval then replaces
    // those values, so on a convective hour both run again before the spreads, which read the
    // heights and the effective values.
    if (cbl) pdf(s, w);
    heff(s, w, x);
    iblval(s, w, x);
    if (cbl) {
        pdf(s, w);
        heff(s, w, x);
    }
    if (spread == Spread::point) {
        pdis(s, w, x);
    } else {
        vdis(s, w, x);
    }
}

double meander_weight(const State& s, Work& w)
{
    double fran = 0.0;
    if (plume_class(s, w) == PlumeClass::stable) {
        meandr(s, w, w.UEFF, w.SVEFF, fran);
    } else {
        meandr(s, w, w.UEFFD, w.SVEFFD, fran);
        if (w.PPF > 0.0) {
            double fran3 = 0.0;
            meandr(s, w, w.UEFF3, w.SVEFF3, fran3);
            // With PPF = 0.25, fran3 = 0.4 and a direct weight of 0.8, the mix is 0.1 + 0.6 = 0.7.
            fran = w.PPF * fran3 + (1.0 - w.PPF) * fran;
        }
    }
    return fran;
}

bool lateral_terms(const State& s, Work& w, double xarg, bool lcoherent)
{
    const bool effsigy = lcoherent && s.opt.L_EFFSIGY;
    const bool penetrated = below_zi(s, w) && w.PPF > 0.0;
    double fran = 0.0;
    double fy = 0.0;
    if (!lcoherent) {
        fypan(s, w, fy);
    } else if (!effsigy) {
        fyplm(s, w, w.SY, fy);
    } else {
        fran = meander_weight(s, w);
        fy = effective_lateral(s, w, w.SY, fran, xarg);
    }
    w.FSUBY = w.FSUBYD = w.FSUBYN = fy;

    // Cleared first, so that without a penetrated plume the test at the end does not see the last
    // receptor's value.
    w.FSUBY3 = 0.0;
    if (penetrated) {
        if (!lcoherent) {
            fypan(s, w, w.FSUBY3);
        } else if (!effsigy) {
            fyplm(s, w, w.SY3, w.FSUBY3);
        } else {
            // The weight found for the main plume is used again here, already mixed by PPF. This
            // call also overwrites SYEFF, which then holds the penetrated plume's width.
            w.FSUBY3 = effective_lateral(s, w, w.SY3, fran, xarg);
        }
    }
    return w.FSUBY != 0.0 || w.FSUBY3 != 0.0;
}

void settled_plume(const State& s, Work& w, double xarg, double hv, double vsz)
{
    w.HV = hv;
    if (plume_class(s, w) == PlumeClass::stable) {
        w.HESETL = std::max(w.HE - hv, 0.0);
        refl_ht(s, w, w.HESETL, xarg, w.SZB, vsz, w.HSBL);
        w.HPEN = 0.0;
    } else {
        w.HSBL = 0.0;
        // A convective plume has two heights, so the settled height is taken from their mean, and
        // like the others it stops at the ground.
        w.HESETL = std::max(0.5 * (w.HED1 + w.HED2) - hv, 0.0);
        if (w.PPF > 0.0) {
            w.HE3SETL = std::max(w.HE3 - hv, 0.0);
            refl_ht(s, w, w.HE3SETL, xarg, w.SZB3, 0.0, w.HPEN);
            // The penetrated plume lies above the mixed layer, so its lid is never put below ZI.
            w.HPEN = std::max(w.HPEN, s.met.ZI);
        } else {
            w.HPEN = 0.0;
        }
    }
    // These follow the branches because they need HESETL, and fterm comes last because it is given
    // no height and works from what w holds by then.
    critds(s, w, w.HESETL);
    pfract(s, w, w.HESETL);
    fterm(w);
}

void sum_of_plumes(const State& s, Work& w, double xarg, double vsz, TypeValues& qorout)
{
    if (w.NPD == 0) {
        // Gas does not settle: the drop is 0, and category 0 tells qor_pchi that this is no
        // particle size.
        settled_plume(s, w, xarg, 0.0, vsz);
        qor_pchi(s, w, xarg, w.DQCORG * w.WQCORG, w.VDEPG, 0, qorout);
        return;
    }
    const int ntyp = s.opt.NUMTYP;
    for (int i = 1; i <= w.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        // The drop is travel time times settling speed: at 1000 m with US = 5 and VGRAV = 0.01 it
        // is 200 * 0.01 = 2 m. Heights, lids and FOPT depend on it, so they are formed anew for
        // each size.
        settled_plume(s, w, xarg, xarg / w.US * w.VGRAV[k], vsz);
        TypeValues one{};
        qor_pchi(s, w, xarg, w.PHI[k] * w.DQCOR[k] * w.WQCOR[k], w.VDEP[k], i, one);
        for (int t = 0; t < ntyp; ++t) qorout[static_cast<std::size_t>(t)] += one[static_cast<std::size_t>(t)];
    }
}

void qorcalc(const State& s, Work& w, double xarg, bool lcoherent, TypeValues& qorout)
{
    // Cleared before the early returns, so that both of them hand back zeros, and because
    // sum_of_plumes adds to what it finds for particles.
    qorout.fill(0.0);
    if (xarg < 1.0) return;
    // The depletion integrand shares these steps and can leave its own plume in w, so the factors
    // come first and the reset after them.
    depletion_factors(s, w, xarg);
    reset_effective(s, w);
    if (s.ctl.DEBUG) component_record(s, w, lcoherent);
    plume_at(s, w, xarg, true, Spread::point);
    // With no lateral term every product would be 0, so the vertical work is skipped.
    if (!lateral_terms(s, w, xarg, lcoherent)) return;
    sum_of_plumes(s, w, xarg, 0.0, qorout);
}

}  // namespace plumex
