// The expected values are worked from the formulas by windgrid_ref.py beside
// this file (python3 windgrid_ref.py prints them).
#include <gtest/gtest.h>

#include <cmath>

#include "met_fixture.hpp"
#include "plumex/met/windgrid.hpp"

namespace {

using plumex_test::MetHourTest;

class WindGridTest : public MetHourTest {};

TEST_F(WindGridTest, SimilaritySpeeds)
{
    EXPECT_NEAR(plumex::stblu(0.3, 50.0, 100.0, 0.1, 0.4), 6.378224872740368, 1e-12);
    // The same number returns in the refws table below as "unstable, surface layer", so between 7
    // z0 and ZI refws hands this profile on unscaled.
    EXPECT_NEAR(plumex::unstu(0.4, 50.0, -30.0, 0.1, s->cst.PI, 0.4), 4.8375832610304155, 1e-12);
}

// The reference profile in each place of the reference height: between
// 7 z0 and ZI, above ZI, at or below 7 z0.
TEST_F(WindGridTest, ReferenceSpeedByWhereTheReferenceHeightLies)
{
    plumex::Met& m = s->met;
    struct Case {
        const char* name;
        double obulen, z0, urefht, zi, z, expect;
    };
    // With z0 0.1 the layer starts at 0.7 m, and below it the speed falls in proportion to height:
    // 1.48159 * 0.5 / 0.7 = 1.05828. With z0 0.5 it starts at 3.5 m, above the 2 m reference, so
    // UREF itself is scaled: 4 * 1 / 2 = 2 at 1 m and 4 * 3.5 / 2 = 7 at 3.5 m. The 4 comes from
    // the fixture, as no row sets UREF.
    const Case cases[] = {
        {"below 7 z0: scaled to the ground", 100, 0.1, 10, 500, 0.5, 1.0582799249336976},
        {"at 7 z0", 100, 0.1, 10, 500, 0.7, 1.4815918949071765},
        {"surface layer", 100, 0.1, 10, 500, 20, 4.6885042311775225},
        {"at ZI", 100, 0.1, 10, 500, 500, 16.143426756451934},
        {"above ZI: the value at ZI", 100, 0.1, 10, 500, 800, 16.143426756451934},
        {"reference above ZI, below 7 z0: unscaled", 100, 0.1, 10, 5, 0.5, 1.4815918949071767},
        {"reference above ZI, at 7 z0", 100, 0.1, 10, 5, 0.7, 1.4815918949071767},
        {"reference above ZI, up to ZI", 100, 0.1, 10, 5, 4, 2.9100081139783813},
        {"reference above ZI, above ZI: UREF", 100, 0.1, 10, 5, 8, 4.0},
        {"reference below 7 z0: UREF scaled", 100, 0.5, 2, 500, 1, 2.0},
        {"reference below 7 z0, at 7 z0", 100, 0.5, 2, 500, 3.5, 7.0},
        {"reference below 7 z0, surface layer", 100, 0.5, 2, 500, 20, 3.4666486577277897},
        {"reference below 7 z0, above ZI", 100, 0.5, 2, 500, 800, 14.921571183002202},
        {"unstable, below 7 z0", -30, 0.1, 10, 1000, 0.5, 1.3392284910943324},
        {"unstable, surface layer", -30, 0.1, 10, 1000, 50, 4.8375832610304155},
        {"unstable, above ZI", -30, 0.1, 10, 1000, 1500, 5.762268164837713},
    };
    for (const Case& c : cases) {
        m.USTAR = c.obulen < 0 ? 0.4 : 0.3;
        m.OBULEN = c.obulen;
        m.SFCZ0 = c.z0;
        m.UREFHT = c.urefht;
        m.ZI = c.zi;
        EXPECT_NEAR(plumex::refws(*s, c.z), c.expect, 1e-12) << c.name;
    }
}

TEST_F(WindGridTest, OneObservedSpeedShapesTheWholeProfile)
{
    plumex::Met& m = s->met;
    m.ZI = 500.0;
    level(1, 20.0);
    at(m.PFLWS, 1) = 5.0;
    plumex::grdws(*s);
    EXPECT_EQ(m.GRIDWS[7], 5.0);           // level 8, 20 m
    EXPECT_EQ(m.GRIDWS[0], 0.01);          // the reference is 0 at the ground
    EXPECT_NEAR(grid_at(m.GRIDWS, 14.0), 4.489510013124082, 1e-12);
    for (std::size_t i = 0; i < m.GRIDWS.size(); ++i) {
        // The reference is flat above ZI, so one number serves all these levels: the observation
        // times the reference ratio, 5 * 16.14343 / 4.68850 = 17.21597.
        if (m.GRIDHT[i] > m.ZI) {
            EXPECT_NEAR(m.GRIDWS[i], 17.215966927257625, 1e-12);
        }
    }
    EXPECT_EQ(s->rs.PATH, "MX");
}

TEST_F(WindGridTest, SpeedBetweenObservationsAndWithoutAny)
{
    plumex::Met& m = s->met;
    m.ZI = 500.0;
    level(1, 20.0);
    level(2, 100.0);
    at(m.PFLWS, 1) = 3.0;
    at(m.PFLWS, 2) = 6.0;
    plumex::grdws(*s);
    // A straight line from 3 to 6 gives 4.125 at 50 m. The curve of the reference raises it:
    // 6.3782 there against 6.0753 on the reference's own straight line, a factor of 1.04985.
    EXPECT_NEAR(grid_at(m.GRIDWS, 50.0), 4.330644091979356, 1e-12);

    // -99 marks a missing speed. With both gone, the second call must replace the earlier values
    // with the reference shape: 6.6882 / 4.9164 is the same 1.3604 as 6.3782 / 4.6885 for 50 m
    // over 20 m.
    at(m.PFLWS, 1) = -99.0;
    at(m.PFLWS, 2) = -99.0;
    plumex::grdws(*s);
    EXPECT_NEAR(grid_at(m.GRIDWS, 50.0), 6.68818767021593, 1e-12);
    EXPECT_NEAR(grid_at(m.GRIDWS, 20.0), 4.916351620767505, 1e-12);
}

TEST_F(WindGridTest, ObservedCalmGivesTheLeastSpeed)
{
    plumex::Met& m = s->met;
    level(1, 20.0);
    // Zero counts as an observation, unlike -99, so the profile must not fall back on the
    // reference; the 0.01 floor holds at every level.
    at(m.PFLWS, 1) = 0.0;
    plumex::grdws(*s);
    for (double u : m.GRIDWS) EXPECT_EQ(u, 0.01);
}

TEST_F(WindGridTest, EveryLevelAboveALowMixingHeightTakesUref)
{
    plumex::Met& m = s->met;
    m.ZI = 5.0;
    m.UREF = 3.7;
    level(1, 20.0);
    level(2, 60.0);
    plumex::grdws(*s);
    for (std::size_t i = 0; i < m.GRIDWS.size(); ++i) {
        if (m.GRIDHT[i] > m.ZI) {
            EXPECT_EQ(m.GRIDWS[i], 3.7) << m.GRIDHT[i];
        }
    }
}

TEST_F(WindGridTest, DirectionsAcrossTheShorterArcAndWrapped)
{
    plumex::Met& m = s->met;
    struct Case {
        const char* name;
        double below, above, z, expect;
    };
    // Observations at 30 and 50 m, the level between.
    const Case cases[] = {
        {"350 below, 10 above: through north", 350, 10, 40, 360},
        {"10 below, 350 above", 10, 350, 40, 360},
        {"100 below, 300 above: the shorter way", 100, 300, 40, 20},
        {"200 below, 220 above", 200, 220, 40, 210},
    };
    // A difference above 180 degrees is taken the other way round: 300 against 100 is read as -60,
    // and the midpoint is 20, not 200. For 350 and 10 the midpoint is north, which must come out
    // as 360, not 0.
    for (const Case& c : cases) {
        level(1, 30.0);
        level(2, 50.0);
        at(m.PFLWD, 1) = c.below;
        at(m.PFLWD, 2) = c.above;
        plumex::grdwd(*s);
        EXPECT_NEAR(grid_at(m.GRIDWD, c.z), c.expect, 1e-9) << c.name;
    }
    // A quarter of the way from 340 at 30 m to 30 at 70 m.
    level(2, 70.0);
    at(m.PFLWD, 1) = 340.0;
    at(m.PFLWD, 2) = 30.0;
    plumex::grdwd(*s);
    // 30 is read as 390, so the arc is 50 degrees: 340 + 50 / 4 = 352.5.
    EXPECT_NEAR(grid_at(m.GRIDWD, 40.0), 352.5, 1e-9);
}

TEST_F(WindGridTest, DirectionMatchExtrapolationAndReference)
{
    plumex::Met& m = s->met;
    level(1, 30.0);
    level(2, 50.0);
    at(m.PFLWD, 1) = 0.0;
    at(m.PFLWD, 2) = 800.0;
    plumex::grdwd(*s);
    EXPECT_EQ(grid_at(m.GRIDWD, 30.0), 360.0);
    EXPECT_EQ(at(m.PFLWD, 1), 360.0);  // written back
    EXPECT_EQ(grid_at(m.GRIDWD, 8.0), 360.0);
    // 800 degrees, valid on the profile file, comes out in (0, 360].
    EXPECT_EQ(grid_at(m.GRIDWD, 50.0), 80.0);
    EXPECT_EQ(at(m.PFLWD, 2), 80.0);
    EXPECT_EQ(grid_at(m.GRIDWD, 3000.0), 80.0);

    // -999 is the missing mark for directions. With no observation left, all levels take one
    // direction, which this test leaves to the fixture's hour.
    at(m.PFLWD, 1) = -999.0;
    at(m.PFLWD, 2) = -999.0;
    plumex::grdwd(*s);
    for (double wd : m.GRIDWD) EXPECT_EQ(wd, 270.0);
}

TEST_F(WindGridTest, WrapsIntoTheHalfOpenCircle)
{
    // Whole turns end at 360 and never at 0, from either side. 900 needs two turns taken off, so a
    // single subtraction would not do.
    const struct {
        double in, out;
    } cases[] = {{360, 360}, {0, 360}, {-10, 350}, {-360, 360}, {361, 1}, {720, 360},
                 {900, 180}, {0.5, 0.5}};
    for (const auto& c : cases) EXPECT_EQ(plumex::wrap_direction(c.in), c.out) << c.in;
}

}  // namespace
