#include <gtest/gtest.h>

#include <cmath>

#include "../physics_fixture.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/terrain.hpp"

namespace {

using plumex_test::PhysicsTest;

TEST(ErfxTest, PolynomialAndItsEnds)
{
    struct Case { double x, erf; } cases[] = {
        {0.5, 0.5204997}, {-1.0, -0.8427010}, {4.0, 0.99999998}, {-4.0, -0.99999998},
        {4.0000001, 1.0}, {-4.0000001, -1.0}, {1e-11, 0.0}, {100.0, 1.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(plumex::erfx(c.x), c.erf, 5e-8) << c.x;
    EXPECT_LT(plumex::erfx(4.0), 1.0);       // from the polynomial
    EXPECT_EQ(plumex::erfx(4.0000001), 1.0);  // exactly
}

class CritdsTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        stable_hour(400.0);
        s->opt.ELEV = true;
        grid(s->met.GRIDWS, [](double) { return 2.0; });
        grid(s->met.GRIDTG, [](double) { return 0.02; });
        grid(s->met.GRIDPT, [](double z) { return 290.0 + 0.02 * z; });
        w.ZS = 100.0;
        w.ZHILL = 250.0;  // 150 m above the source base
        w.ZELEV = 120.0;  // 20 m
    }
};

TEST_F(CritdsTest, DividingStreamlineFromTheProfiles)
{
    // The top height is the hill (150 m, below 20 + 200); the crossing lies
    // between levels 13 and 14 (70 and 80 m).
    plumex::critds(*s, w, 200.0);
    EXPECT_NEAR(w.HCRIT, 72.8316, 1e-4);
    // A lower plume: the top height is 20 + 100 = 120 m.
    plumex::critds(*s, w, 100.0);
    EXPECT_GT(w.HCRIT, 0.0);
    EXPECT_LT(w.HCRIT, 72.8316);
}

TEST_F(CritdsTest, CrossingBetweenTheLastLevelAndTheTopHeight)
{
    // A light wind: only the part between 140 m and the top at 145 m can
    // be crossed; its upper end is the top height with the interpolated
    // speed.
    grid(s->met.GRIDWS, [](double) { return 0.1; });
    w.ZHILL = 245.0;
    plumex::critds(*s, w, 200.0);
    EXPECT_NEAR(w.HCRIT, 141.135813, 1e-6);
}

TEST_F(CritdsTest, NoDividingStreamline)
{
    struct Case {
        const char* what;
        bool stable, elev, flatsrc;
        double zhill, ws;
    } cases[] = {
        {"convective hour", false, true, false, 250.0, 2.0},
        {"flat terrain", true, false, false, 250.0, 2.0},
        {"hill not above the base", true, true, false, 100.0, 2.0},
        {"enough energy at the ground", true, true, false, 250.0, 5.0},
        {"flat source", true, true, true, 250.0, 2.0},
    };
    for (const Case& c : cases) {
        if (c.stable) stable_hour(400.0); else convective_hour(400.0);
        s->opt.ELEV = c.elev;
        s->src.L_FLATSRC(1) = c.flatsrc;
        w.ZHILL = c.zhill;
        grid(s->met.GRIDWS, [&](double) { return c.ws; });
        w.HCRIT = -1.0;
        plumex::critds(*s, w, 200.0);
        EXPECT_EQ(w.HCRIT, 0.0) << c.what;
    }
    // A flat source gets 0 whatever the grids hold (not a number here).
    s->src.L_FLATSRC(1) = true;
    stable_hour(400.0);
    s->opt.ELEV = true;
    grid(s->met.GRIDWS, [](double) { return std::nan(""); });
    plumex::critds(*s, w, 200.0);
    EXPECT_EQ(w.HCRIT, 0.0);
}

TEST_F(CritdsTest, WithoutShearOrBuoyancyDifferenceTheLinearRoot)
{
    // Wind 0.5 z and a constant squared buoyancy frequency 0.25 = shear^2:
    // the quadratic term vanishes; its formula would give 0/0.
    grid(s->met.GRIDWS, [](double z) { return 0.5 * z; });
    grid(s->met.GRIDTG, [](double) { return 0.25; });
    grid(s->met.GRIDPT, [](double) { return 9.80616; });
    plumex::critds(*s, w, 200.0);
    EXPECT_DOUBLE_EQ(w.HCRIT, 75.0);
}

TEST_F(CritdsTest, PlumeFractionBelowTheDividingStreamline)
{
    plumex::critds(*s, w, 200.0);
    w.HSBL = 1000.0;
    w.SZ = 30.0;
    struct Case { double hcrit, he, phee; } cases[] = {
        {w.HCRIT, 60.0, 0.665568},
        {w.HCRIT, 200.0, 1.13160e-5},
        {2000.0, 60.0, 1.0},  // cut to the lid: the whole plume
    };
    for (const Case& c : cases) {
        w.HCRIT = c.hcrit;
        plumex::pfract(*s, w, c.he);
        EXPECT_NEAR(w.PHEE, c.phee, c.phee * 1e-5) << c.he;
    }
    // No dividing streamline, or not a stable hour: nothing below it.
    w.HCRIT = 0.0;
    plumex::pfract(*s, w, 60.0);
    EXPECT_EQ(w.PHEE, 0.0);
    w.HCRIT = 72.0;
    convective_hour(400.0);
    plumex::pfract(*s, w, 60.0);
    EXPECT_EQ(w.PHEE, 0.0);
    EXPECT_TRUE(w.sink.empty());
}

// The chain of a stable point-source plume at 1000 m: release-height
// values, height, plume-layer values with the spread of pdis, lid,
// dividing streamline and the share of the plume below it.
TEST_F(CritdsTest, StablePlumeFromTheReleaseHeightToThePlumeFraction)
{
    s->met.ZIMECH = 400.0;
    s->met.USTAR = 0.2;
    s->met.OBULEN = 60.0;
    grid(s->met.GRIDSV, [](double) { return 0.3; });
    grid(s->met.GRIDSW, [](double) { return 0.15; });
    grid(s->met.GRIDWD, [](double) { return 270.0; });
    w.HS = w.HSP = 50.0;
    w.DHP = 30.0;
    s->src.NDXSTK(1) = plumex::locate(s->met.GRIDHT, 1, 87, w.HS);
    const double x = 1000.0;
    plumex::metini(*s, w);
    plumex::heff(*s, w, x);
    plumex::iblval(*s, w, x);
    plumex::refl_ht(*s, w, w.HE, x, w.SZB, 0.0, w.HSBL);
    plumex::critds(*s, w, w.HE);
    plumex::pfract(*s, w, w.HE);
    EXPECT_DOUBLE_EQ(w.HE, 80.0);
    EXPECT_NEAR(w.SZ, 31.472200, 1e-6);
    EXPECT_DOUBLE_EQ(w.HSBL, 400.0);
    EXPECT_NEAR(w.HCRIT, 22.964549, 1e-6);  // top height 20 + 80 m
    EXPECT_NEAR(w.PHEE, 0.0344393, 1e-7);
}

TEST_F(PhysicsTest, FractionAboveOneIsCutWithAWarningButInTheReplay)
{
    s->met.KURDAT = 23070413;
    struct Case { bool replay; double phee, cut; bool warned; } cases[] = {
        {false, 1.02, 1.0, true}, {true, 1.02, 1.0, false}, {false, 1.01, 1.01, false},
    };
    for (const Case& c : cases) {
        s->out.L_SKIPMESSAGES = c.replay;
        w.sink.clear();
        w.PHEE = c.phee;
        plumex::limit_phee(*s, w);
        EXPECT_EQ(w.PHEE, c.cut);
        ASSERT_EQ(w.sink.entries().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            const auto& e = w.sink.entries()[0];
            EXPECT_EQ(e.path.view(), "CN");
            EXPECT_EQ(e.modnam.trimmed(), "PFRACT");
            EXPECT_EQ(e.type, 'W');
            EXPECT_EQ(e.code.view(), "405");
            EXPECT_EQ(e.detail.trimmed(), "23070413");
        }
    }
    // Flushed, the warning carries the table's text and the date.
    s->out.L_SKIPMESSAGES = false;
    s->met.KURDAT = 1010101;
    w.PHEE = 2.0;
    plumex::limit_phee(*s, w);
    plumex::flush(*s, w.sink);
    const std::vector<std::string> m = messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("Value of PHEE Exceeds 1.0 on KURDAT ="), std::string::npos);
    EXPECT_NE(m[0].find("01010101"), std::string::npos);
    EXPECT_EQ(m[0].substr(0, 7), "CN W405");
}

}  // namespace
