// The building-downwash value at a receptor: its weight in the hourly
// value, the cavity sources and the value itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "plumex/plume/prime.hpp"
#include "plumex/plume/prime_calc.hpp"
#include "plumex/plume/prime_dfsn.hpp"
#include "plumex/plume/prime_flow.hpp"
#include "plumex/plume/prime_wake.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/sources/calc.hpp"
#include "plumex/sources/pcalc.hpp"
#include "prime_setup.hpp"
#include "source_fixture.hpp"

namespace {

using plumex_test::PrimeTest;

// The building of the examples (25 m high, 15 m wide, 60 m long) as the
// driver selects it, in the wake layer of the fixture (intensities 0.05
// vertical, 0.075 lateral).
class WeightTest : public PrimeTest {
protected:
    void SetUp() override
    {
        PrimeTest::SetUp();
        w.WAKE = true;
        w.DSBH = 25.0;
        w.DSBW = 15.0;
        w.DSBL = 60.0;
        w.RSCALE = std::pow(15.0, 2.0 / 3.0) * std::pow(25.0, 1.0 / 3.0);
    }
    double gamfact(double xb, double yb, double zrt)
    {
        w.ZRT = zrt;
        plumex::gamcalc(*s, w, w, w.sink, xb, yb);
        return w.GAMFACT;
    }
    // The wake half-width at xb.
    double half_width(double xb) const
    {
        return 7.5 + w.RSCALE / 3.0 * std::cbrt(xb / w.RSCALE);
    }
};

}  // namespace

TEST_F(WeightTest, WakeExtentWithoutTheCap)
{
    EXPECT_NEAR(w.RSCALE, 17.7845, 1e-4);
    const plumex::WakeXa x = plumex::wake_xa2(*s, w, w, w.DSBL, w.RSCALE);
    EXPECT_NEAR(x.xaz, 336.9363944472, 1e-8);
    EXPECT_NEAR(x.xay, 287.0727412681, 1e-8);
    // The capped distances stop 15 scale lengths beyond the building.
    const plumex::WakeXa capped = plumex::wake_xa(*s, w, w, w.sink, w.DSBL, w.RSCALE);
    EXPECT_NEAR(capped.xaz, 60.0 + 15.0 * w.RSCALE, 1e-9);
    EXPECT_NEAR(capped.xay, x.xay, 1e-9);
}

TEST_F(WeightTest, GaussianDecayBeyondTheWake)
{
    const double xamx = 336.9363944472;
    struct Case {
        double xb, yb, zrt, gamfact;
    } cases[] = {
        {300.0, 10.0, 20.0, 1.0},  // inside the wake in every direction
        {500.0, 30.0, 0.0, 0.875929411275},
        {500.0, 30.0, 90.0, 0.820546299521},
        {500.0, -30.0, 90.0, 0.820546299521},
        {0.0, 0.0, 0.0, 0.0},  // at or upwind of the upwind face
        {-5.0, 0.0, 0.0, 0.0},
        {10.9 * xamx, 0.0, 0.0, std::exp(-0.5 * 9.9 * 9.9)},  // exponent -49.005
        {11.1 * xamx, 0.0, 0.0, 0.0},                         // exponent -51.005
    };
    for (const Case& c : cases) {
        if (c.gamfact == 0.0) {
            EXPECT_EQ(gamfact(c.xb, c.yb, c.zrt), 0.0) << c.xb;
        } else {
            EXPECT_NEAR(gamfact(c.xb, c.yb, c.zrt), c.gamfact, 1e-11 * c.gamfact) << c.xb;
        }
    }

    // Across the wind likewise, at xb 300.
    const double yw = half_width(300.0);
    EXPECT_NEAR(gamfact(300.0, 10.9 * yw, 0.0), std::exp(-0.5 * 9.9 * 9.9), 1e-11 * std::exp(-0.5 * 9.9 * 9.9));
    EXPECT_EQ(gamfact(300.0, 11.1 * yw, 0.0), 0.0);
    EXPECT_EQ(gamfact(300.0, -11.1 * yw, 0.0), 0.0);

    w.WAKE = false;
    EXPECT_EQ(gamfact(300.0, 10.0, 20.0), 0.0);
}

