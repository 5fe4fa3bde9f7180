// Dry and wet depletion factors and the depletion integrand.
#include "plumex/plume/deplete.hpp"

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/qorcalc.hpp"

namespace plumex {

double depletion(const State& s, Work& w, Integrand f, double vd, double xarg, bool lromb)
{
    return depletion_factor(vd, depletion_integral(xarg, lromb, [&](double x) { return f(s, w, x); }));
}

void particle_depletion(const State& s, Work& w, Integrand f, double xarg)
{
    const Options& o = s.opt;
    for (int i = 1; i <= w.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        w.DQCOR[k] = w.WQCOR[k] = 1.0;
        if (o.DDPLETE) {
            w.VSETL = w.VGRAV[k];
            w.DQCOR[k] = depletion(s, w, f, w.VDEP[k], xarg, o.ROMBERG);
        }
        if (o.WDPLETE && w.PSCVRT[k] > 0.0) w.WQCOR[k] = std::exp(-w.PSCVRT[k] * xarg / w.US);
    }
}

void gas_depletion(const State& s, Work& w, Integrand f, double xarg)
{
    const Options& o = s.opt;
    w.DQCORG = w.WQCORG = 1.0;
    if (o.DDPLETE) {
        w.VSETL = 0.0;
        w.DQCORG = depletion(s, w, f, w.VDEPG, xarg, o.ROMBERG);
    }
    if (o.WDPLETE && w.GSCVRT > 0.0) w.WQCORG = std::exp(-w.GSCVRT * xarg / w.US);
}

void pdep(const State& s, Work& w, double xarg) { particle_depletion(s, w, f2int, xarg); }

void pdepg(const State& s, Work& w, double xarg) { gas_depletion(s, w, f2int, xarg); }

void deplete(const State& s, Work& w, double vdarg, double xarg, bool lromb, double& depl)
{
    depl = depletion(s, w, f2int, vdarg, xarg, lromb);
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
