// Plume rise of a buoyant-line group: wind-speed scaling, effective length,
// the cubic and the rise table.
#include <gtest/gtest.h>

#include <cmath>

#include "bl_inputs.hpp"
#include "plumex/plume/bl_rise.hpp"

namespace {

using plumex::BlRise;
using plumex::BuoyantLine;

// Four lines (or nb) of the tests' BLPINPUT averages.
BuoyantLine four_lines(int nb = 4)
{
    BuoyantLine b;
    b.NBLINES = nb;
    plumex_test::blpinput(b);
    return b;
}

TEST(BlCubic, PowerRuleAndSignOfBothCubeRoots)
{
    // One real root: the power 0.333333 leaves it off the exact root
    // (2.4788491); a negative first base takes its sign.
    EXPECT_NEAR(plumex::bl_cubic(2.0, 1.0, -30.0), 2.4788457, 5e-7);
    EXPECT_NEAR(plumex::bl_cubic(0.0, -3.0, 2.5), -2.0536215, 5e-7);
    EXPECT_NEAR(plumex::bl_cubic(-3.0, 2.5, -0.1), 0.04209615275, 1e-9);
    // Three real roots (z - 1)(z - 2)(z - 3): the largest; a triple root.
    EXPECT_NEAR(plumex::bl_cubic(-6.0, 11.0, -6.0), 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(plumex::bl_cubic(-3.0, 3.0, -1.0), 1.0);
}

TEST(BlLeng, ExtentAndEffectiveLengthByWindDirection)
{
    struct Case {
        int nb;
        double theta, ub, fprmxnb, xfb, leff, ld, r0;
    } cases[] = {
        {4, 30.0, 3.0, 3600.0, 139.1025496, 114.9317587, 57.46590168, 10.0},
        // Along the lines: no projected length, no radius.
        {4, 0.0, 3.0, 3600.0, 100.0, 74.976724, 0.0, 0.0},
        // The effective length through the distance XB (XT > L).
        {4, 75.0, 8.0, 3600.0, 127.3040773, 115.9982571, 112.0457291, 10.0},
        // One line: its width in place of the gap and the buildings.
        {1, 30.0, 3.0, 900.0, 89.10253013, 54.33014589, 27.1650835, 10.0},
    };
    for (const Case& c : cases) {
        const BuoyantLine b = four_lines(c.nb);
        BlRise r;
        plumex::bl_leng(b, r, c.theta, c.ub, 1.0);
        EXPECT_DOUBLE_EQ(r.FPRMXNB, c.fprmxnb);
        EXPECT_NEAR(r.BL_XFB, c.xfb, 1e-6) << c.theta;
        EXPECT_NEAR(r.LEFF, c.leff, 1e-6) << c.theta;
        EXPECT_NEAR(r.LD, c.ld, 1e-6) << c.theta;
        EXPECT_NEAR(r.R0, c.r0, 1e-9) << c.theta;
    }
    BlRise r;
    plumex::bl_leng(four_lines(), r, 30.0, 3.0, 2.0);
    EXPECT_DOUBLE_EQ(r.R0, 5.0);
}

TEST(BlRise, NeutralAndStableRiseTables)
{
    const BuoyantLine b = four_lines();
    struct Case {
        int kst;
        double u, p, sp, ub, xfs;
        double dh[6];
    } cases[] = {
        // Class 4: the table from BL_XFB to BL_XFB plus the final-rise distance.
        {4, 4.0, 0.25, 0.0, 8.642917015, 139.1025496 + 2020.4135757266365,
         {8.156090518, 68.31180174, 121.5515602, 169.1606424, 212.8862952, 253.7266485}},
        // Class 6 at 280 K: the last point takes the stable final rise.
        {6, 2.0, 0.30, 9.80616 * 0.035 / 280.0, 3.972694854, 292.9102298,
         {36.11805813, 49.64370971, 63.26603274, 76.66600951, 89.75002048, 102.5002478}},
    };
    for (const Case& c : cases) {
        BlRise r;
        r.BL_XFINAL = r.XMATCH = 2020.4135757266365;
        const double ub = plumex::bl_wsc(b, r, c.kst, c.u, c.sp, c.p);
        EXPECT_NEAR(ub, c.ub, 1e-8) << c.kst;
        plumex::bl_leng(b, r, 30.0, ub, 1.0);
        r.BL_XFS = c.xfs;
        for (int k = 1; k <= 6; ++k) {
            r.BL_XDIST[static_cast<std::size_t>(k)] = r.BL_XFS - (r.BL_XFS - r.BL_XFB) * (6 - k) / 5.0;
        }
        plumex::bl_rise(r, ub, c.kst, c.sp);
        for (std::size_t k = 1; k <= 6; ++k) EXPECT_NEAR(r.DH[k], c.dh[k - 1], 1e-6) << c.kst << " " << k;
        EXPECT_EQ(r.DH[0], 0.0);
    }
    // A wind above the scaled one is kept.
    BlRise r;
    r.XMATCH = 2020.4135757266365;
    EXPECT_NEAR(plumex::bl_wsc(b, r, 4, 20.0, 0.0, 0.25), 27.8613179, 1e-6);
    EXPECT_EQ(plumex::bl_wsc(b, r, 4, 100.0, 0.0, 0.25), 100.0);
}

TEST(BlRise, NegativeCubeRootBaseGivesAFiniteRise)
{
    // A hand-made state whose cubic is z^3 - 3 z^2 + 2.5 z - 0.1 (a first
    // cube-root base of -0.0118) at every table point: class 6 beyond BL_XFS.
    BlRise r;
    r.R0 = 0.5;
    r.LEFF = -5.5 / 1.5915494;
    r.LD = (2.5 / 0.5 - 8.333333 * 0.5) / 5.3051648;
    const double ub = 1.0, sp = 0.1;
    r.FPRMXNB = 0.1 * ub * sp / 5.3051648;
    r.BL_XFB = 50.0;
    r.BL_XFS = 40.0;
    r.BL_XDIST.fill(40.0);
    r.BL_XDIST[0] = 0.0;
    plumex::bl_rise(r, ub, 6, sp);
    for (std::size_t k = 1; k <= 6; ++k) {
        EXPECT_TRUE(std::isfinite(r.DH[k]));
        EXPECT_NEAR(r.DH[k], 0.04209615275, 1e-8);
    }
}

TEST(BlIntrse, InterpolationInTheRiseTable)
{
    BlRise r;
    r.BL_XDIST = {0.0, 100.0, 200.0, 300.0, 400.0, 500.0, 600.0};
    r.DH = {0.0, 10.0, 30.0, 40.0, 45.0, 48.0, 50.0};
    struct Case {
        double xi, zi;
    } cases[] = {{600.5, 50.0}, {600.0, 50.0}, {250.0, 35.0}, {200.0, 30.0},
                 {50.0, 5.0},   {0.0, 0.0},    {-20.0, -2.0}};
    for (const Case& c : cases) EXPECT_NEAR(plumex::bl_intrse(r, c.xi), c.zi, 1e-12) << c.xi;
    // Six equal distances: everything up to them between entries 0 and 1.
    r.BL_XDIST = {0.0, 80.0, 80.0, 80.0, 80.0, 80.0, 80.0};
    EXPECT_NEAR(plumex::bl_intrse(r, 60.0), 7.5, 1e-12);
    EXPECT_NEAR(plumex::bl_intrse(r, 80.0), 10.0, 1e-12);
    EXPECT_NEAR(plumex::bl_intrse(r, 81.0), 50.0, 1e-12);
}

TEST(BlZrise, ElementRiseFromItsPointAndTheReceptorDistance)
{
    BuoyantLine b;
    ASSERT_TRUE(b.XS_RCS.allocate({1, 129}));
    ASSERT_TRUE(b.XR_RCS.allocate({1}));
    BlRise r;
    r.BL_XFB = 100.0;
    r.BL_XDIST = {0.0, 100.0, 200.0, 300.0, 400.0, 500.0, 600.0};
    r.DH = {0.0, 10.0, 30.0, 40.0, 45.0, 48.0, 50.0};
    b.XR_RCS(1) = 250.0;
    // The rise at the receptor's distance (35 m) less a share of the rise
    // at BL_XFB (10 m) that falls as the point lies further short of
    // BL_XFB: all of it at or beyond BL_XFB, 0.4 of it 60 m short, none
    // from 100 m (BL_XFB) short on.
    struct Case {
        double xs, rise;
    } cases[] = {{40.0, 31.0}, {100.0, 25.0}, {130.0, 25.0}, {0.0, 35.0}, {-10.0, 35.0}};
    for (const Case& c : cases) {
        b.XS_RCS(1, 7) = c.xs;
        EXPECT_NEAR(plumex::bl_zrise(b, r, 1, 7, 1), c.rise, 1e-12) << c.xs;
    }
}

}  // namespace