namespace {

// The cavity sources behind the building of the examples (XLR 21.2311),
// its upwind face at the source: a cavity capturing 40 % of the emission,
// initial cavity spreads 10 m (vertical) and 4 m (lateral), and a cavity
// table from 50 to 100 m downwind.
class CavityTest : public PrimeTest {
protected:
    void SetUp() override
    {
        PrimeTest::SetUp();
        building(25.0, 15.0, 60.0);
        plumex::PrimeWork& p = w.prm;
        p.FQCAV = 0.4;
        p.NCAV = 2;
        p.XCAV[0] = 50.0;
        p.XCAV[1] = 100.0;
        p.SZCAV[0] = 10.0;
        p.SZCAV[1] = 20.0;
        p.SYCAV[0] = 4.0;
        p.SYCAV[1] = 8.0;
    }
    plumex::PrimeSources sources(double x, double y, double z)
    {
        plumex::PrimeSources c;
        plumex::cav_src(*s, w, w, w.sink, x, y, z, c);
        return c;
    }
};

}  // namespace

TEST_F(CavityTest, SourcesByDistanceAndPosition)
{
    const plumex::PrimeWork& p = w.prm;
    EXPECT_NEAR(p.XLR, 21.2311, 1e-4);
    const double a = p.XLB + 0.85 * p.XLR, e = p.XLB + p.XLR, b = p.XLB + 1.15 * p.XLR;
    // The cavity height at a (roof reattached: the quarter ellipse behind
    // the building), and the cavity table.
    const double zcav_a = 25.0 * std::sqrt(1.0 - 0.85 * 0.85);
    const auto sz_at = [](double x) { return 10.0 + (x - 50.0) / 50.0 * 10.0; };
    const auto sy_at = [](double x) { return 4.0 + (x - 50.0) / 50.0 * 4.0; };
    struct Case {
        double x, z;
        int ipos;
        double f2, f3;
        int first, last;
        double zc, sz2, sy2;
    } cases[] = {
        // In the far wake: the primary plume and the cavity sources.
        {a, 20.0, 3, 0.0, 1.0, 1, 3, 20.0 - zcav_a, 10.0, 4.0},  // near mode
        {e, 20.0, 3, 0.5, 0.5, 1, 3, 20.0, sz_at(e), sy_at(e)},  // blend mode
        {b, 20.0, 3, 1.0, 0.0, 1, 2, 20.0, sz_at(b), sy_at(b)},  // far mode
        // Inside the cavity or the building: the cavity sources alone, at
        // the ground.
        {a, 0.0, 2, 0.0, 1.0, 3, 3, 0.0, 10.0, 4.0},
        {30.0, 20.0, 1, 0.0, 0.5, 3, 3, 0.0, 10.0, 4.0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(plumex::position(p, c.x, 0.0, c.z), c.ipos) << c.x;
        const plumex::PrimeSources r = sources(c.x, 0.0, c.z);
        EXPECT_EQ(r.fqcav, 0.4);
        EXPECT_NEAR(r.f[1], c.f2, 1e-12) << c.x;
        EXPECT_NEAR(r.f[2], c.f3, 1e-12) << c.x;
        EXPECT_EQ(r.first, c.first) << c.x;
        EXPECT_EQ(r.last, c.last) << c.x;
        EXPECT_EQ(r.h[1], 0.0);
        EXPECT_EQ(r.h[2], 0.0);
        EXPECT_NEAR(r.zc[1], c.zc, 1e-9) << c.x;
        EXPECT_EQ(r.zc[2], r.zc[1]);
        EXPECT_NEAR(r.sz[1], c.sz2, 1e-9) << c.x;
        EXPECT_NEAR(r.sy[1], c.sy2, 1e-9) << c.x;
        EXPECT_EQ(r.sz[2], 10.0);
        EXPECT_EQ(r.sy[2], 4.0);
    }
}

TEST_F(CavityTest, PrimaryPlumeAloneOrLeftOut)
{
    // Outside building, cavity and wake: the primary plume alone.
    plumex::PrimeSources r = sources(100.0, 0.0, 500.0);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 1);
    EXPECT_EQ(r.f[1], 0.0);
    EXPECT_EQ(r.f[2], 0.0);
    EXPECT_EQ(r.yc[1], 0.0);
    EXPECT_EQ(r.zc[1], 500.0);

    // All of the emission captured: no primary plume in the far wake.
    w.prm.FQCAV = 1.0;
    r = sources(200.0, 0.0, 20.0);
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.last, 2);

    // Nothing captured: the primary plume, but none upwind of the source.
    w.prm.FQCAV = 0.0;
    r = sources(200.0, 5.0, 20.0);
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 1);
    EXPECT_EQ(r.yc[1], 5.0);
    EXPECT_EQ(r.sz[1], 10.0);
    building(25.0, 15.0, 60.0, -40.0);  // the building 40 m upwind of the source
    w.prm.FQCAV = 0.0;
    r = sources(-10.0, 0.0, 0.0);
    EXPECT_GT(r.first, r.last);
}

