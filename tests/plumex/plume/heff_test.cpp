/*
 * Checks the steps that place a plume in the vertical. The centroid call yields CENTER and the
 * switch SURFAC, pdf turns them into updraft and downdraft coefficients, and heff adds those to
 * the plume rise to get effective heights; refl_ht returns a lid height for the plume. They share
 * the Work object w and the hour held in s, so a result depends on what earlier calls left there.
 * Several tests preset outputs to -1 to tell a value that was written from one left alone.
 */
#include <gtest/gtest.h>

#include "../physics_fixture.hpp"
#include "plumex/plume/heff.hpp"

namespace {

using plumex_test::PhysicsTest;

// SKEW is 0.125 (WSTAR/SWEFFD)^3 = 0.125 * 5.832 = 0.729. For a surface release it is scaled by
// CENTER over a tenth of ZI, here 40/80, which halves it. The b values are R = 2 times the size of
// the a values, and LAMDA1 is a2 / (a2 - a1) = 0.182489 / 0.520747 = 0.350437.
TEST_F(PhysicsTest, ConvectiveVelocityDistribution)
{
    convective_hour(800.0);
    s->met.WSTAR = 1.8;
    w.SWEFFD = 1.0;
    struct Case {
        bool surfac;
        double center, skew, a1, a2, b1, b2, l1;
    } cases[] = {
        {false, 400.0, 0.729, 0.338258, -0.182489, 0.676516, 0.364978, 0.350437},
        {true, 40.0, 0.3645, 0.290428, -0.212543, 0.580855, 0.425086, 0.422575},
    };
    for (const Case& c : cases) {
        w.SURFAC = c.surfac;
        w.CENTER = c.center;
        plumex::pdf(*s, w, w, w.sink);
        EXPECT_NEAR(w.SKEW, c.skew, 1e-12);
        EXPECT_NEAR(w.ASUB1, c.a1, 1e-6);
        EXPECT_NEAR(w.ASUB2, c.a2, 1e-6);
        EXPECT_NEAR(w.BSUB1, c.b1, 1e-6);
        EXPECT_NEAR(w.BSUB2, c.b2, 1e-6);
        EXPECT_NEAR(w.LAMDA1, c.l1, 1e-6);
        EXPECT_NEAR(w.LAMDA2, 1.0 - c.l1, 1e-6);
        EXPECT_EQ(w.R, 2.0);
        EXPECT_DOUBLE_EQ(w.ALPHPD, 0.38461538461538464);
        EXPECT_EQ(w.BETAPD, 5.0);
    }
    // Any skewness: a downdraft below zero and weights summing to 1.
    for (double sw : {0.1, 0.5, 2.0, 10.0}) {
        // SURFAC is still true from the last row above and would scale the skewness.
        w.SURFAC = false;
        w.SWEFFD = sw;
        plumex::pdf(*s, w, w, w.sink);
        EXPECT_LT(w.ASUB2, 0.0) << sw;
        EXPECT_GT(w.ASUB1, 0.0) << sw;
        EXPECT_DOUBLE_EQ(w.LAMDA1 + w.LAMDA2, 1.0) << sw;
    }
}

TEST_F(PhysicsTest, EffectiveHeightsOfTheConvectivePlumes)
{
    convective_hour(800.0);
    s->met.WSTAR = 1.8;
    w.SWEFFD = 1.0;
    w.SURFAC = false;
    // heff reads ASUB1 and ASUB2, so pdf has to run first.
    plumex::pdf(*s, w, w, w.sink);
    w.HS = w.HSP = 40.0;
    w.DHP1 = 60.0;
    w.DHP2 = 25.0;
    w.UEFFD = 4.0;
    w.UEFFN = 5.0;
    w.HE = -1.0;
    w.HEDHH = 0.9;
    w.PPF = 0.5;
    plumex::heff(*s, w, w, w.sink, 1000.0);
    // HSP + DHP1 + ASUB1 * WSTAR * x / UEFFD = 40 + 60 + 0.338258 * 1.8 * 1000 / 4 = 252.216. The
    // indirect heights take DHP2 off the rise and use UEFFN: 75 + 121.773 = 196.773.
    EXPECT_NEAR(w.HED1, 252.216, 1e-3);
    EXPECT_NEAR(w.HED2, 17.8800, 1e-4);
    EXPECT_NEAR(w.HEN1, 196.773, 1e-3);
    EXPECT_NEAR(w.HEN2, 9.30397, 1e-5);
    // The stable height is cleared on a convective hour, so the preset -1 must be gone.
    EXPECT_EQ(w.HE, 0.0);
    // Partly penetrated: the mean of ZI - HSP = 760 and 1.5 * HEDHH * 760 = 1026.
    EXPECT_DOUBLE_EQ(w.DHP3, 893.0);
    EXPECT_DOUBLE_EQ(w.HE3, 933.0);
    // Further out the downdraft heights go below the ground: not floored.
    plumex::heff(*s, w, w, w.sink, 2000.0);
    EXPECT_NEAR(w.HED2, -64.2401, 1e-4);
    EXPECT_NEAR(w.HEN2, -56.3921, 1e-4);
    // Fully penetrated, and not penetrated.
    w.PPF = 1.0;
    plumex::heff(*s, w, w, w.sink, 1000.0);
    // Full penetration uses HEDHH * 760 = 684 alone.
    EXPECT_DOUBLE_EQ(w.DHP3, 684.0);
    w.PPF = 0.0;
    plumex::heff(*s, w, w, w.sink, 1000.0);
    EXPECT_EQ(w.DHP3, 0.0);
    EXPECT_EQ(w.HE3, 0.0);
}

// HE is HSP + DHP, so 45 + 30 = 75, while -10 + 4 is floored. The third row is convective, but HS
// 50 lies above ZI 40 and the stable form applies.
TEST_F(PhysicsTest, EffectiveHeightOfTheStablePlume)
{
    struct Case { bool stable; double zi, hs, hsp, dhp, he; } cases[] = {
        {true, 300.0, 50.0, 45.0, 30.0, 75.0},
        {true, 300.0, 5.0, -10.0, 4.0, 0.0},     // floored at 0
        {false, 40.0, 50.0, 45.0, 30.0, 75.0},   // release above the mixed layer
    };
    for (const Case& c : cases) {
        if (c.stable) stable_hour(c.zi); else convective_hour(c.zi);
        w.HS = c.hs;
        w.HSP = c.hsp;
        w.DHP = c.dhp;
        w.HED1 = w.HED2 = w.HEN1 = w.HEN2 = w.HE3 = -1.0;
        w.DHP3 = -1.0;
        plumex::heff(*s, w, w, w.sink, 500.0);
        EXPECT_DOUBLE_EQ(w.HE, c.he);
        for (double v : {w.HED1, w.HED2, w.HEN1, w.HEN2, w.HE3}) EXPECT_EQ(v, 0.0);
        // The stable form clears the convective heights but leaves DHP3 as it was.
        EXPECT_EQ(w.DHP3, -1.0);
    }
    neither_hour();
    w.HE = -1.0;
    plumex::heff(*s, w, w, w.sink, 500.0);
    EXPECT_EQ(w.HE, -1.0);
}

class CentroidTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        convective_hour(800.0);
        w.KIND = plumex::PlumeKind::point;
        w.HS = w.HSP = 40.0;
        w.XFINAL = 300.0;
        w.XMIXED = 2000.0;
        w.ZMIDMX = 400.0;
        // With x = 100 and UP = 5 the cubed rise is 3 * 648 * 100^2 / (2 * 0.36 * 125) = 216000,
        // so 60 m; FM is too small to matter.
        w.DHCRIT = 120.0;
        // The direct rise at 100 m is 60 m for these fluxes and speed.
        w.UP = 5.0;
        w.FM = 1e-10;
        w.FB = 648.0;
        w.DHP1 = 60.0;
    }
};

