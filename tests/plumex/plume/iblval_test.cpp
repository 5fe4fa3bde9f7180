/*
 * Checks how the meteorology at the release height is picked from the vertical grid, and how
 * effective wind, turbulence and temperature gradient are then averaged over a layer between a
 * plume's centroid and the receptor. The metini tests write profiles, place the release and read
 * the results from the shared work area w. The iblval tests use profiles linear in height, so an
 * averaged speed equals the mid-height of the layer it came from. Both s and w persist from one
 * case to the next within a test, so a later case inherits whatever it does not set.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "../physics_fixture.hpp"
#include "plumex/input/srckind.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/plume/iblval.hpp"

namespace {

using plumex_test::PhysicsTest;

// Ordered comparisons with it are false, so the rows that use it pin the fallback for a value that
// is not a number: sector 36 in flow_sector and the plain floors in floor_effective.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class MetiniTest : public PhysicsTest {
protected:
    // Release height hs on level k of the grid.
    void release(double hs)
    {
        w.HS = hs;
        // The level index has to follow each new HS, because metini works from both. Levels count
        // from 1, and a height between two levels gets the lower one: 45 m, between 40 and 50 m,
        // gives level 10.
        s->src.NDXSTK(1) = plumex::locate(s->met.GRIDHT, 1, 87, hs);
    }
};

// The step between two levels is taken the short way round before interpolating. From 350 to 20
// degrees it is +30, not -330, so halfway gives 365, which wraps to 5; the flow vector is then 185
// and its sector 18.
TEST_F(MetiniTest, DirectionIsInterpolatedTheShortWayAcrossNorth)
{
    // Levels 10 and 11 are at 40 and 50 m; the release halfway.
    struct Case { double d1, d2, wdir, afv; int sector; } cases[] = {
        {355.0, 5.0, 360.0, 180.0, 18},
        {350.0, 20.0, 5.0, 185.0, 18},   // 365 wraps to 5
        {10.0, 340.0, 355.0, 175.0, 17},  // -5 wraps to 355
        {90.0, 90.0, 90.0, 270.0, 27},
        {170.0, 190.0, 180.0, 0.0, 36},
    };
    convective_hour(1000.0);
    for (const Case& c : cases) {
        // The other levels hold 200 degrees, so reading a wrong level would show. Indices 9 and 10
        // below are levels 10 and 11, as the arrays count from 0.
        grid(s->met.GRIDWD, [](double) { return 200.0; });
        s->met.GRIDWD[9] = c.d1;
        s->met.GRIDWD[10] = c.d2;
        release(45.0);
        plumex::metini(*s, w);
        EXPECT_NEAR(w.WDIR, c.wdir, 1e-9) << c.d1 << " " << c.d2;
        EXPECT_NEAR(w.AFV, c.afv, 1e-9) << c.d1 << " " << c.d2;
        EXPECT_EQ(w.IFVSEC, c.sector) << c.d1 << " " << c.d2;
        // The sine and cosine belong to the direction the wind comes from, not to the flow vector
        // AFV, which points the opposite way.
        EXPECT_NEAR(w.WDSIN, std::sin(c.wdir * std::numbers::pi / 180.0), 1e-12);
        EXPECT_NEAR(w.WDCOS, std::cos(c.wdir * std::numbers::pi / 180.0), 1e-12);
    }
}

TEST(FlowSectorTest, SectorsOfTheFlowVector)
{
    // Sectors are 10 degrees wide and centred on multiples of 10, and an exact half goes to the
    // lower one: 5.0 still belongs to north and 5.01 to sector 1, while 355.0 stays in 35. North
    // is numbered 36, never 0.
    struct Case { double afv; int sector; } cases[] = {
        {0.0, 36}, {4.0, 36}, {5.0, 36}, {5.01, 1}, {14.99, 1}, {15.01, 2},
        {354.99, 35}, {355.0, 35}, {356.0, 36}, {359.99, 36}, {NaN, 36},
    };
    for (const Case& c : cases) EXPECT_EQ(plumex::flow_sector(c.afv), c.sector) << c.afv;
}

// With no interpolation needed, the result must equal the level's value. Each quantity has its own
// profile, so a mix-up between arrays would fail, and the values used lie above the turbulence
// floors, which would otherwise hide the grid value.
TEST_F(MetiniTest, ReleaseOnAGridLevelTakesThatLevelsValues)
{
    stable_hour(300.0);
    grid(s->met.GRIDWS, [](double z) { return 1.0 + 0.1 * z; });
    grid(s->met.GRIDSV, [](double z) { return 0.5 + 0.01 * z; });
    grid(s->met.GRIDSW, [](double z) { return 0.3 + 0.001 * z; });
    grid(s->met.GRIDTG, [](double z) { return 0.01 + 0.0001 * z; });
    grid(s->met.GRIDPT, [](double z) { return 290.0 + 0.01 * z; });
    grid(s->met.GRIDWD, [](double z) { return 100.0 + z; });
    struct Case { double hs; int k; } cases[] = {{30.0, 9}, {120.0, 17}, {2.0, 4}};
    for (const Case& c : cases) {
        release(c.hs);
        // Stops the test if the level numbering shifts, since the comparisons below index the
        // arrays with c.k.
        ASSERT_EQ(s->src.NDXSTK(1), c.k);
        plumex::metini(*s, w);
        const std::size_t i = static_cast<std::size_t>(c.k - 1);
        EXPECT_DOUBLE_EQ(w.US, s->met.GRIDWS[i]);
        EXPECT_DOUBLE_EQ(w.SVS, s->met.GRIDSV[i]);
        EXPECT_DOUBLE_EQ(w.SWS, s->met.GRIDSW[i]);
        EXPECT_DOUBLE_EQ(w.TGS, s->met.GRIDTG[i]);
        EXPECT_DOUBLE_EQ(w.PTS, s->met.GRIDPT[i]);
        EXPECT_DOUBLE_EQ(w.WDIR, s->met.GRIDWD[i]);
    }
    // Below the grid (level 0): the level-1 values.
    w.HS = 0.0;
    // The index is set by hand to 0, the value for a release under the lowest level. Level 1 is at
    // the ground, so the profiles give 1.0 and 290.0 there; the direction is changed to 250 to
    // tell it from the 100 its profile would give.
    s->src.NDXSTK(1) = 0;
    s->met.GRIDWD[0] = 250.0;
    plumex::metini(*s, w);
    EXPECT_DOUBLE_EQ(w.US, 1.0);
    EXPECT_DOUBLE_EQ(w.PTS, 290.0);
    EXPECT_DOUBLE_EQ(w.WDIR, 250.0);
}

// The frequency is sqrt(g * TG / PT), used in a stable hour or for a release above ZI, with a
// floor of 1e-10; BVPRIM is 0.7 of the result. A gradient of 0.02 at 300 K gives about 0.0256. A
// zero or negative gradient takes the floor, so no root of a negative number is formed.
TEST_F(MetiniTest, StabilityFrequency)
{
    grid(s->met.GRIDPT, [](double) { return 300.0; });
    struct Case {
        bool stable;
        double zi, hs, tg, bvf, bvprim;
    } cases[] = {
        {false, 500.0, 50.0, 0.02, 1e-10, 0.7e-10},   // convective, release below ZI
        {true, 500.0, 50.0, 0.02, std::sqrt(9.80616 * 0.02 / 300.0), 0.7 * std::sqrt(9.80616 * 0.02 / 300.0)},
        {false, 40.0, 50.0, 0.02, std::sqrt(9.80616 * 0.02 / 300.0), 0.7 * std::sqrt(9.80616 * 0.02 / 300.0)},
        {true, 500.0, 50.0, 1e-22, 1e-10, 7e-11},     // sqrt below the floor
        {true, 500.0, 50.0, 0.0, 1e-10, 0.7e-10},
        {true, 500.0, 50.0, -0.01, 1e-10, 0.7e-10},
    };
    for (const Case& c : cases) {
        // The third row needs the convective set-up with ZI at 40 m: the release at 50 m lies
        // above the mixed layer and gets the stable formula although the hour is convective.
        if (c.stable) stable_hour(c.zi); else convective_hour(c.zi);
        grid(s->met.GRIDTG, [&](double) { return c.tg; });
        release(c.hs);
        plumex::metini(*s, w);
        EXPECT_DOUBLE_EQ(w.BVF, c.bvf) << c.stable << " " << c.tg;
        EXPECT_DOUBLE_EQ(w.BVPRIM, c.bvprim) << c.stable << " " << c.tg;
    }
}

TEST_F(MetiniTest, SetsTheReleaseHeightTemperatureAndEveryEffectiveValue)
{
    convective_hour(800.0);
    grid(s->met.GRIDWS, [](double) { return 4.0; });
    grid(s->met.GRIDSV, [](double) { return 0.6; });
    grid(s->met.GRIDSW, [](double) { return 0.01; });  // floored to 0.02
    grid(s->met.GRIDTG, [](double) { return 0.005; });
    grid(s->met.GRIDPT, [](double) { return 295.0; });
    grid(s->met.GRIDWD, [](double) { return 270.0; });
    // The potential temperature is brought down to the release's height above the base level: 79 +
    // 100 = 179 m, so TA = 295 - 179 * 0.00977, about 293.25 K. Leaving ZBASE out would give a
    // result nearly 1 K warmer.
    s->met.ZBASE = 100.0;
    w.TA = 280.0;  // the surface value, replaced
    release(79.0);      // SURFAC: 79 < 80
    plumex::metini(*s, w);
    EXPECT_DOUBLE_EQ(w.TA, 295.0 - 179.0 * 0.00977);
    EXPECT_DOUBLE_EQ(w.SWS, 0.02);
    EXPECT_DOUBLE_EQ(w.UP, 4.0);
    EXPECT_DOUBLE_EQ(w.TGP, 0.005);
    // The effective values start out as the release-height values after flooring, so the vertical
    // turbulence shows 0.02 here and not the 0.01 of the grid.
    for (double u : {w.UEFF, w.UEFFD, w.UEFFN, w.UEFF3}) EXPECT_DOUBLE_EQ(u, 4.0);
    for (double v : {w.SVEFF, w.SVEFFD, w.SVEFFN, w.SVEFF3}) EXPECT_DOUBLE_EQ(v, 0.6);
    for (double v : {w.SWEFF, w.SWEFFD, w.SWEFFN, w.SWEFF3}) EXPECT_DOUBLE_EQ(v, 0.02);
    EXPECT_DOUBLE_EQ(w.TGEFF, 0.005);
    EXPECT_DOUBLE_EQ(w.TGEFF3, 0.005);
    EXPECT_DOUBLE_EQ(w.CENTER, 79.0);
    EXPECT_TRUE(w.SURFAC);
    release(80.0);  // exactly 0.1 ZI: not a surface-layer release
    plumex::metini(*s, w);
    EXPECT_FALSE(w.SURFAC);
    EXPECT_EQ(w.KIND, plumex::PlumeKind::point);
}

TEST_F(MetiniTest, CalmHourLeavesTheFlowVectorAlone)
{
    stable_hour(300.0);
    grid(s->met.GRIDWD, [](double) { return 90.0; });
    s->met.CLMHR = true;
    // A wind from 90 degrees would give sine 1, cosine 0, flow vector 270 and sector 27, so -1 in
    // any of these fields proves it was not written. WDIR itself is still set in a calm hour.
    w.WDSIN = w.WDCOS = w.AFV = -1.0;
    w.IFVSEC = -1;
    release(30.0);
    plumex::metini(*s, w);
    EXPECT_DOUBLE_EQ(w.WDIR, 90.0);
    EXPECT_EQ(w.WDSIN, -1.0);
    EXPECT_EQ(w.WDCOS, -1.0);
    EXPECT_EQ(w.AFV, -1.0);
    EXPECT_EQ(w.IFVSEC, -1);
}

// The lateral turbulence is raised first, to the larger of SVMIN and 5 % of the speed, and only
// then enters the vector speed sqrt(u^2 + 2 sv^2). In the fifth row 0.1 becomes 0.2, giving
// sqrt(0.01 + 0.08) = 0.3; with the unraised 0.1 the sum would be only 0.173.
TEST_F(PhysicsTest, FloorsOfAnEffectiveTriple)
{
    struct Case {
        bool vector;
        double u, sv, sw, u_out, sv_out, sw_out;
    } cases[] = {
        {false, 1.0, 0.5, 0.01, 1.0, 0.5, 0.02},
        {false, 1.0, 0.03, 0.3, 1.0, 0.2, 0.3},        // SVMIN
        {false, 10.0, 0.3, 0.3, 10.0, 0.5, 0.3},       // 5 % of the speed
        {true, 1.0, 0.5, 0.3, std::sqrt(1.5), 0.5, 0.3},
        {true, 0.1, 0.1, 0.3, 0.3, 0.2, 0.3},          // SVMIN before the vector sum
        {false, 0.1, 0.3, 0.3, 0.2828, 0.3, 0.3},      // WSMIN
        {false, NaN, NaN, NaN, 0.2828, 0.2, 0.02},
    };
    for (const Case& c : cases) {
        s->opt.L_VECTORWS = c.vector;
        // floor_effective changes its arguments in place, so it works on copies and the case keeps
        // its inputs for the failure text.
        double u = c.u, sv = c.sv, sw = c.sw;
        plumex::floor_effective(*s, u, sv, sw);
        EXPECT_NEAR(u, c.u_out, 1e-12) << c.u << " " << c.sv << " " << c.sw;
        EXPECT_DOUBLE_EQ(sv, c.sv_out) << c.u << " " << c.sv << " " << c.sw;
        EXPECT_DOUBLE_EQ(sw, c.sw_out) << c.u << " " << c.sv << " " << c.sw;
    }
}

class IblvalTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // Profiles in proportion to the height show the layer each average
        // covers: the speed is its mid-height.
        grid(s->met.GRIDWS, [](double z) { return z; });
        // The turbulence profiles are steep enough that no floor acts: 0.2 z exceeds 5 % of the
        // speed z, and in the lowest layer tested, with mid-height 2.25 m, the values are 0.45 and
        // 0.09.
        grid(s->met.GRIDSV, [](double z) { return 0.2 * z; });
        grid(s->met.GRIDSW, [](double z) { return 0.04 * z; });
        grid(s->met.GRIDTG, [](double z) { return 0.001 * z; });
        grid(s->met.GRIDEPS, [](double z) { return 0.0001 * z; });
        w.KIND = plumex::PlumeKind::other;  // no dispersion routine: the sigmas stay
    }
    // Every effective value set to v.
    void preset(double v)
    {
        // A negative preset cannot come out of these profiles, so a field still holding it after
        // the call was left alone.
        for (double* p : {&w.UEFF, &w.SVEFF, &w.SWEFF, &w.TGEFF, &w.EPSEFF, &w.UEFFD, &w.SVEFFD,
                          &w.SWEFFD, &w.EPSEFFD, &w.UEFFN, &w.SVEFFN, &w.SWEFFN, &w.UEFF3,
                          &w.SVEFF3, &w.SWEFF3, &w.TGEFF3, &w.EPSEFF3, &w.HTEFF})
            *p = v;
    }
};

TEST_F(IblvalTest, StablePlumeLayers)
{
    // The layer runs from the centroid towards the receptor, but no further than 2.15 sigma-z: 100
    // - 2.15 * 20 = 57 in the first row, while a receptor at 90 m shortens it to [90, 100]. When
    // centroid and receptor are both near the ground the layer is [0.5, 5], cut at ZI if that is
    // lower.
    struct Case {
        double zi, he, zrt, sz, mid;
    } cases[] = {
        {500.0, 100.0, 0.0, 20.0, 78.5},   // [57, 100]
        {500.0, 3.0, 1.5, 1.0, 2.75},      // [0.5, 5]
        {4.0, 3.0, 1.5, 1.0, 2.25},        // [0.5, ZI]
        {500.0, 20.0, 60.0, 10.0, 30.75},  // [20, 41.5]
        {500.0, 20.0, 30.0, 10.0, 25.0},   // [20, 30]
        {500.0, 100.0, 90.0, 20.0, 95.0},  // [90, 100]
    };
    for (const Case& c : cases) {
        stable_hour(c.zi);
        w.HS = 10.0;
        w.HE = c.he;
        w.ZRT = c.zrt;
        w.SZ = c.sz;
        preset(-1.0);
        plumex::iblval(*s, w, 1000.0);
        EXPECT_NEAR(w.UEFF, c.mid, 1e-9) << c.he << " " << c.zrt;
        EXPECT_NEAR(w.SVEFF, 0.2 * c.mid, 1e-9);
        EXPECT_NEAR(w.SWEFF, 0.04 * c.mid, 1e-9);
        EXPECT_NEAR(w.TGEFF, 0.001 * c.mid, 1e-12);
        EXPECT_DOUBLE_EQ(w.HTEFF, c.he);
        EXPECT_DOUBLE_EQ(w.CENTER, c.he);
        EXPECT_EQ(w.EPSEFF, -1.0);  // only with PVMRM
        EXPECT_EQ(w.UEFFD, -1.0);
        EXPECT_EQ(w.UEFF3, -1.0);
    }
}

TEST_F(IblvalTest, ReleaseAboveTheMixedLayerIsAStablePlume)
{
    convective_hour(100.0);
    s->opt.PVMRM = true;
    // A release exactly at ZI already counts as above the mixed layer, so PPF is ignored and the
    // stable branch runs. Its layer [107, 150] lies wholly above ZI.
    w.HS = 100.0;
    w.HE = 150.0;
    w.ZRT = 0.0;
    w.SZ = 20.0;
    w.PPF = 0.5;
    preset(-1.0);
    plumex::iblval(*s, w, 1000.0);
    EXPECT_NEAR(w.UEFF, 0.5 * (107.0 + 150.0), 1e-9);
    EXPECT_NEAR(w.EPSEFF, 0.0001 * 0.5 * (107.0 + 150.0), 1e-12);
    EXPECT_DOUBLE_EQ(w.CENTER, 150.0);
    for (double v : {w.UEFFD, w.UEFFN, w.UEFF3, w.SVEFF3, w.TGEFF3}) EXPECT_EQ(v, -1.0);
}

TEST_F(IblvalTest, ConvectivePlumes)
{
    convective_hour(500.0);
    w.HS = 50.0;
    w.ZRT = 0.0;
    w.CENTER = 300.0;
    w.HE3 = 1000.0;
    w.SZ3 = 100.0;
    // The direct plume uses the mean of the two sigmas, (40 + 60) / 2 = 50, so its layer reaches
    // 107.5 m from CENTER.
    w.SZD1 = 40.0;
    w.SZD2 = 60.0;

    // Fully penetrated: the direct values stand and are copied.
    w.PPF = 1.0;
    preset(-1.0);
    // With full penetration the direct average is skipped. Values other than the preset show that
    // the N set is still copied from the D set.
    w.UEFFD = 7.0;
    w.SVEFFD = 0.7;
    w.SWEFFD = 0.07;
    plumex::iblval(*s, w, 1000.0);
    EXPECT_NEAR(w.UEFF3, 892.5, 1e-9);  // [785, 1000]
    EXPECT_NEAR(w.TGEFF3, 0.8925, 1e-12);
    EXPECT_DOUBLE_EQ(w.HTEFF, 1000.0);
    EXPECT_EQ(w.UEFFD, 7.0);
    EXPECT_EQ(w.UEFFN, 7.0);
    EXPECT_EQ(w.SVEFFN, 0.7);
    EXPECT_EQ(w.SWEFFN, 0.07);
    EXPECT_EQ(w.UEFF, -1.0);

    // No penetration: no penetrated value is touched.
    w.PPF = 0.0;
    preset(-1.0);
    plumex::iblval(*s, w, 1000.0);
    EXPECT_NEAR(w.UEFFD, 246.25, 1e-9);  // [300 - 2.15 * 50, 300]
    EXPECT_NEAR(w.SVEFFD, 49.25, 1e-9);
    EXPECT_NEAR(w.SWEFFD, 9.85, 1e-9);
    EXPECT_EQ(w.UEFFN, w.UEFFD);
    EXPECT_EQ(w.SVEFFN, w.SVEFFD);
    EXPECT_EQ(w.SWEFFN, w.SWEFFD);
    EXPECT_DOUBLE_EQ(w.HTEFF, 300.0);
    for (double v : {w.UEFF3, w.SVEFF3, w.SWEFF3, w.TGEFF3, w.UEFF, w.EPSEFFD}) EXPECT_EQ(v, -1.0);

    // Partly penetrated: both; a receptor above both plumes.
    w.PPF = 0.4;
    // Both layers now extend upwards. The direct one stops at 407.5 m, below ZI; the penetrated
    // one stops at the receptor, since 1000 + 215 lies beyond 1100, and it is not limited by ZI.
    w.ZRT = 1100.0;
    preset(-1.0);
    plumex::iblval(*s, w, 1000.0);
    EXPECT_NEAR(w.UEFFD, 353.75, 1e-9);  // [300, 300 + 2.15 * 50]
    EXPECT_NEAR(w.UEFF3, 1050.0, 1e-9);  // [1000, 1100]
    EXPECT_EQ(w.UEFFN, w.UEFFD);
}

TEST_F(IblvalTest, CollapsedDirectLayerTakesTheValuesAtTheMixingHeight)
{
    convective_hour(500.0);
    w.HS = 50.0;
    w.PPF = 0.0;
    w.CENTER = 500.0;
    w.ZRT = 600.0;  // above ZI: the layer [500, 500] is empty
    w.SZD1 = w.SZD2 = 10.0;
    preset(-1.0);
    plumex::iblval(*s, w, 1000.0);
    EXPECT_DOUBLE_EQ(w.HTEFF, 500.0);
    EXPECT_DOUBLE_EQ(w.UEFFD, 500.0);
    EXPECT_DOUBLE_EQ(w.SVEFFD, 100.0);
    EXPECT_DOUBLE_EQ(w.SWEFFD, 20.0);
    EXPECT_EQ(w.UEFFN, 500.0);
    // A low centroid with the receptor near the ground: [0.5, 5].
    w.CENTER = 4.0;
    w.ZRT = 2.0;
    // No new preset is made, so the 500 of the previous call has to be overwritten by the average
    // over the shallow layer.
    plumex::iblval(*s, w, 1000.0);
    EXPECT_NEAR(w.UEFFD, 2.75, 1e-9);
}

TEST_F(IblvalTest, AnHourNeitherStableNorConvectiveChangesNothing)
{
    neither_hour();
    w.HE = 100.0;
    w.CENTER = 50.0;
    preset(-1.0);
    plumex::iblval(*s, w, 1000.0);
    EXPECT_EQ(w.UEFF, -1.0);
    EXPECT_EQ(w.UEFFD, -1.0);
    EXPECT_EQ(w.UEFF3, -1.0);
    EXPECT_EQ(w.HTEFF, -1.0);
    EXPECT_EQ(w.CENTER, 50.0);
    EXPECT_TRUE(w.sink.empty());
}

TEST_F(IblvalTest, TraceOnTheModelDebugFile)
{
    open_debug();
    s->ctl.DEBUG = true;
    stable_hour(500.0);
    w.IREC = 7;
    w.HS = 10.0;
    w.HE = 100.0;
    w.ZRT = 0.0;
    w.SZ = 20.0;
    // No preset is needed: the initial values in the trace are those of the profiles at the
    // centroid, 100 m/s at 100 m.
    plumex::iblval(*s, w, 1000.0);
    const std::vector<std::string> stable = {
        "",
        "     Initial effective parameters for the stable plume:",
        "     Ueff =  100.00 m/s; SVeff =   20.00 m/s; SWeff =    4.00 m/s.",
        "",
        "     Stable plume calculation for receptor #   7",
        "     Height of plume center of mass =  100.0 m; Sigma-z estimate =        20.0 m",
        "     Receptor height =    0.0 m",
        "     New effective parameters are averaged between   57.0 and  100.0 meters.",
        "     Effective parameters for stable plume:",
        "     Ueff =   78.50 m/s; SVeff =   15.70 m/s; SWeff =    3.14 m/s.",
    };
    EXPECT_EQ(debug_lines(), stable);

    // A convective hour of an event-only run, partly penetrated.
    s->sz.EVONLY = true;
    s->ev.IEVENT = 3;
    convective_hour(500.0);
    w.PPF = 0.25;
    w.CENTER = 300.0;
    w.HE3 = 1000.0;
    w.SZ3 = 100.0;
    w.SZD1 = 40.0;
    w.SZD2 = 60.0;
    plumex::iblval(*s, w, 1000.0);
    const std::vector<std::string> want = {
        "",
        "     Initial effective parameters for the direct convective plume:",
        "     UeffD =  300.00 m/s; SVeffD =   60.00 m/s; SWeffD =   12.00 m/s.",
        "",
        "     Penetration fraction =  0.250",
        "",
        "     Initial effective parameters for the penetrated plume:",
        "     Ueff3 = 1000.00 m/s; SVeff3 =  200.00 m/s; SWeff3 =   40.00 m/s.",
        "",
        "     Penetrated plume calculation for EVENT #   3",
        "     Height of plume center of mass = 1000.0 m; Sigma-z estimate =       100.0 m",
        "     Receptor height =    0.0 m",
        "     New effective parameters are averaged between  785.0 and 1000.0 meters.",
        "     Effective parameters for penetrated plume:",
        "     Ueff3 =  892.50 m/s; SVeff3 =  178.50 m/s; SWeff3 =   35.70 m/s.",
        "",
        "     Direct plume calculation for EVENT #   3",
        "     Height of plume center of mass =  300.0 m; Sigma-z estimate =        50.0 m",
        "     Receptor height =    0.0 m",
        "     New effective parameters are averaged between  192.5 and  300.0 meters.",
        "     Effective parameters for direct plume:",
        "     UeffD =  246.25 m/s; SVeffD =   49.25 m/s; SWeffD =    9.85 m/s.",
    };
    const std::vector<std::string> lines = debug_lines();
    ASSERT_EQ(lines.size(), stable.size() + want.size());
    // The debug file keeps growing across both calls, so the ten lines of the stable hour are
    // skipped.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end()), want);
}

}  // namespace

namespace {

TEST(PlumeKindTest, TypesByTheirDispersionRoutines)
{
    using plumex::PlumeKind;
    // VOLUMEX shows that the whole name has to match, not just its beginning; an unknown type
    // falls into the same class as BUOYLINE.
    struct Case { const char* type; PlumeKind kind; } cases[] = {
        {"POINT   ", PlumeKind::point},   {"POINTCAP", PlumeKind::point},
        {"POINTHOR", PlumeKind::point},   {"VOLUME  ", PlumeKind::volume},
        {"AREA    ", PlumeKind::area},    {"AREAPOLY", PlumeKind::area},
        {"AREACIRC", PlumeKind::area},    {"LINE    ", PlumeKind::area},
        {"OPENPIT ", PlumeKind::area},    {"BUOYLINE", PlumeKind::other},
        {"VOLUMEX ", PlumeKind::other},
    };
    for (const Case& c : cases) EXPECT_EQ(plumex::plume_kind(plumex::source_kind(c.type)), c.kind) << c.type;
}

}  // namespace