TEST_F(CavityTest, CavitySourcesStayWithinTheRoomTheCavityLeaves)
{
    // The room: (15 - sqrt(2 pi) 4) / 2 = 2.4867 m each side of the centre
    // line. The cavity sources sit on the source's crosswind position, or
    // as near to it as the room allows.
    const double room = 0.5 * (15.0 - 2.506628274631 * 4.0);
    struct Case {
        double ybadj, y, yc;
    } cases[] = {
        {0.0, 3.0, 3.0},
        {1.0, 3.0, 3.0},
        {-2.0, 3.0, 3.0},
        {5.0, 3.0, 3.0 - 5.0 + room},
        {-5.0, 3.0, 3.0 + 5.0 - room},
    };
    for (const Case& c : cases) {
        building(25.0, 15.0, 60.0, 0.0, c.ybadj);
        const plumex::PrimeSources r = sources(200.0, c.y, 20.0);
        ASSERT_EQ(r.last, 2) << c.ybadj;
        EXPECT_NEAR(r.yc[1], c.yc, 1e-12) << c.ybadj;
    }
    // A cavity source wider than the building: the receptor's distance from
    // the building centre line.
    w.prm.SYCAV[0] = 6.5;
    building(25.0, 15.0, 60.0, 0.0, 5.0);
    EXPECT_EQ(sources(200.0, 3.0, 20.0).yc[1], -2.0);
}

namespace {

using plumex::SourceKind;
using plumex_test::RunSize;
using plumex_test::SourceTest;

// A 30 m stack (300 K, 5 m/s, 2 m across) at the origin beside the
// building of the examples in every flow sector, the centre of its upwind
// face xadj downwind and yadj across the wind from the stack; wind from the west, so a receptor at (x, y) is x
// downwind and |y| across the wind.
class DownwashTest : public SourceTest {
protected:
    void run(bool stable, int nrec = 1, int nsrc = 1, double xadj = 0.0, double yadj = 0.0)
    {
        s->sz.NSEC = 36;
        size_run({.rec = nrec, .src = nsrc});
        plumex::numpr1(*s);
        plumex::prime1(*s);
        hour(stable);
        s->met.GRIDRHO.fill(1.2);  // the air density the numerical rise needs
        for (int i = 1; i <= nsrc; ++i) {
            point(i, SourceKind::point, 0.0, 0.0, 30.0, 100.0, 300.0, 5.0, 2.0);
            plumex::Sources& c = s->src;
            for (int k = 1; k <= 36; ++k) {
                c.ADSBH(k, i) = 25.0;
                c.ADSBW(k, i) = 15.0;
                c.ADSBL(k, i) = 60.0;
                c.ADSXADJ(k, i) = xadj;
                c.ADSYADJ(k, i) = yadj;
            }
        }
        w.ISRC = 1;
    }

