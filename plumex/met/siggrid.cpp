// Turbulence profiles.
#include "plumex/met/siggrid.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/met/profgrid.hpp"

namespace plumex {

namespace {

// The ratio rules, except where the reference vanishes at the
// observations (on a stable hour with u* = 0 the sigma-v reference is 0
// at every height): the observations are then taken unscaled rather than
// as 0 / 0.
template <class Ref>
double scaled_up(const Ref& ref, double zo, double vo, double z)
{
    const double v = ratio_extrapolate(ref, zo, vo, z);
    return std::isfinite(v) ? v : vo;
}

template <class Ref>
double scaled_between(const Ref& ref, double za, double ya, double zb, double yb, double z)
{
    const double v = ratio_interpolate(ref, za, ya, zb, yb, z);
    return std::isfinite(v) ? v : gintrp(za, ya, zb, yb, z);
}

// A part of the convective sigma-w as a variance: below 1e-4 (or not a
// number) it counts as 1e-8.
double part_variance(double v) { return v >= 1.0e-4 ? v * v : 1.0e-8; }

}  // namespace

void grdsv(State& s)
{
    Met& m = s.met;
    // xtrpsv serves both upward and downward extrapolation; an hour without usable observations
    // takes refsv itself at each height.
    grid_profile(s, m.GRIDSV, m.PFLHT, m.PFLSV, m.NPLVLS, ObservedRules<xtrpsv, ntrpsv, refsv>{s},
                 SIGMA_LINES);
}

void grdsw(State& s)
{
    Met& m = s.met;
    grid_profile(s, m.GRIDSW, m.PFLHT, m.PFLSW, m.NPLVLS, ObservedRules<xtrpsw, ntrpsw, refsw>{s},
                 SIGMA_LINES);
}

double refsv(const State& s, double z)
{
    const double svm = refsvm(s, z);
    if (!s.met.UNSTAB) return svm;
    const double svc = refsvc(s, z);
    return std::sqrt(svm * svm + svc * svc);
}

double refsvm(const State& s, double z)
{
    const Met& m = s.met;
    const double s0 = 3.6 * m.USTAR * m.USTAR;
    // The variance runs linearly from s0 at the ground to at most 0.25 at ZIMECH, then stays
    // there. USTAR 0.5 gives s0 0.9, so 0.575 halfway up; USTAR 0.2 gives 0.144 at all heights.
    // The isnan test is needed because std::min would return the NaN.
    const double s1 = std::isnan(s0) ? 0.25 : std::min(s0, 0.25);
    if (z <= m.ZIMECH) return std::sqrt(s0 + (s1 - s0) * z / m.ZIMECH);
    return std::sqrt(s1);
}

double refsvc(const State& s, double z) { return convective_sv(s.met.WSTAR, s.met.ZICONV, z); }

double refsw(const State& s, double z)
{
    const double swm = refswm(s, z);
    // The floors keep the reference above zero, so the ratio rules can divide by it even when both
    // parts vanish.
    if (s.met.UNSTAB) return std::sqrt(part_variance(swm) + part_variance(refswc(s, z)));
    return swm >= 1.0e-4 ? swm : 1.0e-4;
}

double refswm(const State& s, double z)
{
    const Met& m = s.met;
    // One part grows linearly to SWRMAX at ZI and stays there; the USTAR part shrinks to 0 at ZI,
    // and the z < ZI test keeps its square root from a negative argument.
    const double r = std::min(z / m.ZI, 1.0) * m.SWRMAX;
    const double mech = z < m.ZI ? 1.3 * m.USTAR * std::sqrt(1.0 - z / m.ZI) : 0.0;
    return std::sqrt(r * r + mech * mech);
}

double refswc(const State& s, double z)
{
    return convective_sw(s.met.WSTAR, s.met.ZICONV, z, s.cst.THIRD, s.cst.EXPLIM);
}

double xtrpsv(const State& s, double zo, double svo, double z)
{
    // An observation of 0.6 where the reference is 0.4 becomes 0.45 at a height where the
    // reference is 0.3.
    return scaled_up([&](double h) { return refsv(s, h); }, zo, svo, z);
}

double ntrpsv(const State& s, double za, double sva, double zb, double svb, double z)
{
    return scaled_between([&](double h) { return refsv(s, h); }, za, sva, zb, svb, z);
}

double xtrpsw(const State& s, double zo, double swo, double z)
{
    return scaled_up([&](double h) { return refsw(s, h); }, zo, swo, z);
}

double ntrpsw(const State& s, double za, double swa, double zb, double swb, double z)
{
    return scaled_between([&](double h) { return refsw(s, h); }, za, swa, zb, swb, z);
}

double convective_sv(double w, double zc, double z)
{
    const double v = 0.35 * w * w;
    if (z <= zc) return std::sqrt(v);
    // Between zc and 1.2 zc the variance moves linearly to at most 0.25. With w = 2, v is 1.4, the
    // variance at 1.1 zc is 0.825, and sigma is 0.5 above 1.2 zc.
    if (z <= 1.2 * zc) return std::sqrt(v + (z - zc) / (1.2 * zc - zc) * (std::min(v, 0.25) - v));
    return std::min(std::sqrt(v), 0.5);
}

double convective_sw(double w, double zc, double z, double third, double explim)
{
    // At 0.1 zc the factor 1.6 * 0.1^(2/3) is about 0.345, so the curve nearly meets the constant
    // 0.35 of the next branch.
    if (z <= 0.1 * zc) return std::sqrt(w * w * 1.6 * std::pow(z / zc, 2.0 * third));
    if (z <= zc) return std::sqrt(0.35 * w * w);
    const double a = -6.0 * (z - zc) / zc;
    // At 1.5 zc a is -3, which leaves about 5% of the variance, or 22% of sigma.
    return a > explim ? std::sqrt(0.35 * w * w * std::exp(a)) : 0.0;
}

}  // namespace plumex
