// Error functions and Gaussian fractions.
#include "plumex/plume/prime_erf.hpp"

#include <algorithm>
#include <cmath>

namespace plumex {

namespace {

// erfc(u) for u >= 0 as t^16, t = 1 / (1 + a1 u + ... + a6 u^6).
double erfc_rational(double u)
{
    constexpr double a1 = 0.0705230784, a2 = 0.0422820123, a3 = 0.0092705272, a4 = 0.0001520143,
                     a5 = 0.0002765672, a6 = 0.0000430638;
    // The sum is at least 1 for u >= 0, which keeps t within (0, 1]; callers pass fabs(x) and
    // restore the sign themselves.
    const double t = 1.0 / (1.0 + u * (a1 + u * (a2 + u * (a3 + u * (a4 + u * (a5 + u * a6))))));
    const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    return t8 * t8;
}

constexpr double erf_one = 3.919206;  // beyond it erf is 1 to double precision

}  // namespace

double fnerf(double x)
{
    if (std::fabs(x) > erf_one) return x > 0.0 ? 1.0 : -1.0;
    const double e = erfc_rational(std::fabs(x));
    return x > 0.0 ? 1.0 - e : e - 1.0;
}

double fnerfc(double x)
{
    if (x > 13.306) return 0.0;
    if (x < -erf_one) return 2.0;
    if (x > 2.79) {
        const double x2 = x * x;
        return std::exp(-x2) * (0.564189583547756 / x) * (1.0 - (0.5 / x2) * (1.0 - 1.5 / x2));
    }
    const double e = erfc_rational(std::fabs(x));
    return x > 0.0 ? e : 2.0 - e;
}

double erfdif(double x1, double x2)
{
    if (x1 == x2) return 0.0;
    if (x1 * x2 > 0.0 && std::min(std::fabs(x1), std::fabs(x2)) >= 0.47) {
        // Both in one tail: the difference of the complementary functions.
        if (std::min(std::fabs(x1), std::fabs(x2)) >= 9.15) return 0.0;
        // erf is odd, so two negative arguments are mirrored and the sign of the difference
        // turned.
        double s = 1.0;
        if (x1 <= 0.0) {
            s = -1.0;
            x1 = -x1;
            x2 = -x2;
        }
        // One argument may still lie beyond 9.15 and then counts as 0. For x1 = 1, x2 = 2 the
        // result is 0.0047 - 0.1573 = -0.1526.
        const double e1 = x1 >= 9.15 ? 0.0 : fnerfc(x1);
        const double e2 = x2 >= 9.15 ? 0.0 : fnerfc(x2);
        if (e1 == e2) return 0.0;
        return s * (e2 - e1);
    }
    return fnerf(x1) - fnerf(x2);
}

double frgauss(double c, double sigma, double h1, double h2)
{
    // The spread is held at 1e-5 or more, so a zero sigma does not divide by zero.
    const double d = sigma < 1.0e-5 ? 1.4142135623731002e-05 : 1.4142135623731 * sigma;
    const double z1 = (h1 - c) / d, z2 = (h2 - c) / d;
    if (z1 == z2) return 0.0;
    // The order of h1 and h2 does not matter. With c = 0 and sigma = 1, the heights -1 and 1 give
    // half of 1.365, or 0.683.
    return 0.5 * std::fabs(erfdif(z1, z2));
}

}  // namespace plumex