    // The source set up for the hour, and the receptor at (x, y) with a
    // flagpole zflag in place.
    void set_up()
    {
        ASSERT_TRUE(plumex::point_setup(*s, w));
        ASSERT_TRUE(w.WAKE);
    }
    void at(double x, double y, double zflag = 0.0)
    {
        receptor(1, x, y, zflag);
        w.IREC = 1;
        plumex::xydist(*s, w, w, w.sink, 1);
    }
    // PRMVAL(1) at the receptor in place.
    double prmval()
    {
        plumex::prmcalc(*s, w, w, w.sink, w.X - w.XADJ, w.Y - w.YADJ);
        return w.PRMVAL[0];
    }

    // The concentration of a ground-level release or the primary plume of
    // rate q at height he with spreads sy, sz, at crosswind distance y and
    // receptor height zr over flat ground on a stable hour (reflection at
    // the ground), with the stack-height speed.
    double gaussian(double q, double he, double y, double zr, double sy, double sz) const
    {
        const double r = std::sqrt(2.0 * std::numbers::pi);
        const double fy = std::exp(-y * y / (2.0 * sy * sy)) / (sy * r);
        const double fz =
            (std::exp(-(zr - he) * (zr - he) / (2.0 * sz * sz)) + std::exp(-(zr + he) * (zr + he) / (2.0 * sz * sz))) /
            (sz * r);
        return 1.0e6 * q * fy * fz / w.US;
    }
};

}  // namespace

TEST_F(DownwashTest, ValueWithoutDownwashWhereThePrimeValueHasNoPlume)
{
    run(true);
    set_up();
    at(200.0, 0.0);
    ASSERT_GT(prmval(), 0.0);
    ASSERT_TRUE(w.prm.L_INWAKE_SAVE) << "the plume enters the wake";
    w.QORVAL = {1.0, 2.0, 3.0, 4.0};

    // Upwind of the source and outside the wake.
    at(-200.0, 0.0);
    EXPECT_EQ(prmval(), 1.0);
    // A plume that never reached the wake.
    at(200.0, 0.0);
    w.prm.L_INWAKE_SAVE = false;
    EXPECT_EQ(prmval(), 1.0);
    EXPECT_EQ(w.PRMVAL, w.QORVAL);

    // A convective hour with the plume at or above the mixing height.
    fresh();
    run(false);
    set_up();
    s->met.ZI = w.HS;
    at(200.0, 0.0);
    w.QORVAL = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(prmval(), 1.0);
}

TEST_F(DownwashTest, SourcesOfTheCapturedFraction)
{
    run(true);
    set_up();
    at(200.0, 0.0);
    prmval();
    const double qtk = w.QTK;

    // Nothing captured: the primary plume with all of the emission, at the
    // height of the rise with the spreads of the wake table.
    w.prm.FQCAV = 0.0;
    const double all = prmval();
    EXPECT_NEAR(all, gaussian(qtk, w.HE, w.Y, 0.0, w.SY, w.SZ), 1e-12 * all);
    EXPECT_EQ(w.HE, w.HS + w.DHP);
    EXPECT_EQ(w.FOPT, 0.5);

    // Above the wake the captured part adds nothing.
    w.prm.FQCAV = 0.3;
    at(200.0, 0.0, 60.0);  // the wake is 50 m high here
    ASSERT_EQ(plumex::position(w.prm, w.X - w.XADJ, w.Y - w.YADJ, w.ZFLAG), 4);
    const double above = prmval();
    EXPECT_NEAR(above, gaussian(0.7 * qtk, w.HE, 0.0, 60.0, w.SY, w.SZ), 1e-12 * above);
    EXPECT_EQ(w.QTK, qtk);

    // All of it captured, in the far wake beyond the cavity: the cavity
    // mass carried downwind alone, at the ground.
    w.prm.FQCAV = 1.0;
    at(200.0, 5.0);
    const double y = w.Y;
    const plumex::WakeXsig g = plumex::wake_xsig(*s, w, w, w.sink, 200.0, 0.0, 0.0, true);
    const double cavity = prmval();
    EXPECT_NEAR(cavity, gaussian(qtk, 0.0, y, 0.0, g.syc, g.szc), 1e-12 * cavity);
    // The primary plume's values are back afterwards.
    EXPECT_EQ(w.HE, w.HS + w.DHP);
    EXPECT_EQ(w.Y, y);
}

