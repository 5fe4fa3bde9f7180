// Plume depletion: the share of the plume that dry deposition and wet
// scavenging leave between the source and the receptor, for each particle
// size or for the gas. The dry factor integrates the ground-level value of
// the plume per unit emission along the path (f2int rebuilds the plume at
// each distance); the wet factor is the exponential decay at the
// scavenging rate over the travel time.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// DQCOR, WQCOR of every particle size at distance xarg.
void pdep(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg);

// DQCORG, WQCORG of the gas at distance xarg (no settling).
void pdepg(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg);

// The vertical term per wind speed (s/m2) of the current source's plume at
// distance xarg, settling at VSETL, with the terrain taken linearly from
// the source to the receptor; ZELEV and ZHILL are left as they were.
double f2int(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg);

// The integrand of a dry-depletion integral: the vertical term per wind
// speed of the current source's plume at a distance (f2int for the
// ordinary plume, prm_f2int for the downwash plume).
using Integrand = double (*)(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);

// The factors of every particle size (DQCOR, WQCOR) and of the gas (DQCORG,
// WQCORG) at distance xarg, the dry ones from the integral of f: 1 without
// the depletion option (DDPLETE, WDPLETE) or scavenging.
void particle_depletion(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, Integrand f, double xarg);
void gas_depletion(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, Integrand f, double xarg);

// exp(-vd integral) with the exponent within -50..50.
inline double depletion_factor(double vd, double integral)
{
    return std::exp(-std::clamp(vd * integral, -50.0, 50.0));
}

// The integral of f from 1 m to xarg. Romberg: the trapezoid rule with the
// spacing halved level by level (at most 12 levels, 2049 values of f) and
// extrapolated; from level 3 it stops at a value below 1e-10, a change of at
// most 5 %, or a spacing below 1 m. Gauss: f at the two points of the
// two-point rule.
template <class F>
double depletion_integral(double xarg, bool lromb, F&& f)
{
    const double xl = xarg - 1.0;
    if (!lromb) {
        const double xm = 0.5 * (xarg + 1.0);
        const double xh = xl * 0.2886751;
        return (f(xm + xh) + f(xm - xh)) * xl * 0.5;
    }
    double t = 0.5 * (f(1.0) + f(xarg));  // trapezoid value per unit length
    if (t == 0.0 || xl == 0.0) return 0.0;
    std::array<double, 12> r{};  // r[j]: the extrapolation of order j
    r[0] = t;
    double spacing = xl;
    double weight = 1.0;
    int n = 1;  // new points of the level
    for (int level = 2; level <= 12; ++level) {
        const double previous = r[0];
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += f(1.0 + 0.5 * spacing + i * spacing);
        spacing *= 0.5;
        weight *= 0.5;
        t = 0.5 * t + sum * weight;
        const int k = level - 1;
        r[static_cast<std::size_t>(k)] = t;
        double div = 1.0;
        for (int j = k - 1; j >= 0; --j) {
            div *= 4.0;
            const auto i = static_cast<std::size_t>(j);
            r[i] = r[i + 1] + (r[i + 1] - r[i]) / (div - 1.0);
        }
        n *= 2;
        if (level >= 3 &&
            (r[0] < 1.0e-10 || 0.05 * std::abs(r[0]) >= std::abs(r[0] - previous) || spacing < 1.0)) {
            break;
        }
    }
    return r[0] * xl;
}

}  // namespace plumex
