// Quadrature of the area-source integrals: the Romberg rule (trapezoids
// with the spacing halved level by level and Richardson extrapolation)
// with its tolerances and level limits, and the two-point Gauss rule of the
// fast option. The integrand is any callable f(x) -> double.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace plumex {

// The most levels qatr3 takes (the area routines ask for 12 or 10); a
// larger MAXLEV counts as this many.
inline constexpr int QATR3_MAXLEV = 16;

// The limits the area routines pass: (RTOL, ATOL, MAXLEV, MINLEV).
struct RombergLimits {
    double rtol, atol;
    int maxlev, minlev;
};
inline constexpr RombergLimits ROMBERG_AREA{0.01, 1.0e-5, 12, 5};
inline constexpr RombergLimits ROMBERG_FAST{0.02, 1.0e-5, 10, 4};

// The integral of f from xlow to xhigh (negative when xhigh < xlow).
// istat: 0 converged (or trivially zero), 2 level limit reached; nlev: the
// level reached. Zero, without further points, when the limits are equal
// or f is 0 at both. From level minlev on it stops when the mean value
// (AUX(1)) is below atol in magnitude, changed by at most rtol of itself,
// or the new spacing is below 1 m.
template <class F>
double qatr3(F&& f, double xlow, double xhigh, double rtol, double atol, int maxlev, int minlev, int& istat,
             int& nlev)
{
    std::array<double, QATR3_MAXLEV> aux{};
    maxlev = std::min(maxlev, QATR3_MAXLEV);
    const double fl = f(xlow);
    const double fu = f(xhigh);
    aux[0] = 0.5 * (fl + fu);
    const double hrange = xhigh - xlow;
    nlev = 1;
    if (hrange == 0.0 || aux[0] == 0.0) {
        istat = 0;
        return 0.0;
    }
    if (maxlev <= 1) {
        istat = 2;
        return aux[0] * hrange;
    }
    double h = hrange;
    double weight = 1.0;
    int n = 1;
    for (int i = 2;; ++i) {
        const double previous = aux[0];
        weight *= 0.5;
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += f(xlow + (2 * k + 1) * 0.5 * h);
        const auto top = static_cast<std::size_t>(i - 1);
        aux[top] = sum * weight + 0.5 * aux[top - 1];
        double q = 1.0;
        for (std::size_t j = top; j-- > 0;) {
            q *= 4.0;
            aux[j] = aux[j + 1] + (aux[j + 1] - aux[j]) / (q - 1.0);
        }
        nlev = i;
        if (i >= minlev && (std::abs(aux[0]) < atol || std::abs(previous - aux[0]) <= rtol * std::abs(aux[0]) ||
                            std::abs(0.5 * h) < 1.0)) {
            istat = 0;
            return aux[0] * hrange;
        }
        n *= 2;
        if (i + 1 == maxlev + 1) {
            istat = 2;
            return aux[0] * hrange;
        }
        h *= 0.5;
    }
}

template <class F>
double qatr3(F&& f, double xlow, double xhigh, const RombergLimits& lim)
{
    int istat = 0, nlev = 0;
    return qatr3(f, xlow, xhigh, lim.rtol, lim.atol, lim.maxlev, lim.minlev, istat, nlev);
}

// The two-point Gauss rule on [a, b], with the point offset 0.2886751 of
// the interval (seven digits, as the model has it).
template <class F>
double gauss_two_point(F&& f, double a, double b)
{
    const double h = b - a;
    const double m = 0.5 * (a + b);
    const double d = 0.2886751 * h;
    return 0.5 * h * (f(m + d) + f(m - d));
}

// The integral of f over [a, b] by the rules of the area routines:
// accurate, qatr3 with ROMBERG_AREA; fast, the two-point rule on an
// interval short beside its distance (5 min(a, b) > |b - a|), else qatr3
// with ROMBERG_FAST.
template <class F>
double area_quadrature(F&& f, double a, double b, bool fast)
{
    if (!fast) return qatr3(f, a, b, ROMBERG_AREA);
    if (5.0 * std::min(a, b) > std::abs(b - a)) return gauss_two_point(f, a, b);
    return qatr3(f, a, b, ROMBERG_FAST);
}

}  // namespace plumex