TEST_F(DownwashTest, NoSourceUpwindOfTheStackInsideTheBuilding)
{
    run(true, 1, 1, -40.0);  // the building's upwind face 40 m upwind of the stack
    set_up();
    at(200.0, 0.0);
    prmval();
    w.prm.FQCAV = 0.0;
    at(-10.0, 0.0);  // 30 m into the building
    ASSERT_EQ(plumex::position(w.prm, 30.0, 0.0, 0.0), 1);
    w.QORVAL = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(prmval(), 0.0);
}

TEST_F(DownwashTest, ScreeningTakesEverySourceOnItsCentreLine)
{
    // The building's centre line 5 m to the side of the stack: the cavity
    // sources sit off the receptor's centre line, but not in screening mode
    // (where the receptor itself is on the plume's centre line).
    run(true, 1, 1, 0.0, 5.0);
    s->opt.SCREEN = true;
    set_up();
    at(200.0, 0.0);
    prmval();
    w.prm.FQCAV = 1.0;
    const plumex::WakeXsig g = plumex::wake_xsig(*s, w, w, w.sink, 200.0, 0.0, 0.0, true);
    const double screen = prmval();
    EXPECT_NEAR(screen, gaussian(w.QTK, 0.0, 0.0, 0.0, g.syc, g.szc), 1e-12 * screen);
    s->opt.SCREEN = false;
    EXPECT_LT(prmval(), screen);
}

TEST_F(DownwashTest, CavityNearTheBuildingIsNeverDepleted)
{
    run(true);
    set_up();
    at(200.0, 0.0);
    prmval();
    // A captured fraction, and a gas depositing at 1 cm/s.
    w.prm.FQCAV = 0.5;
    s->dep.LDGAS = true;
    w.VDEPG = 0.01;
    w.ZRDEP = 1.0;
    const auto value = [&](double x, bool depleted) {
        s->opt.DDPLETE = depleted;
        at(x, 0.0);
        return prmval();
    };
    // In the cavity near the building (source 3 alone) depletion changes
    // nothing; beyond it, it lowers the value.
    at(70.0, 0.0);
    ASSERT_EQ(plumex::position(w.prm, 70.0, 0.0, 0.0), 2);
    EXPECT_EQ(value(70.0, true), value(70.0, false));
    EXPECT_GT(value(70.0, false), 0.0);
    EXPECT_LT(value(200.0, true), value(200.0, false));
}

