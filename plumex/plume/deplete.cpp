// Dry and wet depletion factors and the depletion integrand.
#include "plumex/plume/deplete.hpp"

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/qorcalc.hpp"

namespace plumex {

namespace {

// exp(-vd I), I the integral of f from 1 m to xarg by the Romberg rule
// (lromb) or the two-point Gauss rule.
double depletion(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, Integrand f, double vd,
                 double xarg, bool lromb)
{
    return depletion_factor(vd, depletion_integral(xarg, lromb, [&](double x) { return f(s, src, w, sink, x); }));
}

}  // namespace

void particle_depletion(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, Integrand f, double xarg)
{
    const Options& o = s.opt;
    for (int i = 1; i <= src.NPD; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        w.DQCOR[k] = w.WQCOR[k] = 1.0;
        if (o.DDPLETE) {
            w.VSETL = src.VGRAV[k];
            w.DQCOR[k] = depletion(s, src, w, sink, f, src.VDEP[k], xarg, o.ROMBERG);
        }
        if (o.WDPLETE && src.PSCVRT[k] > 0.0) w.WQCOR[k] = std::exp(-src.PSCVRT[k] * xarg / src.US);
    }
}

void gas_depletion(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, Integrand f, double xarg)
{
    const Options& o = s.opt;
    w.DQCORG = w.WQCORG = 1.0;
    if (o.DDPLETE) {
        w.VSETL = 0.0;
        w.DQCORG = depletion(s, src, w, sink, f, src.VDEPG, xarg, o.ROMBERG);
    }
    if (o.WDPLETE && src.GSCVRT > 0.0) w.WQCORG = std::exp(-src.GSCVRT * xarg / src.US);
}

void pdep(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg)
{
    particle_depletion(s, src, w, sink, f2int, xarg);
}

void pdepg(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg)
{
    gas_depletion(s, src, w, sink, f2int, xarg);
}

double f2int(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg)
{
    reset_effective(s, src, w, sink);
    // The ground along the path, from the source to the receptor.
    const double zelev = w.ZELEV, zhill = w.ZHILL;
    w.ZELEV = src.ZS + (zelev - src.ZS) * xarg / w.XDIST;
    w.ZHILL = src.HS + (zhill - src.HS) * xarg / w.XDIST;

    plume_at(s, src, w, sink, xarg, src.KIND == PlumeKind::point, Spread::point);
    settled_plume(s, src, w, sink, xarg, xarg / src.US * w.VSETL, 0.0);

    // The terrain-following part at the receptor's height above the
    // source base, the flat part at the deposition height alone.
    const LateralTerms unit;
    double l = 0.0, m = 0.0;
    if (w.FOPT != 0.0) plume_sum(s, src, w, sink, w.ZRT + src.ZRDEP, 1.0, unit, l);
    if (w.ZRT == 0.0) {
        m = l;
    } else if (w.FOPT != 1.0) {
        plume_sum(s, src, w, sink, src.ZRDEP, 1.0, unit, m);
    }
    w.ZELEV = zelev;
    w.ZHILL = zhill;
    return (1.0 - w.FOPT) * m + w.FOPT * l;
}

}  // namespace plumex
