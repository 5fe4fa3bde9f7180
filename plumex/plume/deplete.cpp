// Dry and wet depletion factors and the depletion integrand.
#include "plumex/plume/deplete.hpp"

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/qorcalc.hpp"

namespace plumex {

void pdep(const State& s, Work& w, double xarg)
{
    const Options& o = s.opt;
    for (int i = 1; i <= w.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        w.DQCOR[k] = w.WQCOR[k] = 1.0;
        if (o.DDPLETE) {
            w.VSETL = w.VGRAV[k];
            deplete(s, w, w.VDEP[k], xarg, o.ROMBERG, w.DQCOR[k]);
        }
        if (o.WDPLETE && w.PSCVRT[k] > 0.0) w.WQCOR[k] = std::exp(-w.PSCVRT[k] * xarg / w.US);
    }
}

void pdepg(const State& s, Work& w, double xarg)
{
    const Options& o = s.opt;
    w.DQCORG = w.WQCORG = 1.0;
    if (o.DDPLETE) {
        w.VSETL = 0.0;
        deplete(s, w, w.VDEPG, xarg, o.ROMBERG, w.DQCORG);
    }
    if (o.WDPLETE && w.GSCVRT > 0.0) w.WQCORG = std::exp(-w.GSCVRT * xarg / w.US);
}

void deplete(const State& s, Work& w, double vdarg, double xarg, bool lromb, double& depl)
{
    const double integral = depletion_integral(xarg, lromb, [&](double x) { return f2int(s, w, x); });
    depl = depletion_factor(vdarg, integral);
}

double f2int(const State& s, Work& w, double xarg)
{
    reset_effective(s, w);
    // The ground along the path, from the source to the receptor.
    const double zelev = w.ZELEV, zhill = w.ZHILL;
    w.ZELEV = w.ZS + (zelev - w.ZS) * xarg / w.XDIST;
    w.ZHILL = w.HS + (zhill - w.HS) * xarg / w.XDIST;

    plume_at(s, w, xarg, w.KIND == PlumeKind::point, Spread::point);
    settled_plume(s, w, xarg, xarg / w.US * w.VSETL, 0.0);

    // The terrain-following part at the receptor's height above the
    // source base, the flat part at the deposition height alone.
    const LateralTerms unit;
    double l = 0.0, m = 0.0;
    if (w.FOPT != 0.0) plume_sum(s, w, w.ZRT + w.ZRDEP, 1.0, unit, l);
    if (w.ZRT == 0.0) {
        m = l;
    } else if (w.FOPT != 1.0) {
        plume_sum(s, w, w.ZRDEP, 1.0, unit, m);
    }
    w.ZELEV = zelev;
    w.ZHILL = zhill;
    return (1.0 - w.FOPT) * m + w.FOPT * l;
}

}  // namespace plumex
