/*
 * Checks the lateral and vertical plume spreads for stable and convective hours. A test fills the
 * meteorology in s and the plume values in w, calls a routine and reads the results back from w.
 * sigy and sigz give the ambient spreads; the wrappers pdis, vdis, adisy and adisz add buoyancy or
 * initial-size parts and combine them as root-sum-squares. Results stay in w between calls, so
 * several tests plant -1 first to tell a written zero from an untouched value. The last test
 * follows the spread on into iblval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../physics_fixture.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/sigmas.hpp"

namespace {

using plumex_test::PhysicsTest;

// Every result of the dispersion routines, for the tests that check which
// of them a call changes.
std::vector<double*> all_results(plumex::Work& w)
{
    // Pointers, not copies, so a test can plant a value through the list and read it back after
    // the call. They stay valid while w lives. A result left out here escapes the untouched-value
    // checks.
    return {&w.SYAMB, &w.SZAMB, &w.SZAS, &w.SZAD1, &w.SZAD2, &w.SZAN1, &w.SZAN2, &w.SYA3,
            &w.SZA3,  &w.SYAN,  &w.SZSURF, &w.SYB, &w.SZB,  &w.SZBD,  &w.SZBN,  &w.SYB3,
            &w.SZB3,  &w.VSIGY, &w.VSIGZ, &w.VSYN, &w.VSY3, &w.VSZD1, &w.VSZD2, &w.VSZN1,
            &w.VSZN2, &w.VSZ3,  &w.SY,    &w.SZ,   &w.SYN,  &w.SY3,   &w.SZ3,   &w.SZD1,
            &w.SZD2,  &w.SZN1,  &w.SZN2};
}

// A stable hour with the mixing height and ZIMECH both at 250 m. At x = 800 the travel time is 800
// / 3 = 266.7 s, so the spreads before any reduction are 0.3 * 266.7 = 80 m sideways and 0.15 *
// 266.7 = 40 m upwards.
class StableSigmaTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        stable_hour(250.0);
        s->met.ZIMECH = 250.0;
        s->met.USTAR = 0.2;
        s->met.OBULEN = 60.0;
        grid(s->met.GRIDPT, [](double) { return 288.0; });
        w.UEFF = 3.0;
        w.SVEFF = 0.3;
        w.SWEFF = 0.15;
        w.TGEFF = 0.01;
        w.HE = 80.0;
        w.HS = 50.0;
        w.DHP = 30.0;
    }
};

TEST_F(StableSigmaTest, PointSourceSpreads)
{
    for (double* p : all_results(w)) *p = -1.0;
    plumex::pdis(*s, w, 800.0);
    // 80 / (1 + 78 * 0.46 / 80 * 0.32)^0.3, where 0.32 is 80 m over the 250 m mixing height.
    EXPECT_NEAR(w.SYAMB, 76.8452, 1e-4);
    // 40 / sqrt(1 + 40 * (1 / (0.72 * 80) + N / (0.54 * 0.15))), with the buoyancy frequency N =
    // sqrt(9.80616 * 0.01 / 288) = 0.01845.
    EXPECT_NEAR(w.SZAMB, 12.1678, 1e-4);
    EXPECT_NEAR(w.SZSURF, 19.5370, 1e-4);
    // Blended by height: HE / 250 = 0.32 of the ambient 12.1678 plus 0.68 of the surface 19.5370.
    EXPECT_NEAR(w.SZAS, 17.1789, 1e-4);
    // 0.4 * DHP / sqrt(2) with DHP = 30, the same in both directions.
    EXPECT_NEAR(w.SYB, 8.48528, 1e-5);
    EXPECT_NEAR(w.SZB, 8.48528, 1e-5);
    // hypot(76.8452, 8.48528), and below hypot(17.1789, 8.48528): the vertical total starts from
    // the blended SZAS, not from SZAMB.
    EXPECT_NEAR(w.SY, 77.3123, 1e-4);
    EXPECT_NEAR(w.SZ, 19.1602, 1e-4);
    for (double v : {w.SYN, w.SZD1, w.SZD2, w.SZN1, w.SZN2, w.SY3, w.SZ3, w.SZBD, w.SZBN,
                     w.SYB3, w.SZB3, w.VSIGY, w.VSIGZ, w.VSZ3})
        EXPECT_EQ(v, 0.0);
    // Convective results are left alone.
    for (double v : {w.SYAN, w.SYA3, w.SZAD1, w.SZA3}) EXPECT_EQ(v, -1.0);
}

TEST_F(StableSigmaTest, VerticalSpreadVariants)
{
    // The first three cases drop the stratification term, leaving 40 / sqrt(1 + 40 / (0.72 * 80))
    // = 30.7289. In the last the height is held at 1e-4 m, so a height of 0 cannot divide by zero:
    // 40 / sqrt(1 + 40 / (0.72 * 1e-4)) = 0.05367.
    struct Case {
        const char* what;
        bool urban;
        double he, hs, tgeff, szamb;
    } cases[] = {
        {"urban stable layer", true, 80.0, 50.0, 0.01, 30.7289},
        {"no stratification", false, 80.0, 50.0, 0.0, 30.7289},
        {"negative gradient", false, 80.0, 50.0, -0.01, 30.7289},
        {"heights below 1e-4 m", false, 0.0, 0.0, 0.01, 0.0536651},
    };
    for (const Case& c : cases) {
        s->met.URBSTAB = c.urban;
        w.HE = c.he;
        w.HS = c.hs;
        w.TGEFF = c.tgeff;
        plumex::sigz(*s, w, 800.0);
        EXPECT_NEAR(w.SZAMB, c.szamb, 1e-4) << c.what;
    }
}

TEST_F(StableSigmaTest, PlumeAtOrAboveTheMixingHeightIsNotBlended)
{
    // Exactly the mixing height, the boundary case: the surface spread is not even computed, so
    // the planted -1 survives.
    w.HE = 250.0;
    w.SZSURF = -1.0;
    plumex::sigz(*s, w, 800.0);
    EXPECT_EQ(w.SZAS, w.SZAMB);
    EXPECT_EQ(w.SZSURF, -1.0);
}

TEST_F(StableSigmaTest, LateralSpreadFloors)
{
    // The floor of 0.05 acts on the leading factor alone: 0.05 * 800 = 40 is divided by (1 +
    // 0.4485 * 0.032)^0.3, where 0.032 still comes from the intensity 0.01. Below 0.46 m the
    // coefficient stays at 78 instead of growing as 1 / HE.
    struct Case { const char* what; double sveff, he, syamb; } cases[] = {
        {"intensity 0.01 raised to 0.05", 0.03, 80.0, 39.829365},
        {"height below 0.46 m", 0.3, 0.3, 30.116090},
    };
    for (const Case& c : cases) {
        w.SVEFF = c.sveff;
        w.HE = c.he;
        plumex::sigy(*s, w, 800.0);
        EXPECT_NEAR(w.SYAMB, c.syamb, 1e-6) << c.what;
    }
}

class ConvectiveSigmaTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        convective_hour(800.0);
        s->met.ZIMECH = 500.0;
        s->met.WSTAR = 1.8;
        s->met.USTAR = 0.3;
        s->met.OBULEN = -30.0;
        w.HS = 30.0;
        w.UEFFD = 4.0;
        w.SVEFFD = 0.3;
        w.UEFF3 = 6.0;
        w.SVEFF3 = 0.6;
        w.SWEFF3 = 0.5;
        w.HE3 = 1100.0;
        w.CENTER = 50.0;
        w.SURFAC = true;
        w.BSUB1 = 0.6765164184729682;
        w.BSUB2 = 0.3649779569345065;
        w.DHP1 = 70.0;
        w.DHP3 = 300.0;
        w.PPF = 0.4;
    }
};

TEST_F(ConvectiveSigmaTest, LateralCoefficientFollowsTheReleaseHeight)
{
    // The ambient spread is 0.3 / 4 * 1000 = 75 m over (1 + c * 75 / 800)^0.3, with c the
    // coefficient noted at each case; c = 1.196 gives 75 / 1.0324 = 72.6466.
    struct Case { double hs, syamb; } cases[] = {
        {0.3, 39.732123},   // 78
        {30.0, 72.646581},  // 78 * 0.46 / 30 = 1.196
        {100.0, 73.583416}, // never below 0.7
    };
    for (const Case& c : cases) {
        w.HS = c.hs;
        plumex::sigy(*s, w, 1000.0);
        EXPECT_NEAR(w.SYAMB, c.syamb, 1e-6) << c.hs;
        EXPECT_EQ(w.SYAN, w.SYAMB);
        // The penetrated plume ignores HS: 100 / (1 + 78 * 0.46 / 1100 * 100 / 500)^0.3 uses its
        // own height HE3 and ZIMECH, without the 0.7 floor.
        EXPECT_NEAR(w.SYA3, 99.805117, 1e-6);
    }
}

TEST_F(ConvectiveSigmaTest, PointSourceSpreads)
{
    w.SZ = -1.0;
    plumex::pdis(*s, w, 1000.0);
    EXPECT_NEAR(w.SZSURF, 35.15625, 1e-9);
    // 0.6765 * 1.8 * 1000 / 4 = 304.4 is scaled by 0.6 + 0.4 * 50 / 80 = 0.85, 80 m being a tenth
    // of the mixing height; hypot(258.77, 35.156) then gives 261.145. BSUB2 leads to SZAD2 in the
    // same way.
    EXPECT_NEAR(w.SZAD1, 261.144781, 1e-6);
    EXPECT_NEAR(w.SZAD2, 143.962696, 1e-6);
    EXPECT_EQ(w.SZAN1, w.SZAD1);
    EXPECT_EQ(w.SZAN2, w.SZAD2);
    EXPECT_NEAR(w.SZA3, 79.267400, 1e-6);
    // 0.4 * 70 / sqrt(2) for the direct plume. The penetrated rise is first scaled by PPF: 0.4 *
    // (0.4 * 300) / sqrt(2) = 33.941.
    const double szbd = 19.798990, szb3 = 33.941125;
    EXPECT_NEAR(w.SZBD, szbd, 1e-6);
    EXPECT_NEAR(w.SZB3, szb3, 1e-6);
    EXPECT_NEAR(w.SZD1, std::hypot(261.144781, szbd), 1e-5);
    EXPECT_NEAR(w.SZN2, std::hypot(143.962696, szbd), 1e-5);
    EXPECT_NEAR(w.SY, std::hypot(72.646581, szbd), 1e-5);
    EXPECT_NEAR(w.SYN, w.SY, 1e-12);
    EXPECT_NEAR(w.SZ3, std::hypot(79.267400, szb3), 1e-5);
    EXPECT_NEAR(w.SY3, std::hypot(99.805117, szb3), 1e-5);
    EXPECT_EQ(w.SZ, -1.0);  // the stable total is left as it was
    // Without buoyancy-induced spread the totals are the ambient ones.
    s->opt.NOBID = true;
    plumex::pdis(*s, w, 1000.0);
    EXPECT_DOUBLE_EQ(w.SY, w.SYAMB);
    EXPECT_DOUBLE_EQ(w.SZD1, w.SZAD1);
    EXPECT_DOUBLE_EQ(w.SZ3, w.SZA3);
    EXPECT_DOUBLE_EQ(w.SY3, w.SYA3);
}

TEST_F(ConvectiveSigmaTest, PenetrationFraction)
{
    // Fully penetrated: unit direct spreads and no surface term.
    w.PPF = 1.0;
    w.SZSURF = -1.0;
    plumex::sigz(*s, w, 1000.0);
    for (double v : {w.SZAD1, w.SZAD2, w.SZAN1, w.SZAN2}) EXPECT_EQ(v, 1.0);
    EXPECT_EQ(w.SZSURF, -1.0);
    // Not penetrated: no penetrated spreads.
    w.PPF = 0.0;
    // Planted so that the zeros below must come from pdis and cannot be left from the call above.
    w.SYA3 = w.SZA3 = w.SY3 = w.SZ3 = -1.0;
    plumex::pdis(*s, w, 1000.0);
    for (double v : {w.SYA3, w.SZA3, w.SY3, w.SZ3, w.SYB3, w.SZB3}) EXPECT_EQ(v, 0.0);
}

TEST_F(PhysicsTest, AtTheSourceTheAmbientSpreadsAreZero)
{
    for (bool stable : {true, false}) {
        if (stable) stable_hour(250.0); else convective_hour(800.0);
        s->met.USTAR = 0.3;
        s->met.OBULEN = stable ? 60.0 : -30.0;
        s->met.WSTAR = 1.5;
        s->met.ZIMECH = 250.0;
        grid(s->met.GRIDPT, [](double) { return 288.0; });
        w.HS = 30.0;
        w.HE = 80.0;
        w.HE3 = 900.0;
        w.UEFF = w.UEFFD = w.UEFF3 = 3.0;
        w.SVEFF = w.SVEFFD = w.SVEFF3 = w.SWEFF = w.SWEFF3 = 0.3;
        w.TGEFF = 0.01;
        w.CENTER = 50.0;
        w.SURFAC = true;
        w.BSUB1 = w.BSUB2 = 0.5;
        w.PPF = 0.5;
        w.DHP = w.DHP1 = 10.0;
        w.DHP3 = 20.0;
        w.SYINIT = 4.0;
        w.SZINIT = 3.0;
        // With no ambient spread at x = 0, the vdis totals are exactly SYINIT and SZINIT.
        plumex::vdis(*s, w, 0.0);
        for (double v : {w.SYAMB, w.SYAN, w.SYA3, w.SZAMB, w.SZAS, w.SZA3, w.SZSURF})
            EXPECT_EQ(v, 0.0) << stable;
        if (stable) {
            EXPECT_EQ(w.SY, 4.0);
            EXPECT_EQ(w.SZ, 3.0);
        } else {
            EXPECT_EQ(w.SZAD1, 0.0);
            EXPECT_EQ(w.SY, 4.0);
            EXPECT_EQ(w.SYN, 4.0);
            EXPECT_EQ(w.SZD1, 3.0);
            EXPECT_EQ(w.SZN2, 3.0);
            EXPECT_EQ(w.SZ3, 0.0);  // no virtual part
        }
        // A point source at x = 0 has its buoyancy-induced spreads alone.
        plumex::pdis(*s, w, 0.0);
        // DHP and DHP1 are both 10, so one expected value serves the stable and the convective
        // hour.
        EXPECT_DOUBLE_EQ(w.SY, 0.4 * 10.0 / std::sqrt(2.0)) << stable;
    }
}

TEST_F(StableSigmaTest, WrappersChooseTheirVirtualAndBuoyancyParts)
{
    w.SYINIT = 4.0;
    w.SZINIT = 3.0;
    plumex::pdis(*s, w, 800.0);
    const double syamb = w.SYAMB, szas = w.SZAS;

    s->opt.NOBID = true;
    plumex::pdis(*s, w, 800.0);
    EXPECT_EQ(w.SYB, 0.0);
    EXPECT_EQ(w.SZB, 0.0);
    EXPECT_DOUBLE_EQ(w.SY, syamb);
    EXPECT_DOUBLE_EQ(w.SZ, szas);
    s->opt.NOBID = false;

    plumex::vdis(*s, w, 800.0);  // never a buoyancy part
    EXPECT_EQ(w.SYB, 0.0);
    EXPECT_DOUBLE_EQ(w.SY, std::hypot(syamb, 4.0));
    EXPECT_DOUBLE_EQ(w.SZ, std::hypot(szas, 3.0));

    // Stale parts from an earlier call: unless adisy clears them, SY would become hypot(syamb, 7,
    // 9) instead of syamb.
    w.SYB = 7.0;
    w.VSIGY = 9.0;
    plumex::adisy(*s, w, 800.0);
    EXPECT_DOUBLE_EQ(w.SY, syamb);
    EXPECT_EQ(w.SYB, 0.0);
    EXPECT_EQ(w.VSIGY, 0.0);
    plumex::adisz(*s, w, 800.0);
    EXPECT_DOUBLE_EQ(w.SZ, std::hypot(szas, 3.0));
    EXPECT_DOUBLE_EQ(w.SY, syamb);  // from what adisy left
}

TEST_F(PhysicsTest, AnHourNeitherStableNorConvectiveChangesNothing)
{
    neither_hour();
    for (double* p : all_results(w)) *p = -1.0;
    plumex::pdis(*s, w, 500.0);
    plumex::vdis(*s, w, 500.0);
    plumex::adisy(*s, w, 500.0);
    plumex::adisz(*s, w, 500.0);
    plumex::bid(*s, w);
    plumex::rmssig(*s, w);
    for (double* p : all_results(w)) EXPECT_EQ(*p, -1.0);
}

// The plume-layer values take the sigma-z the source's dispersion routine
// leaves: with a wind speed equal to the height, the averaged speed is
// the mid-height of the layer [HE - 2.15 SZ, HE].
TEST_F(PhysicsTest, PlumeLayerUsesTheSpreadOfTheSourcesDispersionRoutine)
{
    stable_hour(400.0);
    s->met.ZIMECH = 400.0;
    s->met.USTAR = 0.2;
    s->met.OBULEN = 60.0;
    grid(s->met.GRIDWS, [](double z) { return z; });
    grid(s->met.GRIDSV, [](double z) { return 0.1 * z; });
    grid(s->met.GRIDSW, [](double) { return 0.15; });
    grid(s->met.GRIDTG, [](double) { return 0.01; });
    grid(s->met.GRIDPT, [](double) { return 288.0; });
    w.HS = 50.0;
    w.HE = 100.0;
    w.DHP = 30.0;
    w.ZRT = 0.0;
    w.SZINIT = 5.0;
    // The three known kinds share an ambient spread of about 0.70 m. Point adds 0.4 * 30 / sqrt(2)
    // = 8.485, giving 8.514; volume and area add SZINIT = 5, giving 5.049. For point the layer
    // starts at 100 - 2.15 * 8.514 = 81.69, and its middle is 90.847.
    struct Case { plumex::PlumeKind kind; double sz, ueff; } cases[] = {
        // At 100 m: UEFF 100, SVEFF 10, SWEFF 0.15; x = 800.
        {plumex::PlumeKind::point, 8.514412, 90.847007},
        {plumex::PlumeKind::volume, 5.049279, 94.572025},
        {plumex::PlumeKind::area, 5.049279, 94.572025},
        {plumex::PlumeKind::other, 20.0, 78.5},
    };
    for (const Case& c : cases) {
        w.KIND = c.kind;
        // Set anew for each case because iblval overwrites it; the kind other runs no dispersion
        // routine and uses this 20, so its layer is 57 to 100 m.
        w.SZ = 20.0;
        plumex::iblval(*s, w, 800.0);
        EXPECT_NEAR(w.SZ, c.sz, 1e-6) << static_cast<int>(c.kind);
        EXPECT_NEAR(w.UEFF, c.ueff, 1e-6) << static_cast<int>(c.kind);
    }
}

}  // namespace