// Between XFINAL and XMIXED the centroid runs on a straight line to ZMIDMX: at 1150 m the share is
// 850/1700, giving 160 + 0.5 * 240 = 280. Beyond XMIXED it stays at 400.
TEST_F(CentroidTest, ConvectivePointSource)
{
    struct Case { double x, center; } cases[] = {
        {1150.0, 280.0},  // halfway from HSP + DHCRIT = 160 to 400
        {300.0, 160.0},   // at XFINAL the line starts
        {2000.0, 400.0},
        {5000.0, 400.0},
    };
    for (const Case& c : cases) {
        plumex::centroid(*s, w, w, w.sink, c.x);
        EXPECT_NEAR(w.CENTER, c.center, 1e-9) << c.x;
        EXPECT_FALSE(w.SURFAC);
    }
    // Short of XFINAL: the height after the direct rise, at most ZI.
    plumex::centroid(*s, w, w, w.sink, 100.0);
    EXPECT_NEAR(w.HTEFF, 100.0, 1e-9);
    EXPECT_NEAR(w.CENTER, 100.0, 1e-9);
    w.FB = 2187000.0;  // a rise of 900 m
    w.DHP1 = 900.0;
    plumex::centroid(*s, w, w, w.sink, 100.0);
    // 40 + 900 = 940 is cut to the mixing height of 800.
    EXPECT_NEAR(w.CENTER, 800.0, 1e-9);
    EXPECT_DOUBLE_EQ(w.XFINAL, 300.0);
    EXPECT_DOUBLE_EQ(w.DHCRIT, 120.0);
}

