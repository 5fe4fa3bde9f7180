/*
 * Checks the temperature side of an hour, from observed temperatures to the density profile.
 * comptg turns pairs of temperatures into potential temperature gradients, and tginit derives the
 * temperature scale and the surface and upper gradients from them or from the friction velocity.
 * grdptg then fills the gradient grid, grdpt integrates it to potential temperature, and grdden
 * gives the density. The steps hand their results on through s->met, so a test either runs them in
 * this order or sets the earlier results by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "met_fixture.hpp"
#include "plumex/met/tempgrid.hpp"

namespace {

using plumex_test::MetHourTest;

class TempGridTest : public MetHourTest {
protected:
    // Profile temperatures (K; 0 for missing) at the heights.
    void temperatures(const std::vector<std::pair<double, double>>& levels)
    {
        int n = 0;
        for (const auto& [ht, ta] : levels) {
            level(++n, ht);
            // A 0 in the list becomes -999, the mark of a missing temperature. Levels left from a
            // longer list are not cleared here, so a test that calls this again clears the profile
            // first.
            at(s->met.PFLTA, n) = ta > 0.0 ? ta : -999.0;
        }
    }
};

TEST_F(TempGridTest, ObservedGradientsJoinConsecutiveValidTemperatures)
{
    plumex::Met& m = s->met;
    struct Case {
        const char* name;
        bool stable;
        std::vector<std::pair<double, double>> levels;
        int ntglvl;
        double tg, tgz;
    };
    // The gradient is the temperature difference over the height difference plus 0.00977, placed
    // at the middle height: (289 - 290) / 90 + 0.00977 = -0.00134 at 55 m. A stable hour raises it
    // to at least 0.002. When no gradient can be formed the count is still 1, with -99 in both
    // fields.
    const Case cases[] = {
        {"missing middle level, stable: raised", true, {{10, 290}, {50, 0}, {100, 289}}, 1, 0.002, 55},
        {"missing middle level, convective: kept", false, {{10, 290}, {50, 0}, {100, 289}}, 1,
         -0.0013411111111111124, 55},
        {"missing lowest level", false, {{10, 0}, {20, 290}, {40, 289}}, 1, -0.04023, 30},
        {"one temperature level", true, {{10, 290}}, 1, -99, -99},
        {"two levels at one height form no gradient", false, {{10, 290}, {10, 291}}, 1, -99, -99},
        {"a level at the lower one's height is passed over", false,
         {{10, 290}, {10, 291}, {100, 289}}, 1, -0.0013411111111111124, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_profile();
        m.STABLE = c.stable;
        m.UNSTAB = !c.stable;
        temperatures(c.levels);
        plumex::comptg(*s);
        EXPECT_EQ(m.NTGLVL, c.ntglvl);
        EXPECT_NEAR(m.PFLTG[0], c.tg, 1e-15);
        EXPECT_EQ(m.PFLTGZ[0], c.tgz);
        EXPECT_EQ(s->rs.PATH, "MX");
    }
    clear_profile();
    temperatures({{10, 290}, {20, 291}, {40, 0}, {60, 292}});
    m.STABLE = false;
    plumex::comptg(*s);
    // Four levels with one missing give two gradients; the second bridges the gap from 20 to 60 m,
    // 1 K over 40 m, and sits at 40 m.
    ASSERT_EQ(m.NTGLVL, 2);
    EXPECT_NEAR(m.PFLTG[0], 0.1 + 0.00977, 1e-15);
    EXPECT_EQ(m.PFLTGZ[0], 15.0);
    EXPECT_NEAR(m.PFLTG[1], 0.025 + 0.00977, 1e-15);
    EXPECT_EQ(m.PFLTGZ[1], 40.0);
}

TEST_F(TempGridTest, StableTemperatureScales)
{
    plumex::Met& m = s->met;
    struct Case {
        const char* name;
        bool adjustar, bulkrn;
        double tgz, tg;  // the first observed gradient (tgz -99: none)
        int ncloud;
        double thstar, tg4pfl, tg4xtr;
    };
    // u* 0.2, L 50, TA 280; UREFHT 10, z0 0.1 for the bulk formula.
    const Case cases[] = {
        {"no observed gradient", false, false, -99, -99, 0, 0.05710696133858719,
         0.08566044200788078, 0.015704414368111475},
        {"observed gradient at 55 m", false, false, 55, 0.02, 0, 0.06769230769230769,
         0.10153846153846152, 0.018615384615384614},
        {"observed gradient above 100 m", false, false, 150, 0.02, 0, 0.05710696133858719,
         0.08566044200788078, 0.015704414368111475},
        {"ADJ_U* without a gradient", true, false, -99, -99, 0, 0.08, 0.09279999999999998,
         0.020280000000000003},
        {"ADJ_U* with the bulk formula", true, true, -99, -99, 5, 0.05360955221877976,
         0.06218708057378451, NAN},
        {"bulk formula, nearest cloud class", true, true, -99, -99, 7, 0.0494229782791178, NAN,
         NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.USTAR = 0.2;
        m.OBULEN = 50.0;
        m.TA = 280.0;
        m.L_ADJUSTAR = c.adjustar;
        m.L_BULKRN = c.bulkrn;
        m.NCLOUD = c.ncloud;
        m.NTGLVL = 1;
        m.PFLTGZ[0] = c.tgz;
        m.PFLTG[0] = c.tg;
        plumex::tginit(*s);
        EXPECT_NEAR(m.THSTAR, c.thstar, 1e-14);
        if (!std::isnan(c.tg4pfl)) {
            EXPECT_NEAR(m.TG4PFL, c.tg4pfl, 1e-14);
        }
        if (!std::isnan(c.tg4xtr)) {
            EXPECT_NEAR(m.TG4XTR, c.tg4xtr, 1e-14);
        }
    }
    EXPECT_TRUE(message_keys().empty());
}

// A wind height at or below five roughness lengths leaves the bulk formula
// without a value: theta* is that of the other files, never not a number.
TEST_F(TempGridTest, BulkFormulaWithoutAValue)
{
    plumex::Met& m = s->met;
    m.L_ADJUSTAR = true;
    m.L_BULKRN = true;
    // Five roughness lengths are 0.5 m, so 0.4 m is below the limit of the bulk formula.
    m.UREFHT = 0.4;
    m.SFCZ0 = 0.1;
    m.NTGLVL = 1;
    plumex::tginit(*s);
    EXPECT_EQ(m.THSTAR, 0.08);
    EXPECT_TRUE(std::isfinite(m.TG4PFL) && std::isfinite(m.TG4XTR));
}

TEST_F(TempGridTest, OutOfRangeSurfaceGradientIsReported)
{
    plumex::Met& m = s->met;
    m.NTGLVL = 1;
    m.USTAR = 0.3;
    m.TA = 300.0;
    m.OBULEN = 10.0;
    plumex::tginit(*s);
    // Theta* is 0.68834 here, and 0.68834 / 0.8 * (1 + 5 * 2 / 10) = 1.72086. The value is
    // reported but not cut back.
    EXPECT_NEAR(m.TG4PFL, 1.7208570939083185, 1e-12);
    m.OBULEN = 1.0;
    plumex::tginit(*s);
    EXPECT_NEAR(m.TG4PFL, 94.64714016495753, 1e-10);
    // The number has a field of five characters: 1.721 fits, while 94.647 needs six and appears as
    // asterisks.
    EXPECT_EQ(message_keys(), (std::vector<std::string>{"W479|TGINIT|TG4PFL=1.721",
                                                         "W479|TGINIT|TG4PFL=*****"}));
    EXPECT_EQ(message_records()[0].path, "MX");
}

TEST_F(TempGridTest, ConvectiveScales)
{
    plumex::Met& m = s->met;
    convective_hour();
    m.TG4XTR = 0.123;
    plumex::tginit(*s);
    // In a convective hour theta* is only the mark -9 and the surface gradient is 0; the upper
    // gradient keeps whatever it held before the call.
    EXPECT_EQ(m.THSTAR, -9.0);
    EXPECT_EQ(m.TG4PFL, 0.0);
    EXPECT_EQ(m.TG4XTR, 0.123);
}

TEST_F(TempGridTest, ConvectiveGradientIgnoresObservations)
{
    plumex::Met& m = s->met;
    convective_hour();
    m.NTGLVL = 1;
    m.PFLTGZ[0] = 55.0;
    m.PFLTG[0] = 0.05;
    for (const double vptgzi : {0.01, 0.001}) {
        m.VPTGZI = vptgzi;
        plumex::grdptg(*s);
        for (std::size_t i = 0; i < m.GRIDTG.size(); ++i) {
            const double z = m.GRIDHT[i];
            // Zero up to the mixing height, then the gradient above it for 500 m, then 0.005. The
            // second VPTGZI, 0.001, lies under the floor and comes out as 0.002.
            const double expect = z <= 1000.0 ? 0.0 : z <= 1500.0 ? std::max(vptgzi, 0.002) : 0.005;
            EXPECT_EQ(m.GRIDTG[i], expect) << z << " VPTGZI " << vptgzi;
        }
    }
}

TEST_F(TempGridTest, AtTwoMetresTheReferenceAndTheDownwardRuleDiffer)
{
    plumex::Met& m = s->met;
    m.OBULEN = 50.0;
    m.THSTAR = 0.05;
    m.TG4PFL = 0.3;
    m.TG4XTR = 0.01;
    EXPECT_EQ(plumex::refptg(*s, 2.0), 0.3);
    EXPECT_NEAR(plumex::xtrpdn(*s, 2.0), 0.075, 1e-15);  // 0.05 / 0.8 * 1.2
    // The downward rule takes the surface gradient only below 2 m, whereas the reference still
    // takes it at exactly 2 m. Moving either limit would change the value on the grid level at 2
    // m.
    EXPECT_EQ(plumex::xtrpdn(*s, 1.99), 0.3);
    EXPECT_NEAR(plumex::refptg(*s, 2.01), 0.05 / (0.4 * 2.01) * (1 + 5 * 2.01 / 50), 1e-15);
    m.L_ADJUSTAR = true;
    // ADJ_U* changes the stability function to 0.74 + 4.7 z / L, here 0.74 + 0.94.
    EXPECT_NEAR(plumex::xtrpdn(*s, 10.0), 0.05 / 4.0 * (0.74 + 0.94), 1e-15);
    // Above 100 m the scale decays over 0.44 ZI, down to the floor.
    EXPECT_NEAR(plumex::refptg(*s, 232.0), 0.01 * std::exp(-1.0), 1e-15);
    EXPECT_EQ(plumex::refptg(*s, 4000.0), 0.002);
    m.ZI = 80.0;
    // A ZI of 80 m is treated as 100 m: the decay height is then 44 m, and 144 m lies one decay
    // height above 100 m.
    EXPECT_NEAR(plumex::refptg(*s, 144.0), 0.01 * std::exp(-1.0), 1e-15);
}

TEST_F(TempGridTest, StableGradientFromObservations)
{
    plumex::Met& m = s->met;
    m.OBULEN = 50.0;
    m.NTGLVL = 2;
    m.PFLTGZ[0] = 55.0;
    m.PFLTG[0] = 0.02;
    m.PFLTGZ[1] = 150.0;
    m.PFLTG[1] = 0.01;
    // The scales must be set before the grid is filled, since the levels below the first gradient
    // and the reference both use them.
    plumex::tginit(*s);
    plumex::grdptg(*s);
    struct Case {
        double z, expect;
    };
    // At 1 m the surface gradient holds; at 30 m theta* 0.06769 gives 0.06769 / 12 * (1 + 3) =
    // 0.02256. At 200 m the 0.01 observed at 150 m has decayed by exp(-50 / 132), and at 2000 m
    // the floor 0.002 remains.
    for (const Case& c : {Case{1, 0.10153846153846152}, Case{30, 0.022564102564102562},
                          Case{100, 0.017153653806038473}, Case{200, 0.006846908347131831},
                          Case{2000, 0.002}}) {
        EXPECT_NEAR(grid_at(m.GRIDTG, c.z), c.expect, 1e-14) << c.z;
    }
    // A missing observation everywhere: the reference.
    m.PFLTG[0] = -99.0;
    m.PFLTG[1] = -99.0;
    plumex::grdptg(*s);
    for (std::size_t i = 0; i < m.GRIDTG.size(); ++i) {
        EXPECT_EQ(m.GRIDTG[i], plumex::refptg(*s, m.GRIDHT[i]));
    }
}

TEST_F(TempGridTest, PotentialTemperatureAndDensity)
{
    plumex::Met& m = s->met;
    m.GRIDTG.fill(0.01);
    m.ZBASE = 100.0;
    plumex::grdpt(*s);
    // The height in the conversion is that above the base, 100 + 2 m. From there the constant
    // gradient adds 0.01 * 498 up to 500 m.
    EXPECT_EQ(m.GRIDPT[3], 290.0 + 0.00977 * 102.0);  // TREFHT on level 4
    EXPECT_NEAR(grid_at(m.GRIDPT, 500.0), 295.97654, 1e-9);
    plumex::grdden(*s);
    EXPECT_NEAR(grid_at(m.GRIDRHO, 500.0), 1.1309224504216966, 1e-12);
    EXPECT_NEAR(m.GRIDRHO[0], 1.200001903451295, 1e-12);

    m.TREFHT = 5.0;  // between the levels at 4 and 8 m
    plumex::grdpt(*s);
    // The level at 4 m lies 1 m below the temperature height, so 0.01 is taken off.
    EXPECT_NEAR(m.GRIDPT[4], 290.0 + 0.00977 * 105.0 - 0.01, 1e-12);

    m.TREFHT = 0.0;
    m.ZBASE = 0.0;
    plumex::grdpt(*s);
    plumex::grdden(*s);
    EXPECT_EQ(m.GRIDPT[0], 290.0);
    EXPECT_DOUBLE_EQ(m.GRIDRHO[0], 1.2);
}

// A temperature height below the grid starts the integration from the
// lowest layer instead of indexing below it.
TEST_F(TempGridTest, TemperatureHeightBelowTheGrid)
{
    plumex::Met& m = s->met;
    m.GRIDTG.fill(0.01);
    m.TREFHT = -9.0;
    plumex::grdpt(*s);
    // The integration covers the 9 m from the temperature height up to the ground, adding 9 *
    // 0.01.
    EXPECT_NEAR(m.GRIDPT[0], 290.0 + 0.00977 * -9.0 + 9.0 * 0.01, 1e-12);
    EXPECT_NEAR(grid_at(m.GRIDPT, 100.0), m.GRIDPT[0] + 1.0, 1e-12);
}

}  // namespace
