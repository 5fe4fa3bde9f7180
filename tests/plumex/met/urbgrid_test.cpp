// The expected values are worked from the formulas by urbgrid_ref.py beside
// this file (python3 urbgrid_ref.py prints them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "met_fixture.hpp"
#include "plumex/met/urbgrid.hpp"

namespace {

using plumex_test::MetHourTest;

// Two areas share one rural hour but differ in population by a factor of ten, which gives them
// different mixing heights. urbcalc derives the scales of each area, and grdurban then builds the
// urban profiles from those scales and the rural grids. Tests of the profiles alone set the scales
// by hand.
class UrbanGridTest : public MetHourTest {
protected:
    void SetUp() override
    {
        MetHourTest::SetUp();
        urban_areas(2);
        plumex::Urban& u = s->urb;
        u.URBPOP(1) = 2.0e6;
        u.URBPOP(2) = 2.0e5;
        u.URBZ0(1) = 1.0;
        u.URBZ0(2) = 1.0;
    }

    void expect_area(int iurb, double ziurb, double wstr, double ustr, double obulen)
    {
        const plumex::Urban& u = s->urb;
        SCOPED_TRACE("area " + std::to_string(iurb));
        EXPECT_NEAR(u.ZIURB(iurb), ziurb, 1e-10);
        EXPECT_NEAR(u.URBWSTR(iurb), wstr, 1e-12);
        EXPECT_NEAR(u.URBUSTR(iurb), ustr, 1e-12);
        EXPECT_NEAR(u.URBOBULEN(iurb), obulen, 1e-10);
    }

