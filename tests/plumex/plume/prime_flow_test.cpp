// Building flow geometry: point classes, cavity, wind deficit, streamlines.
#include "plumex/plume/prime_flow.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "prime_setup.hpp"

namespace {

using plumex_test::PrimeTest;

using FlowGeometry = PrimeTest;

// Building 25 x 15 x 60 m: RB 17.7845, XLC 16.0060 (the flow reattaches on
// the roof), HR 28.9126, XLR 21.2311, so the cavity ends at 81.2311.
TEST_F(FlowGeometry, PositionClassesAroundALongBuilding)
{
    building();
    struct Case { double xb, yb, z; int ipos; } cases[] = {
        {30, 0, 10, 1},        // inside the building
        {59.9982, 0, 10, 1},   // 0.99997 of its length: still inside
        {59.999, 0, 10, 2},    // beyond 0.99998 of it: the cavity
        {65, 0, 24, 2},        // under the cavity top (24.2968 at 65 m)
        {65, 0, 24.5, 3},      // above it, in the far wake
        {120, 0, 20, 3},       // far wake, under its top (43.305 at 120 m)
        {120, 0, 60, 4},       // above the wake
        {120, 20, 20, 4},      // beyond its half-width (18.702 at 120 m)
        {-3, 0, 5, 4},         // upwind
        {0, 0, 5, 4},          // on the upwind face
        {81.2311, 0, 1, 3},    // at the cavity end the cavity is gone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plumex::position(w.prm, c.xb, c.yb, c.z), c.ipos) << c.xb << " " << c.yb << " " << c.z;
    }
    building(0.0);
    EXPECT_EQ(plumex::position(w.prm, 30, 0, 10), 4) << "no building";
}

TEST_F(FlowGeometry, CavityOfALongAndOfAShortBuilding)
{
    building();
    const plumex::PrimeWork& p = w.prm;
    const auto at = [&](double xb) { return plumex::cavity_ht(p.HB, p.WB, p.XLB, p.RB, p.XLC, p.XLR, p.HR, xb); };
    EXPECT_NEAR(at(65).zcav, 24.2968, 5e-5);
    EXPECT_NEAR(at(65).ycav, 8.96977, 5e-6);
    EXPECT_DOUBLE_EQ(at(59.9).zcav, 25.0) << "roof height over the building";
    EXPECT_DOUBLE_EQ(at(p.XLB + p.XLR).zcav, 0.0);
    EXPECT_DOUBLE_EQ(at(p.XLB + p.XLR).ycav, 0.0);
    EXPECT_DOUBLE_EQ(at(-0.1).zcav, 0.0);
    // Half-width WB/2 + RB/3 at RB.
    EXPECT_NEAR(at(p.RB).ycav, 7.5 + p.RB / 3.0, 1e-12);

    // 10 m long: XLB < XLC, the roof cavity joins the downwind one: HB at
    // the upwind face, HR at RB/2, then an ellipse down to 0 at the end.
    building(25.0, 15.0, 10.0);
    ASSERT_LT(p.XLB, p.XLC);
    EXPECT_NEAR(at(0.0).zcav, 25.0, 1e-12);
    EXPECT_NEAR(at(0.5 * p.RB).zcav, p.HR, 1e-12);
    const double xe = p.XLB + p.XLR;
    const double t = (30.0 - 0.5 * p.RB) / (xe - 0.5 * p.RB);
    EXPECT_NEAR(at(30.0).zcav, p.HR * std::sqrt(1.0 - t * t), 1e-12);
    EXPECT_LT(at(xe - 1e-6).zcav, 0.05);
    EXPECT_EQ(plumex::position(p, 0.5 * p.RB, 0, 28.0), 2) << "above the roof, under HR";
}

TEST_F(FlowGeometry, WindDeficitInTheWake)
{
    building();
    struct Case { double xb, yb, z, ufac, dufac; } cases[] = {
        {120, 0, 20, 0.718289, 0.0120881},  // above the cavity: linear recovery
        {65, 0, 10, 0.282669, 0.0},         // under the cavity top: uc
        {120, 0, 60, 1.0, 0.0},             // above the wake
        {120, 18.8, 20, 1.0, 0.0},          // beyond the half-width
        {-5, 0, 1, 1.0, 0.0},               // upwind
    };
    for (const auto& c : cases) {
        const plumex::WakeU u = plumex::wake_u(*s, w.prm, c.xb, c.yb, c.z);
        EXPECT_NEAR(u.ufac, c.ufac, 5e-7) << c.xb << " " << c.z;
        EXPECT_NEAR(u.dufac, c.dufac, 5e-8) << c.xb << " " << c.z;
    }
    // Low over the roof near the upwind face the deficit is small, and the
    // speed ratio never falls below 0.01.
    for (double xb : {1.0, 30.0, 59.0, 62.0, 80.0}) {
        EXPECT_GE(plumex::wake_u(*s, w.prm, xb, 0, 1.0).ufac, 0.01) << xb;
    }
}

TEST_F(FlowGeometry, StreamlineSlope)
{
    building();
    const plumex::PrimeWork& p = w.prm;
    const auto slope = [&](double xb, double yb, double z) {
        return plumex::zstream(p.HB, p.WB, p.XLB, p.RB, p.XLR, p.HR, xb, yb, z);
    };
    const double xe = p.XLB + p.XLR;  // 81.2311
    // Both formulas meet at the cavity end: -2 (HR - HB) / w.
    EXPECT_NEAR(slope(xe, 0, 25.0), -0.108174, 5e-7);
    EXPECT_NEAR(slope(xe + 1e-9, 0, 25.0), -0.108174, 5e-7);
    EXPECT_NEAR(slope(xe, 0, 10.0), -0.0821751, 5e-8) << "(z/HB)^0.3 below the roof";
    EXPECT_NEAR(slope(xe, p.RB / 3.0 + 7.5, 10.0), 0.0, 1e-15) << "edge of the crosswind taper";
    EXPECT_DOUBLE_EQ(slope(xe, p.RB / 3.0 + 7.6, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(slope(-p.RB, 0, 30.0), 0.0) << "upwind limit";
    EXPECT_DOUBLE_EQ(slope(xe, 0, 0.0), 0.0) << "at the ground";
    // Ahead of the building: rising above the roof, none low down
    // (HB >= RB: below 0.67 HB).
    EXPECT_NEAR(slope(-0.5 * p.RB, 0, 30.0), 0.104623348, 1e-9);
    EXPECT_DOUBLE_EQ(slope(-0.5 * p.RB, 0, 10.0), 0.0);
    // Front of the roof; far wake with the crosswind taper.
    EXPECT_NEAR(slope(5.0, 0, 30.0), 0.183179394, 1e-9);
    EXPECT_NEAR(slope(5.0, 0, 10.0), 0.385186170, 1e-9);
    EXPECT_NEAR(slope(100.0, 5.0, 30.0), -0.0410806292, 1e-10);
    EXPECT_NEAR(slope(100.0, 9.0, 10.0), -0.0298645780, 1e-10);

    EXPECT_DOUBLE_EQ(plumex::zstream(0.0, 15, 60, 0, 0, 0, 10, 0, 10), 0.0) << "no building";
}

}  // namespace
