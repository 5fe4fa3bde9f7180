// Plume depletion: the integration rules, the dry and wet factors and the
// integrand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/deplete.hpp"
#include "plumex/sources/pcalc.hpp"
#include "source_fixture.hpp"

namespace {

using plumex::depletion_integral;
using plumex::SourceKind;
using plumex_test::SourceTest;

TEST(DepletionIntegral, TheTwoRulesAndTheirLimits)
{
    std::vector<double> at;
    const auto linear = [&at](double x) {
        at.push_back(x);
        return x;
    };
    // No path: nothing deposited, whatever the velocity.
    for (bool romberg : {true, false}) {
        EXPECT_EQ(depletion_integral(1.0, romberg, linear), 0.0);
        EXPECT_EQ(plumex::depletion_factor(0.05, depletion_integral(1.0, romberg, linear)), 1.0);
    }
    // The two-point rule at 212.3249 and 789.6751 m, exact for a line.
    at.clear();
    EXPECT_DOUBLE_EQ(depletion_integral(1001.0, false, linear), 0.5 * (1001.0 * 1001.0 - 1.0));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 789.6751, 1e-9);
    EXPECT_NEAR(at[1], 212.3249, 1e-9);

    // Romberg over 3 m stops at level 3 (spacing 0.75 m) after five
    // values, exact for a parabola.
    at.clear();
    const auto square = [&at](double x) {
        at.push_back(x);
        return x * x;
    };
    EXPECT_NEAR(depletion_integral(4.0, true, square), 21.0, 1e-12);
    EXPECT_EQ(at, (std::vector<double>{1.0, 4.0, 2.5, 1.75, 3.25}));

    // A smooth integrand: a change of 5 % at most stops it at level 4.
    at.clear();
    const auto decaying = [&at](double x) {
        at.push_back(x);
        return std::exp(-x / 500.0);
    };
    const double exact = 500.0 * (std::exp(-1.0 / 500.0) - std::exp(-2001.0 / 500.0));
    EXPECT_NEAR(depletion_integral(2001.0, true, decaying), exact, 1e-4 * exact);
    EXPECT_EQ(at.size(), 9u);

    // One that never settles: 12 levels, 2049 values.
    int calls = 0;
    const auto growing = [&calls](double) {
        ++calls;
        return std::pow(static_cast<double>(calls), 4);
    };
    depletion_integral(1.0e6, true, growing);
    EXPECT_EQ(calls, 2049);

    // The exponent is kept within -50..50.
    EXPECT_NEAR(plumex::depletion_factor(0.1, 1000.0), 1.92875e-22, 1e-27);
    EXPECT_NEAR(plumex::depletion_factor(-0.1, 1000.0), std::exp(50.0), 1e7);
    EXPECT_DOUBLE_EQ(plumex::depletion_factor(0.01, 20.0), std::exp(-0.2));
}

class DepletionTest : public SourceTest {
protected:
    // A stable hour and a stack at the origin, set up for the hour; the
    // receptor 2 km downwind.
    void set_up(int npd)
    {
        s->sz.NPDMAX = 2;
        size_run({.rec = 1, .src = 1});
        hour(true);
        point(1, SourceKind::point, 0.0, 0.0, 40.0);
        w.ISRC = 1;
        s->dep.INPD(1) = npd;
        ASSERT_TRUE(plumex::point_setup(*s, w));
        w.X = w.XDIST = 2000.0;
        w.Y = 0.0;
        w.DISTR = 2000.0;
        w.ZRDEP = 1.1;
        w.VDEPG = 0.01;
    }
};