    template <class F>
    void each_level(int iurb, F f)
    {
        plumex::Urban& u = s->urb;
        // Levels and areas count from 1, while the height array counts from 0. The callback gets
        // height, sigma-v, sigma-w, gradient and potential temperature in that order.
        for (int k = 1; k <= plumex::MXGLVL; ++k) {
            f(s->met.GRIDHT[static_cast<std::size_t>(k - 1)], u.GRDSVU(k, iurb),
              u.GRDSWU(k, iurb), u.GRDTGU(k, iurb), u.GRDPTU(k, iurb));
        }
    }
};

TEST_F(UrbanGridTest, MixingHeightAndScalesFromPopulation)
{
    plumex::urbcalc(*s);
    // dT 12 K and 9.237 K enter through the heat flux.
    expect_area(1, 400.0, 1.1346491043476905, 0.3, -18.483279897533794);
    // The mixing height goes with the fourth root of the population: 400 * 0.1^0.25 = 224.94 m.
    expect_area(2, 224.93653007613963, 0.8583080916802064, 0.3, -24.012321176439205);
    EXPECT_EQ(s->met.RURUSTR, 0.3);
    EXPECT_EQ(s->met.RUROBULEN, 100.0);
}

TEST_F(UrbanGridTest, UrbanRoughnessAtLeastRuralAndUrbanFrictionVelocityAboveRural)
{
    s->urb.URBZ0(1) = 0.5;
    s->met.SFCZ0 = 1.2;
    plumex::urbcalc(*s);
    // The urban roughness 0.5 is raised to the rural 1.2, and the friction velocity comes out
    // above the rural 0.3. Mixing height and convective velocity equal those of the test above, as
    // roughness does not enter them.
    expect_area(1, 400.0, 1.1346491043476905, 0.30784112159713617, -19.97078674241915);
}

TEST_F(UrbanGridTest, MorningTransition)
{
    convective_hour();
    plumex::Met& m = s->met;
    plumex::Urban& u = s->urb;
    s->opt.L_URBANTRANSITION = true;
    m.ZICONV = 300.0;
    m.USTAR = 0.3;
    m.ZIMECH = 300.0;
    plumex::urbcalc(*s);
    EXPECT_TRUE(u.L_MORNINGTRANS(1));   // 300 m under 400 m
    EXPECT_FALSE(u.L_MORNINGTRANS(2));  // 300 m above 224.9 m
    expect_area(1, 400.0, 1.1346491043476905, 0.3, -18.483279897533794);
    EXPECT_EQ(u.URBWSTR(2), 0.0);  // not computed
    // Only an area in transition gets urban profiles; the other is filled with -99 at every level.
    plumex::grdurban(*s);
    each_level(2, [](double z, double sv, double sw, double tg, double pt) {
        EXPECT_TRUE(sv == -99.0 && sw == -99.0 && tg == -99.0 && pt == -99.0) << z;
    });
    each_level(1, [](double z, double sv, double, double, double) { EXPECT_GT(sv, 0.0) << z; });

    m.ZICONV = 500.0;
    plumex::urbcalc(*s);
    EXPECT_FALSE(u.L_MORNINGTRANS(1));
    // Area 1 still holds the profiles of the previous call, so this also shows that leaving the
    // transition overwrites them with -99.
    plumex::grdurban(*s);
    each_level(1, [](double z, double sv, double, double, double) { EXPECT_EQ(sv, -99.0) << z; });

    // Without the transition treatment the area keeps its mixing height
    // and its transition flag.
    s->opt.L_URBANTRANSITION = false;
    // A height that the population formula would not give, together with a raised flag, makes any
    // change by urbcalc visible.
    u.ZIURB(1) = 123.0;
    u.L_MORNINGTRANS(1) = true;
    m.ZICONV = 300.0;
    plumex::urbcalc(*s);
    EXPECT_EQ(u.ZIURB(1), 123.0);
    EXPECT_TRUE(u.L_MORNINGTRANS(1));
}

TEST_F(UrbanGridTest, UrbanProfiles)
{
    plumex::Met& m = s->met;
    plumex::Urban& u = s->urb;
    // The scales are set directly, without urbcalc, so the expected values depend on round numbers
    // only.
    u.URBWSTR(1) = 2.0;
    u.ZIURB(1) = 400.0;
    // Rural sigma-v of 0 leaves the urban part alone in the result; the combination of the two is
    // checked at the end.
    m.GRIDSV.fill(0.0);
    m.GRIDSW.fill(0.2);
    m.GRIDTG.fill(0.01);
    m.GRIDPT.fill(300.0);
    plumex::grdurban(*s);
    // The rural grids are kept in their own copies.
    EXPECT_EQ(m.GRDSVR, m.GRIDSV);
    EXPECT_EQ(m.GRDSWR, m.GRIDSW);
    EXPECT_EQ(m.GRDTGR, m.GRIDTG);
    EXPECT_EQ(m.GRDPTR, m.GRIDPT);
    const double theta_r = 290.0 + 0.00977 * 2.0;
    struct Case {
        double z, sv, sw, tg, pt;
    };
    // Sigma-v squared falls from 1.4 at 400 m to 0.25 at 480 m, so at 450 m it is 1.4 - 1.15 * 50
    // / 80 = 0.68125. The gradient is 1e-5 up to the urban mixing height and the rural one above.
    // Potential temperature uses the mean gradient of a layer: 50 * (0.00001 + 0.01) / 2 = 0.25025
    // between 400 and 450 m.
    const Case cases[] = {
        {20, 1.1832159566199232, 0.9532122729541255, 1e-5, theta_r + 1e-5 * 18},
        {400, 1.1832159566199232, std::sqrt(1.4 + 0.04), 1e-5, theta_r + 1e-5 * 398},
        {450, 0.8253787009609589, 0.8374444302981664, 0.01, theta_r + 1e-5 * 398 + 0.25025},
        {500, 0.5, NAN, 0.01, NAN},
        {2000, 0.5, std::hypot(7.269930097319187e-06, 0.2), 0.01, NAN},
    };
    for (const Case& c : cases) {
        // The position found counts from 0 and the level from 1. A height must equal a grid height
        // exactly, or the search ends one past the last level.
        const int k = 1 + static_cast<int>(std::find(m.GRIDHT.begin(), m.GRIDHT.end(), c.z) -
                                           m.GRIDHT.begin());
        SCOPED_TRACE("z = " + std::to_string(c.z));
        EXPECT_NEAR(u.GRDSVU(k, 1), c.sv, 1e-12);
        if (!std::isnan(c.sw)) {
            EXPECT_NEAR(u.GRDSWU(k, 1), c.sw, 1e-12);
        }
        EXPECT_EQ(u.GRDTGU(k, 1), c.tg);
        if (!std::isnan(c.pt)) {
            EXPECT_NEAR(u.GRDPTU(k, 1), c.pt, 1e-9);
        }
    }
    EXPECT_EQ(u.GRDPTU(4, 1), theta_r);
    // From ZIURB 250 m to 1.2 ZIURB, both grid heights, sigma-v falls
    // from sqrt(1.4) to 0.5.
    u.ZIURB(1) = 250.0;
    plumex::grdurban(*s);
    EXPECT_NEAR(u.GRDSVU(22, 1), 1.1832159566199232, 1e-12);
    EXPECT_NEAR(u.GRDSVU(23, 1), 0.5, 1e-12);
    // With rural sigma-v the two combine.
    u.ZIURB(1) = 400.0;
    m.GRIDSV.fill(0.3);
    plumex::grdurban(*s);
    // The variances add: sqrt(0.68125 + 0.09) = 0.87821.
    EXPECT_NEAR(u.GRDSVU(26, 1), 0.8782084035125148, 1e-12);  // 450 m
}

TEST_F(UrbanGridTest, NoFrictionVelocityLeavesNoValueThatIsNotANumber)
{
    plumex::Met& m = s->met;
    m.USTAR = 0.0;
    m.GRIDSV.fill(0.2);
    m.GRIDSW.fill(1.0e-4);
    m.GRIDTG.fill(0.02);
    m.GRIDPT.fill(290.0);
    plumex::urbcalc(*s);
    plumex::grdurban(*s);
    for (int iurb = 1; iurb <= 2; ++iurb) {
        // With no friction velocity the convective velocity is 0 as well, and the Obukhov length
        // takes the fixed value -1e10 instead of a quotient of zeros, which keeps the profiles
        // finite.
        expect_area(iurb, iurb == 1 ? 400.0 : 224.93653007613963, 0.0, 0.0, -1.0e10);
        each_level(iurb, [](double z, double sv, double sw, double tg, double pt) {
            EXPECT_TRUE(std::isfinite(sv) && std::isfinite(sw) && std::isfinite(tg) &&
                        std::isfinite(pt))
                << z;
        });
    }
}

}  // namespace
