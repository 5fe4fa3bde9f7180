// Wake dispersion: ambient laws of the downwash plume, error functions,
// trajectory interpolation, the wake and cavity tables, the spreads at any
// distance and the fraction captured by the cavity.
#include "plumex/plume/prime_dfsn.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "plumex/plume/prime_erf.hpp"
#include "plumex/plume/prime_sigma.hpp"
#include "prime_setup.hpp"

namespace {

using plumex_test::PrimeTest;

// Relative closeness to values worked from the formulas in a script
// (prime_dfsn_ref.py beside this file prints them).
#define EXPECT_REL(a, b) EXPECT_NEAR((a), (b), 1e-9 * std::fabs(b) + 1e-12)

TEST(PrimeErf, ErrorFunctions)
{
    EXPECT_NEAR(plumex::fnerfc(2.8), 7.52318853153979e-05, 1e-17) << "asymptotic series";
    EXPECT_NEAR(plumex::fnerfc(2.79), 7.982744616570373e-05, 1e-17) << "rational approximation";
    EXPECT_NEAR(plumex::fnerfc(-1.0), 1.8427010463338918, 1e-15);
    EXPECT_EQ(plumex::fnerfc(13.4), 0.0);
    EXPECT_EQ(plumex::fnerfc(-4.0), 2.0);
    EXPECT_EQ(plumex::fnerf(4.0), 1.0);
    EXPECT_EQ(plumex::fnerf(-4.0), -1.0);
    EXPECT_NEAR(plumex::fnerf(0.5), 0.5204996982820627, 1e-15);
    EXPECT_NEAR(plumex::fnerf(-0.5), -0.5204996982820627, 1e-15);
    EXPECT_NEAR(plumex::fnerf(0.5), std::erf(0.5), 3e-7) << "within the approximation's error";

    for (double x : {-20.0, -1.0, 0.0, 0.3, 12.0}) EXPECT_EQ(plumex::erfdif(x, x), 0.0) << x;
    struct Case { double x1, x2, d; } cases[] = {
        {1, 2, -0.1526214707411125},     // one tail, from the complementary functions
        {-1, -2, 0.1526214707411125},    // the other tail
        {0.3, 2, -0.6666955070003362},   // from erf itself
        {3, 9.2, -2.2134358565609603e-05},
        {9.2, 10, 0.0},                  // both beyond 9.15
        {-10, -9.5, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(plumex::erfdif(c.x1, c.x2), c.d, 1e-15) << c.x1 << " " << c.x2;
}

TEST(PrimeErf, FractionBetweenTwoHeights)
{
    EXPECT_NEAR(plumex::frgauss(10, 8, 25, -25), 0.969597, 5e-7);
    EXPECT_NEAR(plumex::frgauss(0, 1, 1, -1), 0.6826893616827926, 1e-15);
    EXPECT_EQ(plumex::frgauss(5, 0, 5, -100), 0.5) << "no spread, centred on h1";
    EXPECT_EQ(plumex::frgauss(5, 0, 100, -100), 1.0) << "no spread, between the heights";
    EXPECT_EQ(plumex::frgauss(5, 1, 5, 5), 0.0) << "no layer";
}

TEST(PrimeNumgrad, InterpolatesInTheTrajectory)
{
    const std::array<double, 4> xtr{0, 10, 40, 100}, ztr{30, 45, 60, 66};
    struct Case { double x, z; } cases[] = {{-5, 30}, {0, 30}, {25, 52.5}, {10, 45}, {99, 65.9}, {100, 66}, {500, 66}};
    for (const auto& c : cases) EXPECT_NEAR(plumex::numgrad(c.x, xtr, ztr), c.z, 1e-12) << c.x;
    const std::array<double, 1> x1{5}, z1{7};
    EXPECT_EQ(plumex::numgrad(0, x1, z1), 7.0);
    EXPECT_EQ(plumex::numgrad(9, x1, z1), 7.0);
}

using PrimeSigma = PrimeTest;

TEST_F(PrimeSigma, AmbientLawsOnStableAndConvectiveHours)
{
    // Height 0 on a stable hour: the first grid temperature, the height term
    // 13888.89 and surface weight 1 (SZAS = SZSURF).
    EXPECT_REL(plumex::sigzpr(*s, w, w, w.sink, 100, 0), 5.014007944559159);
    EXPECT_REL(w.SZSURF, 5.014007944559159);
    EXPECT_EQ(w.SZAS, w.SZSURF);
    EXPECT_REL(w.SZAMB, 0.018973364884453062);
    s->met.GRIDPT[0] = 250.0;  // only the first grid temperature counts at height 0
    plumex::sigzpr(*s, w, w, w.sink, 100, 0);
    EXPECT_REL(w.SZAMB, 0.0189733522152013);
    s->met.GRIDPT[0] = 290.0;

    EXPECT_REL(plumex::sigzpr(*s, w, w, w.sink, 100, 50), 4.839340934433927) << "blended, weight 0.1";
    EXPECT_REL(plumex::sigzpr(*s, w, w, w.sink, 100, 600), 3.368498044362318) << "above ZI: SZAMB";
    EXPECT_EQ(w.SZAS, w.SZAMB);
    s->met.URBSTAB = true;
    EXPECT_REL(plumex::sigzpr(*s, w, w, w.sink, 100, 50), 4.981128435769062) << "urban: no stratification term";
    s->met.URBSTAB = false;
    EXPECT_REL(plumex::sigypr(*s, w, w, w.sink, 100, 0.2), 5.723324783147649);
    EXPECT_REL(plumex::sigypr(*s, w, w, w.sink, 100, 46.0), 7.4674030993943905);
    EXPECT_EQ(w.SYAMB, plumex::sigypr(*s, w, w, w.sink, 100, 46.0));

    s->met.STABLE = false;
    s->met.UNSTAB = true;
    s->met.OBULEN = -50.0;
    EXPECT_REL(plumex::sigypr(*s, w, w, w.sink, 100, 0.2), 5.9446096649103115);
    EXPECT_REL(plumex::sigypr(*s, w, w, w.sink, 100, 46.0), 7.473873422977835);
    EXPECT_REL(plumex::sigypr(*s, w, w, w.sink, 100, 1000.0), 7.476534953781182) << "a floor of 0.7";
    EXPECT_REL(plumex::sigzpr(*s, w, w, w.sink, 100, 10), 3.429650127928503);
    EXPECT_REL(w.SZSURF, 0.45);
    EXPECT_REL(plumex::sigzpr(*s, w, w, w.sink, 100, 60), 5.0) << "above 0.1 ZI: no surface term";
    EXPECT_EQ(w.SZSURF, 0.0);

    // An hour that is neither: sigma-y stays the last one, sigma-z is 0.
    s->met.UNSTAB = false;
    EXPECT_EQ(plumex::sigypr(*s, w, w, w.sink, 300, 10), w.SYAMB);
    EXPECT_EQ(plumex::sigzpr(*s, w, w, w.sink, 300, 10), 0.0);
}

using WakeTables = PrimeTest;

// The tables of a plume entering the wake of the 25 x 15 x 60 m building
// 20 m beyond its upwind face, 30 m high with spreads 2 and 3 m (the
// numbers come from prime_dfsn_ref.py, which follows the method).
TEST_F(WakeTables, PlumeEnteringOverTheRoof)
{
    building();
    s->ctl.PRIMEDBG = false;
    plumex::wake_dfsn(*s, w, true, 20.0, 2.0, 3.0, 30.0, 27);
    const plumex::PrimeWork& p = w.prm;
    // Grid from 20 to xaz = 326.767 (the cap): 155 points 2.00498 m apart,
    // thinned to 50 entries ending on the last grid point.
    const auto ls = lines(27);
    EXPECT_EQ(values(ls, "xbc, distc, xdc (m) = "), (std::vector<double>{60.0, 60.0, 81.23107}));
    EXPECT_NE(find(ls, "lwak,  nws,  npw    = ").find("T 0 155"), std::string::npos);
    EXPECT_NE(find(ls, "lcav,  ncs,  npc    = ").find("T 20 135"), std::string::npos);
    ASSERT_EQ(p.NWAK, 50);
    ASSERT_EQ(p.NCAV, 50);
    struct Wak { int j; double x, sz, sy, dr; } wak[] = {
        {1, 20.0, 2.0, 3.0, 0.0},
        {2, 22.004980505433473, 2.303778678962566, 3.415897856228387, 0.18989217696981917},
        {3, 24.009961010866945, 2.626987100923112, 3.8571437105058632, 0.20203771729691095},
        {25, 118.24404476624014, 15.17313694629961, 20.808317889498316, 0.06269883853383276},
        {49, 316.73711480415386, 22.47802566004857, 30.94339834610053, 0.038729712089888305},
        {50, 328.76699783675474, 22.819428352436937, 31.59955799634992, 0.02098872361707327},
    };
    for (const auto& e : wak) {
        const auto k = static_cast<std::size_t>(e.j - 1);
        EXPECT_REL(p.XWAK[k], e.x) << e.j;
        EXPECT_REL(p.SZWAK[k], e.sz) << e.j;
        EXPECT_REL(p.SYWAK[k], e.sy) << e.j;
        EXPECT_REL(p.DRWAK[k], e.dr) << e.j;
    }
    // Entry 2 grows at the ambient rate: DRWAK = sqrt(pi/2) d sigma-z/dx.
    EXPECT_REL(p.DRWAK[1], 1.2533141373155 * (p.SZWAK[1] - p.SZWAK[0]) / (p.XWAK[1] - p.XWAK[0]));
    struct Cav { int j; double x, sz, sy; } cav[] = {
        {1, 60.0, 4.986778505017911, 5.9841342060214915},
        {2, 62.10459061410292, 6.271659195728031, 7.699564381364428},
        {49, 318.74209530958734, 23.62565806561315, 29.673410513558554},
        {50, 328.76699783675474, 23.978452868778945, 29.835272390011188},
    };
    for (const auto& e : cav) {
        const auto k = static_cast<std::size_t>(e.j - 1);
        EXPECT_REL(p.XCAV[k], e.x) << e.j;
        EXPECT_REL(p.SZCAV[k], e.sz) << e.j;
        EXPECT_REL(p.SYCAV[k], e.sy) << e.j;
    }
    EXPECT_REL(p.VSIGY, 20.39466266522167);
    EXPECT_REL(p.VSIGZ, 18.86942090457245);
    EXPECT_REL(p.VSIGYC, 26.04926382728969);
    EXPECT_REL(p.VSIGZC, 20.009767753964645);

    // Spreads at any distance: ambient with the rise's own spread ahead
    // of the table, interpolated in it, ambient with the virtual spreads
    // beyond it.
    struct X { double x, sz, sy, szc, syc; } xs[] = {
        {10, 1.5406558821450465, 1.613278834922337, 4.986778505017911, 5.9841342060214915},
        {100, 14.199107264828527, 19.478621420051997, 11.898583634859614, 15.358741699165325},
        {500, 25.71689163328688, 41.795436648239765, 26.99702914557878, 32.76010585634514},
    };
    for (const auto& e : xs) {
        const plumex::WakeXsig g = plumex::wake_xsig(*s, w, w, w.sink, e.x, 30.0, 5.0, false);
        EXPECT_REL(g.sz, e.sz) << e.x;
        EXPECT_REL(g.sy, e.sy) << e.x;
        EXPECT_REL(g.szc, e.szc) << e.x;
        EXPECT_REL(g.syc, e.syc) << e.x;
    }
    EXPECT_EQ(plumex::wake_xsig(*s, w, w, w.sink, 0.0, 30.0, 5.0, false).sz, 0.0);
}

TEST_F(WakeTables, TrajectoryHeightsAndTheCavityRuleBeyondTheVerticalDecay)
{
    building();
    // Vertical intensity 1 (SWEFF = UEFF): the vertical wake has decayed at
    // 54.688 m, before the cavity source starts at 60 m; the lateral one
    // at 287.073 m. Beyond xaz the fixed-height tables floor the cavity
    // sigma-z at its start value, the trajectory tables add it in
    // quadrature; both agree where the whole step is beyond both decays.
    w.SWEFF = 4.0;
    std::vector<double> xtr(50), ztr(50, 30.0);
    for (int i = 0; i < 50; ++i) xtr[static_cast<std::size_t>(i)] = 6.0 * i;
    plumex::wake_dfsn(*s, w, false, 20.0, 2.0, 3.0, 30.0, 27);
    const plumex::PrimeWork fixed = w.prm;
    plumex::wake_dfsn2(*s, w, false, 20.0, 2.0, 3.0, xtr, ztr, 27);
    const plumex::PrimeWork& along = w.prm;
    struct Cav { int j; double sz1, sz2, sy; } cav[] = {
        {2, 4.986778505017911, 6.023241492760366, 7.524190353927859},
        {6, 4.986778505017911, 6.240787090914116, 9.724354672804553},
        {21, 6.010425286075871, 7.809812544332219, 17.141285458342086},
        {50, 12.960708544468305, 12.960708544468305, 28.111877339470194},
    };
    for (const auto& e : cav) {
        const auto k = static_cast<std::size_t>(e.j - 1);
        EXPECT_REL(fixed.SZCAV[k], e.sz1) << e.j;
        EXPECT_REL(along.SZCAV[k], e.sz2) << e.j;
        EXPECT_REL(fixed.SYCAV[k], e.sy) << e.j;
        EXPECT_REL(along.SYCAV[k], e.sy) << e.j;
    }
    EXPECT_REL(along.VSIGZ, 21.215913084209834);
    EXPECT_REL(along.VSIGY, 20.40415701986518);
    EXPECT_REL(along.SZWAK[49], 26.18605589206);

    // A rising trajectory: the primary plume's height follows it.
    w.SWEFF = 0.2;
    for (int i = 0; i < 50; ++i) ztr[static_cast<std::size_t>(i)] = 30.0 + 0.1 * xtr[static_cast<std::size_t>(i)];
    plumex::wake_dfsn2(*s, w, true, 20.0, 2.0, 3.0, xtr, ztr, 27);
    EXPECT_REL(along.VSIGY, 20.194705124372433);
    EXPECT_REL(along.VSIGZ, 19.09655110742069);
    EXPECT_REL(along.SZWAK[10], 7.836798649638865);
    EXPECT_REL(along.SZWAK[49], 22.817413297014607);
    const auto ls = lines(27);
    EXPECT_EQ(find(ls, "----- WAKE_DFSN2:"), " ----- WAKE_DFSN2:");
    EXPECT_REL(values(ls, " Vertical virtual source sigma, VSIGZ (m)  = ").at(0), 19.09655110742069);
}

TEST_F(WakeTables, OneEntryTablesBeyondTheWakeAndTheCavity)
{
    building();
    plumex::wake_dfsn(*s, w, true, 400.0, 2.0, 3.0, 30.0, 27);
    const plumex::PrimeWork& p = w.prm;
    EXPECT_EQ(p.NWAK, 1);
    EXPECT_EQ(p.NCAV, 1);
    EXPECT_EQ(p.XWAK[0], 400.0);
    EXPECT_EQ(p.SZWAK[0], 2.0);
    EXPECT_REL(p.XCAV[0], 81.23107101671296);
    const auto ls = lines(27);
    EXPECT_EQ(find(ls, "Plume NOT altered by wake turbulence!"), " Plume NOT altered by wake turbulence!");
    EXPECT_EQ(find(ls, "lwak,  nws,  npw    = "), "") << "no end-of-call block";

    // Ambient spreads at the plume height, with the rise's own spread
    // dh / 3.5 unless nobid; the cavity source keeps its initial spreads.
    const plumex::WakeXsig bid = plumex::wake_xsig(*s, w, w, w.sink, 500.0, 30.0, 14.0, false);
    EXPECT_REL(bid.sz, 17.771824556177307);
    EXPECT_REL(bid.sy, 36.8977870057679);
    EXPECT_REL(bid.szc, 4.986778505017911);
    EXPECT_REL(bid.syc, 5.9841342060214915);
    const plumex::WakeXsig nobid = plumex::wake_xsig(*s, w, w, w.sink, 500.0, 30.0, 14.0, true);
    EXPECT_REL(nobid.sz, 17.315823632029367);
    EXPECT_REL(nobid.sy, 36.68033104980126);
}

TEST_F(WakeTables, UntrackedPlumeOverTheRoofKeepsItsCavityWidth)
{
    // Intensity 1 both ways: the wake turbulence has decayed before the
    // plume enters at 56 m, so the primary plume is not tracked, yet the
    // cavity source exists and the plume starts over the roof: the cavity
    // width check uses the plume's start spread.
    building();
    w.SWEFF = w.SVEFF = 4.0;
    plumex::wake_dfsn(*s, w, true, 56.0, 2.0, 3.0, 30.0, 27);
    const plumex::PrimeWork& p = w.prm;
    EXPECT_EQ(p.NWAK, 1);
    ASSERT_EQ(p.NCAV, 12);
    EXPECT_REL(p.SYCAV[0], 5.9841342060214915);
    EXPECT_REL(p.XCAV[1], 63.780306004775134);
    EXPECT_REL(p.SZCAV[1], 6.0214163447372435);
    EXPECT_REL(p.SYCAV[1], 29.860379026684832);
    EXPECT_REL(p.XCAV[11], 83.23107101671296);
    EXPECT_REL(p.SYCAV[11], 35.934083883972605);
    const auto ls = lines(27);
    EXPECT_NE(find(ls, "Plume NOT altered by wake turbulence!"), "");
    EXPECT_NE(find(ls, "lcav,  ncs,  npc    = ").find("T 3 12"), std::string::npos);
}

TEST_F(WakeTables, GridOfAtMost4999Points)
{
    // 800 m cube: the wake reaches 12800 m, which would need 6392 points.
    building(800.0, 800.0, 800.0);
    plumex::wake_dfsn(*s, w, true, 20.0, 2.0, 3.0, 30.0, 27);
    EXPECT_NE(find(lines(27), "lwak,  nws,  npw    = ").find("T 0 4999"), std::string::npos);
    ASSERT_EQ(w.prm.NWAK, 50);
    EXPECT_REL(w.prm.XWAK[49], 12802.0);
    EXPECT_REL(w.prm.XWAK[48], 12293.07282913165);
}

TEST_F(WakeTables, FractionCapturedByTheCavity)
{
    building();
    plumex::wake_dfsn(*s, w, false, 20.0, 2.0, 3.0, 30.0, 27);
    std::vector<double> xtr(50), ztr(50, 20.0);
    for (int i = 0; i < 50; ++i) xtr[static_cast<std::size_t>(i)] = 6.0 * i;
    struct Case { double xbi, z, fq; } cases[] = {
        {20, 20, 0.3327471002630298},    // 6 points from the downwind face, z below the roof
        {80, 1, 0.05738305243278709},    // beyond 0.85 of the cavity: the ramp allows 0.387
        {81, 1, 0.011462831129151248},   // the ramp allows 0.0726
        {81.2311, 1, 0.0},               // beyond the cavity end
        {20, 1000, 0.0},                 // far above the cavity
    };
    for (const auto& c : cases) {
        std::fill(ztr.begin(), ztr.end(), c.z);
        plumex::wake_fqc(*s, w, false, c.xbi, xtr, ztr, 27);
        EXPECT_NEAR(w.prm.FQCAV, c.fq, 1e-12) << c.xbi << " " << c.z;
    }
    EXPECT_TRUE(w.sink.entries().empty());

    // The listing: with no positive fraction the distance and fraction of
    // the largest one are printed as 0.
    plumex::wake_fqc(*s, w, true, 20.0, xtr, ztr, 27);
    const auto ls = lines(27);
    EXPECT_EQ(find(ls, "WAKE_FQC:"), " WAKE_FQC:");
    EXPECT_EQ(values(ls, "xstep, nstep, fractz0 = "), (std::vector<double>{4.20375, 5, 0.0}));
    EXPECT_EQ(values(ls, "xb85,  xmax           = "), (std::vector<double>{78.04641, 0.0}));
    EXPECT_EQ(values(ls, "fqcav, fzmax          = "), (std::vector<double>{0.0, 0.0}));

    w.sink.clear();
    std::fill(ztr.begin(), ztr.end(), 20.0);
    plumex::wake_fqc(*s, w, true, 20.0, xtr, ztr, 27);
    EXPECT_EQ(values(lines(27), "xb85,  xmax           = "), (std::vector<double>{78.04641, 60.0}));
    EXPECT_EQ(values(lines(27), "fqcav, fzmax          = "), (std::vector<double>{0.33275, 0.6499}));
}

}  // namespace