TEST_F(DepletionTest, WetFactorsWithoutDryDepletion)
{
    set_up(2);
    s->opt.WDPLETE = true;
    w.VDEP[0] = w.VDEP[1] = 0.02;
    w.PSCVRT[0] = 1.0e-4;
    w.PSCVRT[1] = 0.0;
    w.GSCVRT = 2.0e-4;
    struct Case {
        bool wdplete;
        double particle, gas;
    } cases[] = {
        {true, std::exp(-1.0e-4 * 2000.0 / w.US), std::exp(-2.0e-4 * 2000.0 / w.US)},
        {false, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        s->opt.WDPLETE = c.wdplete;
        w.DQCOR[0] = w.DQCOR[1] = w.DQCORG = 0.5;
        plumex::pdep(*s, w, 2000.0);
        plumex::pdepg(*s, w, 2000.0);
        EXPECT_DOUBLE_EQ(w.WQCOR[0], c.particle);
        EXPECT_EQ(w.WQCOR[1], 1.0);  // no scavenging rate
        EXPECT_DOUBLE_EQ(w.WQCORG, c.gas);
        for (double d : {w.DQCOR[0], w.DQCOR[1], w.DQCORG}) EXPECT_EQ(d, 1.0);
    }
}

TEST_F(DepletionTest, DryFactorsByRuleAndSettling)
{
    set_up(1);
    s->opt.DDPLETE = true;
    w.VDEP[0] = 0.02;
    w.VGRAV[0] = 0.03;
    double gauss = 0.0;
    for (bool romberg : {false, true}) {
        s->opt.ROMBERG = romberg;
        plumex::pdep(*s, w, 2000.0);
        EXPECT_GT(w.DQCOR[0], 0.0);
        EXPECT_LT(w.DQCOR[0], 1.0);
        EXPECT_EQ(w.VSETL, 0.03);
        if (!romberg) gauss = w.DQCOR[0];
    }
    EXPECT_NEAR(w.DQCOR[0], gauss, 0.05 * (1.0 - gauss));

    // The gas of a later source integrates without the settling the
    // particle source left.
    s->opt.ROMBERG = false;
    w.VSETL = 0.0;
    plumex::pdepg(*s, w, 2000.0);
    const double still = w.DQCORG;
    w.VSETL = 0.03;
    plumex::pdepg(*s, w, 2000.0);
    EXPECT_EQ(w.VSETL, 0.0);
    EXPECT_EQ(w.DQCORG, still);
    EXPECT_LT(still, 1.0);
    EXPECT_GT(w.DQCOR[0], 0.0);
}

TEST_F(DepletionTest, IntegrandAtTheReceptorHeights)
{
    set_up(0);
    s->opt.ELEV = true;
    w.ZS = 0.0;
    w.ZELEV = 20.0;
    w.ZHILL = 60.0;
    w.VSETL = 0.0;
    struct Case {
        double zrt;
    } cases[] = {{0.0}, {20.0}};
    for (const Case& c : cases) {
        w.ZRT = c.zrt;
        w.ZFLAG = c.zrt;  // ZRT = ZFLAG: still two heights unless ZRT is 0
        const double v = plumex::f2int(*s, w, 800.0);
        EXPECT_EQ(w.ZELEV, 20.0);
        EXPECT_EQ(w.ZHILL, 60.0);
        EXPECT_EQ(w.ZR, w.ZRDEP) << c.zrt;
        // The two parts from the plume as f2int left it: the
        // terrain-following one at ZRT + ZRDEP, the flat one at ZRDEP.
        const plumex::LateralTerms unit;
        double l = 0.0, m = 0.0;
        plumex::plume_sum(*s, w, c.zrt + w.ZRDEP, 1.0, unit, l);
        plumex::plume_sum(*s, w, w.ZRDEP, 1.0, unit, m);
        const double expected = c.zrt == 0.0 ? l : (1.0 - w.FOPT) * m + w.FOPT * l;
        EXPECT_DOUBLE_EQ(v, expected) << c.zrt;
        EXPECT_GT(v, 0.0);
        if (c.zrt != 0.0) {
            EXPECT_NE(l, m);
            EXPECT_LT(w.FOPT, 1.0);
        }
    }
}

}  // namespace