TEST_F(DownwashTest, HourlyValueBlendsTheDownwashValueIn)
{
    for (bool stable : {true, false}) {
        fresh();
        run(stable);
        set_up();
        const auto value_at = [&](double x) {
            at(x, 0.0);
            EXPECT_TRUE(plumex::point_value(*s, w, w, w.sink));
            EXPECT_GT(w.QORVAL[0], 0.0);
        };
        // Deep in the wake: the downwash value alone.
        value_at(150.0);
        EXPECT_EQ(w.GAMFACT, 1.0);
        EXPECT_GT(w.PRMVAL[0], 0.0);
        EXPECT_EQ(w.HRVAL[0], w.PRMVAL[0]);

        // Beyond the wake's length: a Gaussian decay of the weight.
        const plumex::WakeXa xa = plumex::wake_xa2(*s, w, w, 60.0, w.RSCALE);
        const double xamx = std::max({xa.xaz, xa.xay, 15.0 * w.RSCALE});
        const double x = 2.0 * xamx;
        value_at(x);
        const double g = std::exp(-(x - xamx) * (x - xamx) / (2.0 * xamx * xamx));
        EXPECT_NEAR(w.GAMFACT, g, 1e-12) << stable;
        EXPECT_NEAR(w.HRVAL[0], g * w.PRMVAL[0] + (1.0 - g) * w.QORVAL[0], 1e-12 * w.HRVAL[0]);
        EXPECT_NE(w.PRMVAL[0], w.QORVAL[0]);

        // The weight reaches 0 only where the exponent is -50 or below.
        value_at(10.9 * xamx);
        EXPECT_GT(w.GAMFACT, 0.0) << stable;
        value_at(11.1 * xamx);
        EXPECT_EQ(w.GAMFACT, 0.0) << stable;
        EXPECT_EQ(w.HRVAL[0], w.QORVAL[0]);
    }

    // A release above the mixing height of a convective hour: no downwash.
    fresh();
    run(false);
    s->src.AHS(1) = 1300.0;
    set_up();
    at(150.0, 0.0);
    ASSERT_TRUE(plumex::point_value(*s, w, w, w.sink));
    EXPECT_EQ(w.GAMFACT, 0.0);
    EXPECT_EQ(w.PRMVAL[0], 0.0);
    EXPECT_EQ(w.HRVAL, w.QORVAL);

    // A release exactly at the mixing height still takes the downwash.
    fresh();
    run(false);
    s->src.AHS(1) = s->met.ZI;
    set_up();
    at(150.0, 0.0);
    ASSERT_TRUE(plumex::point_value(*s, w, w, w.sink));
    EXPECT_EQ(w.GAMFACT, 1.0);
    EXPECT_EQ(w.HRVAL, w.PRMVAL);
}

TEST_F(DownwashTest, FatalRiseErrorAbandonsTheSourceAndStopsTheHour)
{
    // A wide, fast, barely buoyant jet in neutral air beside a small
    // building: its rise needs more steps than the trajectory can store.
    run(true, 1, 2);
    plumex::Met& m = s->met;
    m.GRIDTG.fill(0.0);
    m.GRIDWS.fill(4.0);
    for (std::size_t k = 0; k < plumex::MXGLVL; ++k) m.GRIDPT[k] = 290.0 + 0.01 * m.GRIDHT[k];
    for (int k = 1; k <= 36; ++k) s->src.ADSBH(k, 1) = s->src.ADSBW(k, 1) = s->src.ADSBL(k, 1) = 0.01;
    s->src.AHS(1) = 10.0;
    s->src.ADS(1) = 40.0;
    s->src.ATS(1) = 290.0001;
    s->src.AVS(1) = 100.0;
    receptor(1, 200.0, 0.0);
    plumex::calc(*s, w);
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(message_keys(), (std::vector<std::string>{"W305|WAKFLG|S1", "E499|PRMDELH|S1"}));
    EXPECT_EQ(sum(1), 0.0) << "neither source is summed";

    // Source 2 alone has a value there.
    s->msg.RUNERR = false;
    s->src.AQS(1) = 0.0;
    plumex::calc(*s, w);
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_GT(sum(1), 0.0);
}

