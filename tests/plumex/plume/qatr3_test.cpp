// The quadrature of the area integrals: the Romberg rule with its
// tolerances and level limits, the two-point rule, and which of them the
// fast option takes.
#include <gtest/gtest.h>

#include <cmath>

#include "plumex/plume/qatr3.hpp"

namespace {

using plumex::qatr3;

double expo(double x) { return std::exp(x); }
double peak(double x) { return 1.0 / (1.0 + (x - 300.0) / 10.0 * ((x - 300.0) / 10.0)); }
double small_peak(double x) { return 1e-6 * peak(x); }
double parabola(double x) { return (x - 10.0) * (20.0 - x); }

TEST(Qatr3, StopsByItsTestsAndLevels)
{
    struct Case {
        const char* what;
        double (*f)(double);
        double lo, hi, rtol;
        int maxlev, minlev;
        double result;
        int istat, nlev, calls;
    };
    const Case cases[] = {
        // The relative change at the first test level.
        {"exp", expo, 0.0, 1.0, 0.01, 12, 5, 1.7182818284590784, 0, 5, 17},
        {"exp fast", expo, 0.0, 1.0, 0.02, 10, 4, 1.7182818287945303, 0, 4, 9},
        // A narrow peak takes nine levels; the limits swapped, the sign.
        {"peak", peak, 100.0, 1000.0, 0.01, 12, 5, 30.778332470998244, 0, 9, 257},
        {"peak back", peak, 1000.0, 100.0, 0.01, 12, 5, -30.778332470998276, 0, 9, 257},
        // A small one stops at level 5 on its mean value.
        {"small", small_peak, 100.0, 1000.0, 0.01, 12, 5, 1.4991841266420681e-05, 0, 5, 17},
        // Zero at both limits: zero, whatever lies between.
        {"ends zero", parabola, 10.0, 20.0, 0.01, 12, 5, 0.0, 0, 1, 2},
        {"no range", expo, 3.0, 3.0, 0.01, 12, 5, 0.0, 0, 1, 2},
        // The level limit: its last estimate with ISTAT 2.
        {"limit", peak, 100.0, 1000.0, 1e-12, 6, 5, 45.276559367207305, 2, 6, 33},
    };
    for (const Case& c : cases) {
        int calls = 0;
        const auto f = [&](double x) {
            ++calls;
            return c.f(x);
        };
        int istat = -1, nlev = -1;
        const double r = qatr3(f, c.lo, c.hi, c.rtol, 1e-5, c.maxlev, c.minlev, istat, nlev);
        EXPECT_NEAR(r, c.result, 1e-9 * std::abs(c.result) + 1e-15) << c.what;
        EXPECT_EQ(istat, c.istat) << c.what;
        EXPECT_EQ(nlev, c.nlev) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
    // A short interval stops at level 5 on its spacing (16 m: 1 m apart),
    // never before.
    int calls = 0;
    int istat = -1, nlev = -1;
    qatr3([&](double x) { return ++calls, std::sin(x) + 2.0 + calls; }, 0.0, 16.0, 1e-12, 0.0, 12, 5, istat, nlev);
    EXPECT_EQ(nlev, 6);
    qatr3([&](double x) { return ++calls, std::sin(x) + 2.0 + calls; }, 0.0, 15.9, 1e-12, 0.0, 12, 5, istat, nlev);
    EXPECT_EQ(nlev, 5);
}

TEST(Qatr3, TwoPointRuleAndTheFastChoice)
{
    int calls = 0;
    const auto square = [&calls](double x) {
        ++calls;
        return x * x;
    };
    // The offset of seven digits: not the exact value 12333333.3333.
    EXPECT_NEAR(plumex::gauss_two_point(square, 300.0, 400.0), 12333333.3134, 5e-5);
    // The fast rules: 5 x 300 > 100 takes the two-point rule; 5 x 50 < 350
    // the looser Romberg (exact for a parabola, 9 values).
    calls = 0;
    EXPECT_NEAR(plumex::area_quadrature(square, 300.0, 400.0, true), 12333333.3134, 5e-5);
    EXPECT_EQ(calls, 2);
    calls = 0;
    EXPECT_NEAR(plumex::area_quadrature(square, 400.0, 50.0, true), -(64e6 - 125e3) / 3.0, 1e-6);
    EXPECT_EQ(calls, 9);
    calls = 0;
    EXPECT_NEAR(plumex::area_quadrature(square, 300.0, 400.0, false), 37e6 / 3.0, 1e-6);
    EXPECT_EQ(calls, 17);
}

}  // namespace
