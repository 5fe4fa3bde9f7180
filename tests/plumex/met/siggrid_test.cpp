/*
 * Checks the sigma-v and sigma-w profiles of an hour, both the reference functions and the grids
 * built from them. The fixture gives a stable hour, and convective_hour switches the same state to
 * a convective one. Without observations the grid follows the reference, in which mechanical and
 * convective variances add up. With observations the reference supplies the shape between and
 * beyond the observed levels, unless it is zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "met_fixture.hpp"
#include "plumex/met/siggrid.hpp"

namespace {

using plumex_test::MetHourTest;

class SigmaGridTest : public MetHourTest {};

TEST_F(SigmaGridTest, StableSigmaVWithoutObservations)
{
    plumex::Met& m = s->met;
    plumex::grdsv(*s);
    EXPECT_NEAR(m.GRIDSV[0], 0.5692099788303083, 1e-12);  // sqrt(3.6 u*^2)
    // The variance, not sigma-v itself, falls linearly: from 0.324 at the ground to 0.25 at 300 m,
    // so 0.324 - 0.074 * 140 / 300 = 0.28947 and its root is 0.53802.
    EXPECT_NEAR(grid_at(m.GRIDSV, 140.0), 0.538021065262938, 1e-12);
    for (std::size_t i = 0; i < m.GRIDSV.size(); ++i) {
        if (m.GRIDHT[i] >= m.ZIMECH) {
            EXPECT_NEAR(m.GRIDSV[i], 0.5, 1e-12) << m.GRIDHT[i];
        }
    }
}

TEST_F(SigmaGridTest, ConvectiveReferenceSigmaV)
{
    convective_hour();
    struct Case {
        double z, svc, sv;
    };
    // The convective variance is 1.4 up to 1000 m and falls linearly to 0.25 at 1200 m, which
    // gives 0.825 at 1100 m. The mechanical 0.25 adds to it there: sqrt(1.075) = 1.03682. NAN
    // marks a total that is not checked.
    const Case cases[] = {
        {500, 1.1832159566199232, NAN},
        {1000, 1.1832159566199232, NAN},
        {1100, 0.9082951062292475, 1.036822067666386},
        {1300, 0.5, NAN},
        {200, 1.1832159566199232, 1.3585286158193357},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plumex::refsvc(*s, c.z), c.svc, 1e-12) << c.z;
        if (!std::isnan(c.sv)) {
            EXPECT_NEAR(plumex::refsv(*s, c.z), c.sv, 1e-12) << c.z;
        }
    }
}

TEST_F(SigmaGridTest, ConvectiveSigmaWAboveAShallowMixedLayerIsMechanicalAlone)
{
    convective_hour();
    plumex::Met& m = s->met;
    m.ZICONV = 100.0;
    m.ZI = 500.0;
    EXPECT_NEAR(plumex::refswc(*s, 900.0), 4.46679943117811e-11, 1e-20);
    plumex::grdsw(*s);
    for (std::size_t i = 0; i < m.GRIDSW.size(); ++i) {
        const double z = m.GRIDHT[i];
        // The convective part decays with height and is still about 4.5e-11 at 900 m; from 950 m
        // on it is exactly 0.
        if (z < 950.0) continue;
        EXPECT_EQ(plumex::refswc(*s, z), 0.0) << z;
        // Above ZI the mechanical part is SWRMAX; the convective part
        // counts as a variance of 1e-8.
        EXPECT_NEAR(m.GRIDSW[i], std::sqrt(0.2 * 0.2 + 1.0e-8), 1e-15) << z;
    }
}

TEST_F(SigmaGridTest, ConvectiveReferenceSigmaW)
{
    convective_hour();
    EXPECT_NEAR(plumex::refswc(*s, 50.0), 0.9319944406005705, 1e-12);
    EXPECT_NEAR(plumex::refsw(*s, 50.0), 1.0609399781846145, 1e-12);
    EXPECT_NEAR(plumex::refsw(*s, 400.0), 1.252453591954608, 1e-12);
    // Above the mixed layer the decayed convective variance 0.0697 and the residual 0.2 squared
    // add up to 0.1097.
    EXPECT_NEAR(plumex::refsw(*s, 1500.0), 0.33121276502425073, 1e-12);
}

TEST_F(SigmaGridTest, StableSigmaWWithoutFrictionVelocity)
{
    plumex::Met& m = s->met;
    m.USTAR = 0.0;
    m.SWRMAX = 0.0;
    plumex::grdsw(*s);
    // With both mechanical terms at 0, sigma-w stops at this floor instead of reaching 0.
    for (double sw : m.GRIDSW) EXPECT_EQ(sw, 1.0e-4);
}

TEST_F(SigmaGridTest, ObservedSigmaWByTheRatioRules)
{
    plumex::Met& m = s->met;
    level(1, 30.0);
    level(2, 100.0);
    at(m.PFLSW, 1) = 0.4;
    at(m.PFLSW, 2) = 0.6;
    struct Case {
        double z, expect;
    };
    plumex::grdsw(*s);
    // Plain linear interpolation at 50 m would give 0.45714; the reference shape raises it
    // slightly. Above 100 m and below 30 m the observation is scaled by the reference, so it falls
    // to 0.44 at 200 m and rises to 0.412 at 14 m.
    for (const Case& c : {Case{50, 0.45786075802249815}, Case{30, 0.4}, Case{100, 0.6},
                          Case{200, 0.44006483175286265}, Case{14, 0.41156190190306596}}) {
        EXPECT_NEAR(grid_at(m.GRIDSW, c.z), c.expect, 1e-12) << c.z;
    }
    // The observations stay in place; only the reference shape changes, which moves the value at
    // 50 m.
    convective_hour();
    plumex::grdsw(*s);
    EXPECT_NEAR(grid_at(m.GRIDSW, 50.0), 0.4690097232140241, 1e-12);
}

// Without friction velocity the stable sigma-v reference is 0 at every
// height: observations are carried unscaled instead of giving 0 / 0.
TEST_F(SigmaGridTest, ZeroReferenceCarriesTheObservations)
{
    plumex::Met& m = s->met;
    m.USTAR = 0.0;
    level(1, 50.0);
    level(2, 150.0);
    at(m.PFLSV, 1) = 0.5;
    at(m.PFLSV, 2) = 0.7;
    plumex::grdsv(*s);
    EXPECT_EQ(grid_at(m.GRIDSV, 20.0), 0.5);
    // Halfway between the levels the plain linear mean of 0.5 and 0.7 is expected.
    EXPECT_NEAR(grid_at(m.GRIDSV, 100.0), 0.6, 1e-12);
    EXPECT_EQ(grid_at(m.GRIDSV, 1000.0), 0.7);
    for (double sv : m.GRIDSV) EXPECT_TRUE(std::isfinite(sv));
}

}  // namespace