TEST_F(CentroidTest, OtherSourcesRiseLinearlyFromTheReleaseHeight)
{
    w.KIND = plumex::PlumeKind::volume;
    w.HS = w.HSP = 10.0;
    w.DHCRIT = w.XFINAL = 0.0;  // as the set-up of a source without rise leaves them
    plumex::centroid(*s, w, w, w.sink, 1000.0);
    // 10 + (400 - 10) * 1000 / 2000, as the line starts at the source when XFINAL is 0.
    EXPECT_DOUBLE_EQ(w.CENTER, 205.0);
    EXPECT_DOUBLE_EQ(w.HTEFF, 10.0);
    // Below 1 m the distance counts as 1 m.
    plumex::centroid(*s, w, w, w.sink, 0.0);
    EXPECT_DOUBLE_EQ(w.CENTER, 10.0 + 390.0 / 2000.0);
    EXPECT_TRUE(w.SURFAC);
}

TEST_F(CentroidTest, StableOrAboveTheMixedLayerTheCentroidIsTheReleaseHeight)
{
    // SURFAC means a centroid below a tenth of ZI. The convective hour has ZI 30 under the 40 m
    // release, so the release height is used there too.
    for (bool stable : {true, false}) {
        if (stable) stable_hour(800.0); else convective_hour(30.0);
        plumex::centroid(*s, w, w, w.sink, 1000.0);
        EXPECT_DOUBLE_EQ(w.CENTER, 40.0);
        EXPECT_EQ(w.SURFAC, stable);  // 40 < 80, but not < 3
    }
}

class ReflHtTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // All profiles but the potential temperature are constant with height, so interpolating
        // between levels cannot change them; GRIDPT rises by the same 0.01 per metre that GRIDTG
        // holds.
        grid(s->met.GRIDWS, [](double) { return 3.0; });
        grid(s->met.GRIDSV, [](double) { return 0.4; });
        grid(s->met.GRIDSW, [](double) { return 0.3; });
        grid(s->met.GRIDTG, [](double) { return 0.01; });
        grid(s->met.GRIDPT, [](double z) { return 290.0 + 0.01 * z; });
        s->met.USTAR = 0.25;
        s->met.OBULEN = 50.0;
        w.HS = 60.0;
    }
};

TEST_F(ReflHtTest, LidAboveThePlume)
{
    struct Case { bool stable; double zi, hlid, szsurf; } cases[] = {
        {true, 120.0, 162.812122, 26.960528},   // blended with the surface layer
        {true, 90.0, 162.824218, 26.960528},    // plume above ZI
        {false, 120.0, 154.013372, 0.0},
        {true, 400.0, 400.0, 26.960528},        // never below ZI
    };
    for (const Case& c : cases) {
        if (c.stable) stable_hour(c.zi); else convective_hour(c.zi);
        // The sign of OBULEN goes with the stability; it is set back at the end of the row because
        // the next one is stable.
        if (!c.stable) s->met.OBULEN = -50.0;
        double hlid = 0.0;
        plumex::refl_ht(*s, w, w, w.sink, 100.0, 1000.0, 10.0, 5.0, hlid);
        EXPECT_NEAR(hlid, c.hlid, 1e-6) << c.zi;
        EXPECT_NEAR(w.SZSURF, c.szsurf, 1e-6) << c.zi;
        s->met.OBULEN = 50.0;
    }
}

TEST_F(ReflHtTest, BelowTheGridTheLevelOneValuesWithTheSigmaWFloor)
{
    // Level 1 differs from level 2; sigma-w 0.01 is raised to 0.02 with a
    // time scale of 0.0108 s.
    s->met.GRIDWS[0] = 2.0;
    s->met.GRIDSV[0] = 0.5;
    s->met.GRIDSW[0] = 0.01;
    s->met.GRIDTG[0] = 0.02;
    s->met.GRIDPT[0] = 300.0;
    stable_hour(20.0);
    w.HS = 0.0;
    double hlid = 0.0;
    // A height of -1 lies under the lowest level, so the altered first entries must be used as
    // they are, with no interpolation towards level 2.
    plumex::refl_ht(*s, w, w, w.sink, -1.0, 500.0, 0.0, 0.0, hlid);
    EXPECT_NEAR(hlid, 55.286223, 1e-6);
    EXPECT_NEAR(w.SZSURF, 24.933893, 1e-6);
}

}  // namespace