TEST_F(DownwashTest, DebugRecordsChangeNoResult)
{
    // One stable hour at two receptors, with the debug switches off and on.
    const auto hour_values = [&](bool dbg, std::vector<std::string>& model, std::vector<std::string>& prime) {
        fresh();
        run(true);
        s->ctl.DEBUG = s->ctl.PRIMEDBG = dbg;
        open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
        open(s->fil.PRMDBUNT, dir / "prime.out", platform::FileStatus::replace);
        set_up();
        std::vector<double> v;
        for (double x : {150.0, 700.0}) {
            at(x, 3.0);
            EXPECT_TRUE(plumex::point_value(*s, w, w, w.sink));
            v.push_back(w.HRVAL[0]);
        }
        plumex::flush(*s, w.sink);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.PRMDBUNT)));
        model = plumex_test::read_lines(dir / "debug.out");
        prime = plumex_test::read_lines(dir / "prime.out");
        return v;
    };
    std::vector<std::string> model, prime;
    const std::vector<double> off = hour_values(false, model, prime);
    EXPECT_TRUE(model.empty());
    EXPECT_TRUE(prime.empty());
    EXPECT_EQ(hour_values(true, model, prime), off);

    // The model file: the source's records, then per receptor and plume a
    // receptor block and the meander decomposition.
    const auto count = [](const std::vector<std::string>& ls, const std::string& text) {
        return std::count_if(ls.begin(), ls.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
    };
    EXPECT_EQ(count(model, "     INITIAL PLUME RISE ESTIMATE:"), 1);
    EXPECT_EQ(count(model, "     YR/MN/DY/HR: 21070112"), 1);
    EXPECT_EQ(count(model, " YR/MN/DY/HR:  21070112"), 1);
    EXPECT_EQ(count(model, "QORVAL(ITYP) = FRAN*QORPAN(ITYP) + (1.-FRAN)*QORPLM(ITYP)"), 2);
    EXPECT_GE(count(model, " GAUSSIAN "), 6);  // coherent, meander and downwash plumes

    // The PRIME file: the wake layer and the blend of every receptor.
    EXPECT_EQ(count(prime, " PRIME Effective Parameters: "), 2);
    EXPECT_EQ(count(prime, " YR/MN/DY/HR:      21070112  ISRC:  1  IREC:  1"), 2);
    EXPECT_EQ(count(prime, "  GAMFACT = "), 2);
    const auto blend = std::find(prime.begin(), prime.end(), " YR/MN/DY/HR:      21070112  ISRC:  1  IREC:  1");
    ASSERT_NE(blend, prime.end());
    ASSERT_LT(blend + 6, prime.end());
    EXPECT_EQ(*(blend - 1), " ");
    EXPECT_EQ(*(blend + 1), "");
    EXPECT_EQ(std::stod((blend + 2)->substr(12)), 1.0);  // deep in the wake
    EXPECT_EQ((blend + 3)->substr(0, 12), "  QORVAL  = ");
    EXPECT_EQ((blend + 4)->substr(0, 12), "  PRMVAL  = ");
    EXPECT_EQ((blend + 5)->substr(0, 12), "  HRVAL   = ");
    EXPECT_DOUBLE_EQ(std::stod((blend + 5)->substr(12)), off[0]);
    EXPECT_EQ(*(blend + 6), " ");
}

TEST_F(DownwashTest, GaussianRowOfAStableHourHoldsTheHourlyValue)
{
    run(true);
    for (int k = 1; k <= 36; ++k) s->src.ADSBH(k, 1) = 0.0;  // no building
    s->opt.L_EFFSIGY = true;  // the coherent plume alone
    s->ctl.DEBUG = true;
    ASSERT_TRUE(plumex::point_setup(*s, w));
    at(700.0, 3.0);
    w.sink.clear();
    ASSERT_TRUE(plumex::point_value(*s, w, w, w.sink));
    std::vector<std::string> rows;
    for (const auto& e : w.sink.entries()) {
        std::istringstream in(e.text);
        for (std::string l; std::getline(in, l);) {
            if (l.rfind(" GAUSSIAN ", 0) == 0) rows.push_back(l);
        }
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GT(w.HRVAL[0], 0.0);
    std::string chi;
    const platform::Value v[] = {w.HRVAL[0]};
    EXPECT_TRUE(platform::ok(platform::write_formatted(*s->io.format("(E12.4)"), v, chi)));
    EXPECT_EQ(rows[0].substr(rows[0].size() - 12) + "\n", chi);
}
