// Building scales, wake size, wake turbulence, spread growth and the
// cavity source.
#include "plumex/plume/prime_wake.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "prime_setup.hpp"

namespace {

using plumex_test::PrimeTest;

using WakeScales = PrimeTest;

TEST_F(WakeScales, ScalesOfBuildingShapes)
{
    struct Case { double hb, wb, xlb, rb, xlc, hr, xlr; } cases[] = {
        // rw 0.6: exponent 0.120896
        {25, 15, 60, 17.7845, 16.0060, 28.9126, 21.2311},
        // XLB/HB 0.2 is clamped to 0.3
        {25, 15, 5, 17.7845, 16.0060, 28.9126, 27.2993},
        // 10 x 40 x 20: RB = 10^(2/3) 40^(1/3), exponent 0.3
        {10, 40, 20, 15.8740, 14.2866, 13.4923, 29.8378},
        // WB > 8 HB: 8 HB = 80 m of the width counts
        {10, 100, 20, 20.0000, 18.0000, 14.4000, 43.0016},
        // HB > 8 WB: 40 m of the height counts; rw 0.05 < 0.33 gives exponent 0
        {100, 5, 20, 10.0000, 9.0000, 102.2000, 8.89328},
    };
    for (const auto& c : cases) {
        building(c.hb, c.wb, c.xlb);
        const plumex::PrimeWork& p = w.prm;
        EXPECT_NEAR(p.RB, c.rb, 5e-5) << c.hb << " " << c.wb << " " << c.xlb;
        EXPECT_NEAR(p.XLC, c.xlc, 5e-5) << c.hb << " " << c.wb << " " << c.xlb;
        EXPECT_NEAR(p.HR, c.hr, 5e-5) << c.hb << " " << c.wb << " " << c.xlb;
        EXPECT_NEAR(p.XLR, c.xlr, 5e-5) << c.hb << " " << c.wb << " " << c.xlb;
    }
    // No building: the scales are 0, HR keeps its value.
    building(0.0, 15, 60);
    EXPECT_EQ(w.prm.RB, 0.0);
    EXPECT_EQ(w.prm.XLR, 0.0);
    EXPECT_EQ(w.prm.XLC, 0.0);
    EXPECT_NEAR(w.prm.HR, 102.2, 1e-9);
}

TEST_F(WakeScales, WakeIniStoresTheBuildingAndResetsTheTable)
{
    w.prm.NWAK = 7;
    w.prm.XWAK[0] = w.prm.SZWAK[0] = w.prm.SYWAK[0] = w.prm.DRWAK[0] = 9.0;
    plumex::wake_ini(*s, w, 21070112, false, 27, true, 25, 15, 60, -12, 3, 3.5, 4.5);
    const plumex::PrimeWork& p = w.prm;
    EXPECT_EQ(p.HB, 25);
    EXPECT_EQ(p.WB, 15);
    EXPECT_EQ(p.XLB, 60);
    EXPECT_EQ(p.XBADJ, -12);
    EXPECT_EQ(p.YBADJ, 3);
    EXPECT_EQ(p.UB, 3.5);
    EXPECT_EQ(p.URH, 4.5);
    EXPECT_TRUE(p.LRURL);
    EXPECT_DOUBLE_EQ(p.THIRD, 1.0 / 3.0);
    EXPECT_NEAR(p.RB, 17.7845, 5e-5);
    EXPECT_EQ(p.NWAK, 1);
    EXPECT_EQ(p.XWAK[0], 0.0);
    EXPECT_EQ(p.SZWAK[0], 0.0);
    EXPECT_EQ(p.SYWAK[0], 0.0);
    EXPECT_EQ(p.DRWAK[0], 0.0);
    EXPECT_TRUE(w.sink.entries().empty()) << "no debug lines without the switch";

    plumex::wake_ini(*s, w, 21070112, true, 27, true, 25, 15, 60, -12, 3, 3.5, 4.5);
    const auto ls = lines(27);
    ASSERT_EQ(ls.size(), 13u);
    EXPECT_EQ(ls[1], " YR/MN/DY/HR:       21070112");
    EXPECT_EQ(values(ls, "   HB    = "), std::vector<double>{25.0});
    EXPECT_NE(find(ls, "   HB    = ").find(" (m)"), std::string::npos);
    ASSERT_EQ(values(ls, "   Scale length (R)               = ").size(), 1u);
    EXPECT_NEAR(values(ls, "   Scale length (R)               = ")[0], 17.7845, 5e-5);
    EXPECT_NEAR(values(ls, "   Length of downwind cavity (LR) = ")[0], 21.2311, 5e-5);
}

TEST_F(WakeScales, WakeSizeAndSpreadGrowth)
{
    // Wake of H 10, W 20, R 10 at 14 m: height 15.0652, half-width 13.7290.
    const plumex::WakeDim d = plumex::wake_dim(14.0, 10.0, 20.0, 10.0);
    EXPECT_NEAR(d.height, 15.0651977, 5e-8);
    EXPECT_NEAR(2.0 * d.halfwidth, 27.4579263, 5e-8);
    EXPECT_EQ(plumex::wake_dim(0.0, 10.0, 20.0, 10.0).height, 0.0);
    EXPECT_EQ(plumex::wake_dim(-1.0, 10.0, 20.0, 10.0).halfwidth, 0.0);

    // Ahead of xd the spreads grow at the ambient rates; kz, ky untouched.
    double kz = 7, ky = 8;
    plumex::WakeSig g = plumex::wake_sig(5, 10, 3, 0.1, 0.2, 1.0, 2.0, 10, 20, 10, kz, ky);
    EXPECT_NEAR(g.sz, 1.2, 1e-15);
    EXPECT_NEAR(g.sy, 2.4, 1e-15);
    EXPECT_EQ(g.dszdx, 0.1);
    EXPECT_EQ(kz, 7);
    EXPECT_EQ(ky, 8);
    // A step across xd: kz = 2 szd / hw, so that sz^2 grows on at
    // 2 szd rz: sz^2 = 1.2^2 + 2 (1.2)(0.1)(2), sy^2 = 2.4^2 + 2 (2.4)(0.2)(2).
    g = plumex::wake_sig(12, 10, 8, 0.1, 0.2, 1.0, 2.0, 10, 20, 10, kz, ky);
    EXPECT_NEAR(kz, 0.165067710, 1e-9);
    EXPECT_NEAR(ky, 0.177223852, 1e-9);
    EXPECT_NEAR(g.sz, std::sqrt(1.92), 1e-12);
    EXPECT_NEAR(g.sy, std::sqrt(7.68), 1e-12);
    EXPECT_NEAR(g.dszdx, (std::sqrt(1.92) - 1.0) / 4.0, 1e-12);
    // Beyond xd: sz^2 grows by kz rz hw dx.
    kz = 0.3;
    ky = 0.4;
    g = plumex::wake_sig(14, 10, 12, 0.1, 0.2, 1.5, 2.5, 10, 20, 10, kz, ky);
    EXPECT_NEAR(g.sz, 1.77592564, 1e-8);
    EXPECT_NEAR(g.sy, 3.26240221, 1e-8);
    EXPECT_NEAR(g.dszdx, (1.77592564 - 1.5) / 2.0, 1e-8);
    // At or upwind of the building the wake has no size.
    g = plumex::wake_sig(0, -5, -1, 0.1, 0.2, 1.5, 2.5, 10, 20, 10, kz, ky);
    EXPECT_EQ(g.sz, 1.5);
    EXPECT_EQ(g.sy, 2.5);
}

TEST_F(WakeScales, TurbulenceAndItsDecayDistances)
{
    building();
    const double rb = w.prm.RB;
    // Ambient 0.05 and 0.075, below WIZ0 and WIY0.
    struct Case { double xb, rz, ry; } cases[] = {
        {0, 0.05, 0.075},          // the ambient values at the upwind face
        {60, 0.34, 0.453333333},   // at the downwind face: wz (1 + (...)/(1 - DUA_UA))
        {30, 0.195, 0.264166667},  // blended over the building
        {100, 0.108244048, 0.150985051},
    };
    for (const auto& c : cases) {
        const plumex::WakeTurb t = plumex::wake_turb(*s, w, w, c.xb, 60, rb);
        EXPECT_NEAR(t.rz, c.rz, 1e-9) << c.xb;
        EXPECT_NEAR(t.ry, c.ry, 1e-9) << c.xb;
    }
    // An ambient intensity above WIZ0 (0.125) uses WIZ0 as wz.
    w.SWEFF = 0.5;
    EXPECT_NEAR(plumex::wake_turb(*s, w, w, 100, 60, rb).rz, 0.116235633, 1e-9);
    w.SWEFF = 0.2;

    // The vertical decay distance is capped at XLB + 15 RB; the lateral one
    // is not reached by the cap.
    plumex::WakeXa xa = plumex::wake_xa(*s, w, w, w.sink, 60, rb);
    EXPECT_NEAR(xa.xaz, 326.767, 5e-4);
    EXPECT_NEAR(xa.xaz, 60 + 15 * rb, 1e-9);
    EXPECT_NEAR(xa.xay, 287.073, 5e-4);
    EXPECT_TRUE(w.sink.entries().empty());
    // Intensity 0.1: R (L/R - 1 + (0.084/0.04 + 0.7)^1.5) = 60 + 3.6853 RB.
    w.SWEFF = 0.4;
    s->ctl.PRIMEDBG = true;
    xa = plumex::wake_xa(*s, w, w, w.sink, 60, rb);
    EXPECT_NEAR(xa.xaz, 60 + rb * (std::pow(2.8, 1.5) - 1.0), 1e-9);
    const auto ls = lines(s->fil.PRMDBUNT);
    ASSERT_EQ(ls.size(), 5u);
    EXPECT_EQ(ls[0], " ");
    EXPECT_EQ(ls[1], " WAKE_XA Calculations:");
    EXPECT_EQ(ls[2].substr(0, 18), " ambiz,  ambiy  = ");
    EXPECT_EQ(ls[4].substr(0, 18), " xaz,    xay    = ");
}

TEST_F(WakeScales, CavitySourceSpreads)
{
    building();
    w.prm.UB = 3.0;
    w.prm.URH = 4.0;
    // (UB/URH) sqrt(2/pi) HB / 3 and min(WB, 3 HB) / sqrt(2 pi), whatever
    // the plume width (it never exceeds the building width here).
    for (double sy : {0.0, 1.0, 100.0}) {
        const plumex::CavitySpread c = plumex::wake_cav0(w.prm, sy);
        EXPECT_NEAR(c.sz, 4.98678, 5e-6) << sy;
        EXPECT_NEAR(c.sy, 5.98413, 5e-6) << sy;
    }
    // A wide, low building (WB > 3 HB): the floor is 3 HB, a wider plume
    // sets the width.
    building(10, 60, 20);
    EXPECT_NEAR(plumex::wake_cav0(w.prm, 1.0).sy, 30.0 / 2.506628274631, 1e-12);
    EXPECT_NEAR(plumex::wake_cav0(w.prm, 20.0).sy, 20.0, 1e-9);
    // A short building (XLB <= XLC) uses HR as the cavity height.
    building(25, 15, 10);
    EXPECT_NEAR(plumex::wake_cav0(w.prm, 1.0).sz, 0.75 * 0.797884560802866 * w.prm.HR / 3.0, 1e-12);
}

}  // namespace
