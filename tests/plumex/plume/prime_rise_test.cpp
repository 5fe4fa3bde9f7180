// Numerical plume rise of the downwash plume: start values, steps,
// wake entry, extension, reduction, the rise driver and its failure.
#include "plumex/plume/prime_rise.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "plumex/input/srckind.hpp"
#include "plumex/met/tempgrid.hpp"
#include "plumex/plume/prime_dfsn.hpp"
#include "prime_setup.hpp"

namespace {

// The stable hour of PrimeTest with a potential temperature of
// 290 K + ADIA z, so that the ambient temperature is 290 K at every height.
class RiseTest : public plumex_test::PrimeTest {
protected:
    void SetUp() override
    {
        PrimeTest::SetUp();
        plumex::Met& m = s->met;
        for (int k = 0; k < plumex::MXGLVL; ++k) {
            m.GRIDPT[k] = 290.0 + 0.00977 * m.GRIDHT[k];
            m.GRIDTG[k] = 0.00977;
        }
        building(0.0, 0.0, 0.0);  // no building unless a test places one
    }

    // numrise as prmdelh calls it, for a plain stack of the given radius.
    void rise(double h, double reff, double ts, double vs, bool dbg = false, bool capped = false, bool horiz = false,
              double dsfact = 1.0)
    {
        plumex::numrise(*s, w, dbg, h, reff, ts, vs, 50, capped, horiz, dsfact, xtr, ytr, ztr, rtr, inwake,
                        numwake, ierr, s->fil.PRMDBUNT);
    }

    std::array<double, 50> xtr{}, ytr{}, ztr{}, rtr{};
    bool inwake = false;
    int numwake = 0, ierr = 0;
};

TEST_F(RiseTest, StartValuesOfPlainCappedAndHorizontalStacks)
{
    // Radius 1 m, 10 m/s, 400 K into 290 K air at 4 m/s.
    struct Case {
        double ts; bool capped, horiz;
        double r, u, w, fb, fm, xmom, xfin, znf;
    } cases[] = {
        {400, false, false, 1, 2e-6, 10, 26.96694, 72.5, 96.8, 384.1190738543466, 63.38472214990954},
        // diameter factor 2: radius 2, U = vs / 4, momentum of W = 0.001
        {400, true, false, 2, 2.5, 0.001, 26.96694, 2.9e-6, 256, 384.1190738543466, 0.5 * 63.38472214990954},
        {400, false, true, 1, 10, 0.001, 26.96694, 7.25e-7, 128, 384.1190738543466, 63.38472214990954},
        // no warmer than the air: no buoyancy, the momentum distance, 6 R W / u
        {285, false, false, 1, 2e-6, 10, 0, 10 * 10 * 290.0 / 285.0, 96.8, 96.8, 15},
    };
    for (const auto& c : cases) {
        const plumex::RiseStart st = plumex::rise_start(*s, w, 10.0, 1.0, c.ts, 10.0, c.capped, c.horiz, 2.0);
        const plumex::PrimeWork& p = w.prm;
        const std::string what = std::to_string(c.ts) + (c.capped ? " capped" : "") + (c.horiz ? " horizontal" : "");
        EXPECT_EQ(p.R, c.r) << what;
        EXPECT_NEAR(p.U, c.u, 1e-15) << what;
        EXPECT_EQ(p.W, c.w) << what;
        EXPECT_NEAR(st.fb, c.fb, 1e-9) << what;
        EXPECT_NEAR(st.fm, c.fm, 1e-9 * c.fm) << what;
        EXPECT_NEAR(st.fr.xmom, c.xmom, 1e-9) << what;
        EXPECT_NEAR(st.fr.xfin, c.xfin, 1e-9) << what;
        if (!c.capped) {
            EXPECT_NEAR(st.fr.znf, c.znf, 1e-9) << what;
        }
    }
    // The capped stack's ratio W/u is below 1: znf from the buoyancy alone.
    EXPECT_NEAR(plumex::rise_start(*s, w, 10.0, 1.0, 400, 10.0, true, false, 2.0).fr.znf, 63.38472214990954, 1e-9);
}

TEST_F(RiseTest, FinalRiseByBuoyancyClass)
{
    // fb = 55 uses 119 fb^0.4 with no momentum floor, though the momentum
    // distance of R 100, W 10, u 1 is 13520 m; just below 55 the floor holds.
    plumex::FinalRise f = plumex::final_rise(55.0, 100.0, 10.0, 1.0);
    EXPECT_NEAR(f.xfin, 591.142300259558, 1e-9);
    EXPECT_NEAR(f.znf, 428.5887676939314, 1e-9);
    EXPECT_NEAR(f.xmom, 13520.0, 1e-9);
    f = plumex::final_rise(54.999, 100.0, 10.0, 1.0);
    EXPECT_NEAR(f.xfin, 13520.0, 1e-9);
    f = plumex::final_rise(54.999, 0.1, 0.5, 1.0);
    EXPECT_NEAR(f.xfin, 49.0 * std::pow(54.999, 0.625), 1e-9);
    f = plumex::final_rise(-1.0, 1.0, 10.0, 4.0);
    EXPECT_EQ(f.xfin, f.xmom);
    EXPECT_EQ(f.znf, 15.0);
}

TEST_F(RiseTest, FirstStepLoweredForALowRiseAndDoubledBack)
{
    // A horizontal release at air temperature: znf = 6 R W / u = 0.0015 m,
    // so the first step is 0.05 m, then 0.1, 0.2, 0.4, 0.8 and 1.0 m
    // (the plume moves along the wind).
    rise(10.0, 1.0, 290.0, 10.0, true, false, true);
    EXPECT_EQ(ierr, 0);
    const double x[] = {0.05, 0.15, 0.35, 0.75, 1.55};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(xtr[static_cast<std::size_t>(i)], x[i], 1e-6) << i;
    EXPECT_EQ(w.prm.DS, 1.0) << "set back at the end";
    const auto ls = lines(s->fil.PRMDBUNT);
    EXPECT_EQ(find(ls, "NUMRISE - initial step reset"), " NUMRISE - initial step reset");
    const auto v = values(ls, "znf,ds0,ds  :");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 0.0015);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 0.05);

    // A buoyant stack: 0.5 znf = 31.7 m exceeds the step, which stays 1 m.
    w.sink.clear();
    rise(10.0, 1.0, 400.0, 10.0, true);
    EXPECT_EQ(find(lines(s->fil.PRMDBUNT), "NUMRISE - initial step reset"), "");
}

TEST(PrimeRise, ReductionToFiftyPoints)
{
    struct Case { int np; std::vector<int> first; int j49; } cases[] = {
        {400, {1, 2, 3, 5, 7}, 385},  // spacing that widens with distance
        {80, {1, 3, 4, 6}, 78},       // up to 2 ntr points: even spacing
    };
    std::vector<double> x(400), y(400), z(400), r(400);
    for (int i = 0; i < 400; ++i) {
        x[static_cast<std::size_t>(i)] = i + 1;
        y[static_cast<std::size_t>(i)] = 0.0;
        z[static_cast<std::size_t>(i)] = 1000 + i + 1;
        r[static_cast<std::size_t>(i)] = 2000 + i + 1;
    }
    std::array<double, 50> xtr{}, ytr{}, ztr{}, rtr{};
    for (const auto& c : cases) {
        plumex::reduce_trajectory({x, y, z, r}, c.np, 7.0, 9.0, xtr, ytr, ztr, rtr);
        for (std::size_t j = 0; j < c.first.size(); ++j) EXPECT_EQ(xtr[j], c.first[j]) << c.np << " entry " << j + 1;
        EXPECT_EQ(xtr[48], c.j49) << c.np;
        EXPECT_EQ(rtr[48], 2000 + c.j49) << c.np;
        // The last entry is the last point, with the final y and radius.
        EXPECT_EQ(xtr[49], c.np);
        EXPECT_EQ(ztr[49], 1000 + c.np);
        EXPECT_EQ(ytr[49], 7.0);
        EXPECT_EQ(rtr[49], 9.0);
    }
    // Fewer than 50: copied, then padded with the final point.
    plumex::reduce_trajectory({x, y, z, r}, 30, 7.0, 9.0, xtr, ytr, ztr, rtr);
    EXPECT_EQ(xtr[29], 30);
    EXPECT_EQ(rtr[29], 2030);
    for (std::size_t j = 30; j < 50; ++j) {
        EXPECT_EQ(xtr[j], 30);
        EXPECT_EQ(ztr[j], 1030);
        EXPECT_EQ(ytr[j], 7.0);
        EXPECT_EQ(rtr[j], 9.0);
    }
}

TEST(PrimeRise, ExtensionPoints)
{
    struct Case { double d15; int nn; double ds; int nadd; double dx; } cases[] = {
        {300, 4900, 1.0, 100, 3.0},  // room for 100 points: 3 m apart
        {300, 5000, 1.0, 0, 0.0},    // no room left
        {300, 100, 1.0, 300, 1.0},   // at least one step apart
        {300, 100, 0.5, 600, 0.5},
        {0, 100, 1.0, 0, 0.0},       // already at x15
        {-50, 100, 1.0, 0, 0.0},
    };
    for (const auto& c : cases) {
        double dx = -1;
        EXPECT_EQ(plumex::extension_points(c.d15, c.nn, c.ds, 1, dx), c.nadd) << c.d15 << " " << c.nn;
        if (c.nadd > 0) {
            EXPECT_NEAR(dx, c.dx, 1e-12) << c.d15 << " " << c.nn;
        }
    }
}

TEST_F(RiseTest, WakeEntryDuringTheRise)
{
    // The source 5 m behind the upwind face of the 25 m building, released
    // at 20 m, 2 m/s, 300 K: the plume levels off below 20 degrees at once,
    // inside the far wake.
    building(25, 15, 60, -5.0);
    rise(20.0, 1.0, 300.0, 2.0, true);
    EXPECT_TRUE(inwake);
    EXPECT_EQ(numwake, 50);
    EXPECT_GT(w.prm.FQCAV, 0.0);
    EXPECT_LE(w.prm.FQCAV, 1.0);
    const auto ls = lines(s->fil.PRMDBUNT);
    EXPECT_EQ(find(ls, "NUMRISE call to WAKE_DFSN"), " NUMRISE call to WAKE_DFSN");
    ASSERT_EQ(values(ls, "x,y,z,z+zcum: ").size(), 4u);
    EXPECT_EQ(values(ls, "ds,u,w      : ").size(), 3u);
    EXPECT_NEAR(values(ls, "xb,phi      : ").at(0), values(ls, "x,y,z,z+zcum: ").at(0) + 5.0, 1e-4);
    EXPECT_LE(values(ls, "xb,phi      : ").at(1), 0.349065850398866);
    EXPECT_EQ(find(ls, "----- WAKE_DFSN2:"), " ----- WAKE_DFSN2:") << "tables rebuilt along the trajectory";
    EXPECT_NE(find(ls, "    Fraction of plume in CAVITY = "), "");
}

TEST_F(RiseTest, WakeEntryDuringTheExtension)
{
    // The building's upwind face 150 m downwind; a weak jet at 10 m ends its
    // rise at 64 m (128 R) and is carried into the building region by the
    // extension to x15 = 476.8 m, with no inclination test.
    building(25, 15, 60, 150.0);
    rise(10.0, 0.5, 290.0, 2.0, true);
    EXPECT_TRUE(inwake);
    EXPECT_EQ(numwake, 50);
    EXPECT_GT(w.prm.FQCAV, 0.0);
    EXPECT_NEAR(xtr[49], 15 * w.prm.RB + 60 + 150, 1.0);
    const auto ls = lines(s->fil.PRMDBUNT);
    EXPECT_EQ(find(ls, "NUMRISE call to WAKE_DFSN"), " NUMRISE call to WAKE_DFSN");
    const auto entry = values(ls, "x,y,z,z+zcum:");
    ASSERT_EQ(entry.size(), 4u);
    EXPECT_GT(entry[0], 150.0);
    EXPECT_EQ(find(ls, "ds,u,w"), "") << "no step values during the extension";

    // Released at 100 m the same plume passes over the wake: no entry, no
    // capture, the tables keep their reset.
    w.sink.clear();
    building(25, 15, 60, 150.0);
    rise(100.0, 0.5, 290.0, 2.0);
    EXPECT_FALSE(inwake);
    EXPECT_EQ(w.prm.FQCAV, 0.0);
    EXPECT_EQ(w.prm.NWAK, 1);
    EXPECT_TRUE(w.sink.entries().empty()) << "nothing written without the debug switch";
}

TEST_F(RiseTest, StepsEndingUpwindAreNotStored)
{
    // Wind 10 m/s up to 1 m and 0.1 m/s above: a wide jet released at 0.9 m
    // keeps the excess of the lower wind and drifts upwind after ten steps;
    // it is held at x = 0 and integrated on until it sinks, storing
    // nothing more.
    plumex::Met& m = s->met;
    for (int k = 0; k < plumex::MXGLVL; ++k) m.GRIDWS[k] = m.GRIDHT[k] <= 1.0 ? 10.0 : 0.1;
    rise(0.9, 50.0, 290.0, 10.0);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(w.prm.X, 0.0);
    EXPECT_GT(w.prm.S, 100.0) << "well beyond the ten stored steps";
    for (std::size_t i = 0; i < 10; ++i) EXPECT_GT(xtr[i], 0.0) << i;
    EXPECT_LT(xtr[9], xtr[8]) << "drifting upwind";
    // Padded from point 10 with the final radius.
    for (std::size_t i = 10; i < 50; ++i) {
        EXPECT_EQ(xtr[i], xtr[9]);
        EXPECT_EQ(ztr[i], ztr[9]);
        EXPECT_EQ(rtr[i], w.prm.R);
    }
    EXPECT_GT(w.prm.R, rtr[9]);
}

TEST_F(RiseTest, SinkingPlumesAndTheLowestHeight)
{
    // Colder than the air: the plume starts to sink before its final-rise
    // distance (128 m) and the rise ends there.
    rise(10.0, 1.0, 250.0, 1.0);
    EXPECT_LT(w.prm.W, 0.0);
    EXPECT_LT(xtr[49], 128.0);
    EXPECT_EQ(xtr[49], w.prm.X);

    // Released at the ground behind a building, it is carried down to the
    // lowest height and no lower.
    building(25, 15, 60, 150.0);
    rise(0.0, 0.5, 250.0, 2.0);
    EXPECT_EQ(*std::min_element(ztr.begin(), ztr.end()), 0.001);
}

TEST_F(RiseTest, IntegrationThatNeedsTooManyStoredSteps)
{
    // A wide, fast, barely buoyant jet: the first step is 0.6 m and the
    // plume never reaches its final-rise distance (5017.6 m) within the
    // 5000 m of arc, so step 5001 would be stored. (Neutral air, so that it
    // keeps rising.)
    for (int k = 0; k < plumex::MXGLVL; ++k) s->met.GRIDTG[k] = 0.0;
    rise(10.0, 20.0, 290.0001, 100.0);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(w.prm.DS, 1.0) << "the step is set back on failure too";
    // The PRIME debug file is not open: the lines go to the report.
    auto ls = lines(s->fil.IOUNIT);
    EXPECT_EQ(find(ls, "Error in Subr. NUMRISE -- NN too large:"), " Error in Subr. NUMRISE -- NN too large:");
    EXPECT_EQ(values(ls, "                          NN   = "), std::vector<double>{5001});
    EXPECT_EQ(values(ls, "                          MXNW = "), std::vector<double>{5000});
    EXPECT_NE(find(ls, "capped/horizontal stacks with PRIME!"), "");
    EXPECT_TRUE(lines(s->fil.PRMDBUNT).empty());

    w.sink.clear();
    open(s->fil.PRMDBUNT, dir / "prime.dbg", platform::FileStatus::replace);
    rise(10.0, 20.0, 290.0001, 100.0);
    EXPECT_EQ(ierr, 1);
    ls = lines(s->fil.PRMDBUNT);
    EXPECT_EQ(find(ls, "Error in Subr. NUMRISE -- NN too large:"), " Error in Subr. NUMRISE -- NN too large:");
    EXPECT_TRUE(lines(s->fil.IOUNIT).empty());
}

TEST_F(RiseTest, AmbientAirOfAFewMicrokelvinFailsTheRise)
{
    // A surface temperature of 1e-6 K is only out of range, so a met hour
    // may give it, with a potential temperature of a few hundredths of a
    // kelvin that grows 0.002 K/m, and the densities that follow from them
    // (overflowing a few metres up). The plume element in that air leaves
    // the range of numbers: the rise fails, instead of extending a
    // trajectory of no numbers.
    plumex::Met& m = s->met;
    m.TA = 1.0e-6;
    for (int k = 0; k < plumex::MXGLVL; ++k) {
        m.GRIDPT[k] = 0.0155 + 0.002 * m.GRIDHT[k];
        m.GRIDTG[k] = 0.002;
    }
    plumex::grdden(*s);
    building(30, 40, 50, -25.0);
    rise(35.0, 1.25, 420.0, 12.0);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(w.prm.DS, 1.0);
}

// The driver of the current source: source 1, 30 m high, 2 m across,
// 400 K, 10 m/s, with the building of the examples 5 m ahead.
class PrmdelhTest : public RiseTest {
protected:
    void SetUp() override
    {
        RiseTest::SetUp();
        plumex::Sources& src = s->src;
        ASSERT_TRUE(src.SRCID.allocate({1}));
        ASSERT_TRUE(src.SRCTYP.allocate({1}));
        ASSERT_TRUE(src.SRCKIND.allocate({1}));
        src.SRCID(1) = "STACK1";
        src.SRCTYP(1) = "POINT";
        src.SRCKIND(1) = plumex::SourceKind::point;
        s->rs.PATH = "CN";
        w.ISRC = 1;
        w.HS = 30.0;
        w.DS = 2.0;
        w.TS = 400.0;
        w.VS = 10.0;
        w.DSFACT = 1.0;
        w.WAKE = true;
        building(25, 15, 60, 5.0);
        // The wake layer's meteorology: the fixture's effective values.
        w.prm.LAYER_UEFF = w.UEFF;
        w.prm.LAYER_SVEFF = w.SVEFF;
        w.prm.LAYER_SWEFF = w.SWEFF;
        w.prm.LAYER_TGEFF = w.TGEFF;
    }
};

TEST_F(PrmdelhTest, IntegratesAtTheSetUpThenInterpolates)
{
    s->ctl.PRIMEDBG = true;
    const plumex::ReceptorWork before = w;
    plumex::prime_rise_setup(*s, w);
    const plumex::PrimeWork& p = w.prm;
    EXPECT_EQ(p.HSEFF, 30.0);
    EXPECT_EQ(p.REFF, 1.0);
    EXPECT_FALSE(p.CAPPED);
    EXPECT_FALSE(p.RISE_FAILED);
    EXPECT_EQ(w.DHF, p.ZTR[49] - 30.0);
    // The integration's records are kept for the first receptor; the
    // set-up's sink and the receptor values are untouched.
    EXPECT_TRUE(w.sink.empty());
    EXPECT_EQ(w.SYAMB, before.SYAMB);
    EXPECT_EQ(w.SZAS, before.SZAS);
    const auto ls = lines(s->fil.PRMDBUNT, p.RISE);
    EXPECT_EQ(find(ls, "PRIME Module Results for Current Source and Hour"),
              " PRIME Module Results for Current Source and Hour");

    // A receptor interpolates, whatever the source values now say, and
    // marks the place of the rise's records once in its sink.
    w.HS = 99.0;
    w.TS = 300.0;
    bool in = !p.L_INWAKE_SAVE;
    plumex::prmdelh(*s, w, w, w.sink, 50.0, in);
    EXPECT_EQ(in, p.L_INWAKE_SAVE);
    EXPECT_NEAR(w.ZEFF, plumex::numgrad(50.0, p.XTR, p.ZTR), 1e-12);
    EXPECT_EQ(w.DHP, w.ZEFF - 30.0);
    EXPECT_GT(w.DHP, 0.0);
    plumex::prmdelh(*s, w, w, w.sink, 20.0, in);
    EXPECT_NEAR(w.DHP, plumex::numgrad(20.0, p.XTR, p.ZTR) - 30.0, 1e-12);
    ASSERT_EQ(w.sink.entries().size(), 1u);
    EXPECT_EQ(w.sink.entries()[0].kind, plumex::Sink::Entry::Kind::prime_rise);
    // Beyond the trajectory: the final rise.
    plumex::prmdelh(*s, w, w, w.sink, p.XTR[49], in);
    EXPECT_EQ(w.DHP, w.DHF);
    plumex::prmdelh(*s, w, w, w.sink, 1e6, in);
    EXPECT_EQ(w.DHP, w.DHF);

    // No building: nothing changes.
    w.WAKE = false;
    w.DHP = -7.0;
    w.sink.clear();
    plumex::prmdelh(*s, w, w, w.sink, 10.0, in);
    EXPECT_EQ(w.DHP, -7.0);
    EXPECT_TRUE(w.sink.empty());
}

TEST_F(PrmdelhTest, CappedAndHorizontalTypes)
{
    struct Case { const char* type; bool capped, horiz; } cases[] = {
        {"POINTCAP", true, false}, {"POINTHOR", false, true}, {"POINT", false, false}};
    for (const auto& c : cases) {
        s->src.SRCTYP(1) = c.type;
        s->src.SRCKIND(1) = plumex::source_kind(c.type);
        w.DSFACT = c.capped ? 2.0 : 1.0;
        plumex::prime_rise_setup(*s, w);
        EXPECT_EQ(w.prm.CAPPED, c.capped) << c.type;
        EXPECT_EQ(w.prm.HORIZ, c.horiz) << c.type;
    }
}

TEST_F(PrmdelhTest, RiseErrorIsFatal)
{
    w.HS = 10.0;
    w.DS = 40.0;
    w.TS = 290.0001;
    w.VS = 100.0;
    for (int k = 0; k < plumex::MXGLVL; ++k) s->met.GRIDTG[k] = 0.0;
    building(0, 0, 0);
    plumex::prime_rise_setup(*s, w);
    EXPECT_TRUE(w.prm.RISE_FAILED);
    EXPECT_TRUE(w.sink.empty());
    bool in = false;
    plumex::prmdelh(*s, w, w, w.sink, 50.0, in);
    EXPECT_TRUE(w.sink.runerr);
    // E499 is among the rise's records, for the receptor that reached it.
    EXPECT_TRUE(w.prm.RISE.runerr);
    const auto& es = w.prm.RISE.entries();
    const auto msg =
        std::find_if(es.begin(), es.end(), [](const auto& e) { return e.kind == plumex::Sink::Entry::Kind::message; });
    ASSERT_NE(msg, es.end());
    EXPECT_EQ(msg->path.str(), "CN");
    EXPECT_EQ(msg->modnam.str(), "PRMDELH     ");
    EXPECT_EQ(msg->type, 'E');
    EXPECT_EQ(msg->code.str(), "499");
    EXPECT_EQ(msg->detail.str(), "STACK1      ");
    EXPECT_EQ(w.prm.DS, 1.0);

    plumex::flush(*s, w.sink, w);
    EXPECT_TRUE(s->msg.RUNERR);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("PRIME plume rise error; check stack parameters for"), std::string::npos);
}

TEST_F(RiseTest, DebugTablesOfTheTrajectory)
{
    building(25, 15, 60, 5.0);
    rise(30.0, 1.0, 400.0, 10.0, true);
    auto ls = lines(s->fil.PRMDBUNT);
    const auto head = std::find(ls.begin(), ls.end(),
                                "    I          XTR        YTR        ZTR        RTR        sz?");
    ASSERT_NE(head, ls.end());
    ASSERT_GE(ls.end() - head, 52);
    for (int i = 1; i <= 50; ++i) {
        std::istringstream row(*(head + 1 + i));
        int k = 0;
        double x, y, z, r, sz;
        row >> k >> x >> y >> z >> r >> sz;
        EXPECT_EQ(k, i);
        EXPECT_NEAR(x, xtr[static_cast<std::size_t>(i - 1)], 5e-5);
        EXPECT_NEAR(sz, 0.8 * rtr[static_cast<std::size_t>(i - 1)], 5e-5);
    }
    // The step table: a header and one row per step up to 149.
    EXPECT_NE(find(ls, "   NNP       X      Y      Z      R      U     V      W     USC"), "");
    EXPECT_NE(find(ls, "      Initial Plume Temperature = "), "");
    EXPECT_EQ(values(ls, "      Initial Plume Temperature = "), std::vector<double>{400.0});

    // The wake along the trajectory: with the cavity starting upwind of the
    // source (building 70 m upwind, cavity from 60 m behind its face) a
    // row for it, the stack, then the 50 points.
    w.sink.clear();
    building(25, 15, 60, -70.0);
    plumex::wake_dfsn(*s, w, false, 20.0, 2.0, 3.0, 30.0, 27);
    ASSERT_LT(w.prm.XCAV[0], 0.0);
    plumex::wake_dbg(*s, w, 27, xtr, ytr, ztr, rtr, false, 30.0);
    ls = lines(27);
    const auto cols = std::find(ls.begin(), ls.end(),
                                "     XB      X      Z   Hwake   Hcav    Sz     Sy    Ufac  dUfac  R->Sz  dRdx  Pos  "
                                "Szcav  Sycav");
    ASSERT_NE(cols, ls.end());
    ASSERT_EQ(ls.end() - cols, 1 + 1 + 52 + 1);
    std::istringstream cav(*(cols + 2));
    double xb, x, z;
    cav >> xb >> x >> z;
    EXPECT_NEAR(x, w.prm.XCAV[0], 0.05);
    EXPECT_NEAR(xb, w.prm.XCAV[0] + 70.0, 0.05);
    EXPECT_EQ(z, 0.0);
    std::istringstream stack(*(cols + 3));
    stack >> xb >> x >> z;
    EXPECT_EQ(xb, 70.0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(z, 30.0);
}

TEST_F(RiseTest, AmbientValuesDerivativesAndWakeGrowth)
{
    plumex::Met& m = s->met;
    for (int k = 0; k < plumex::MXGLVL; ++k) m.GRIDWS[k] = 2.0 + 0.01 * m.GRIDHT[k];
    m.ZBASE = 100.0;
    // 25 m lies between the grid levels 20 and 30.
    plumex::ZmetValues v = plumex::zmet(*s, 25.0);
    EXPECT_NEAR(v.ua, 2.25, 1e-12);
    EXPECT_NEAR(v.ta, 290.0 - 100.0 * 0.00977, 1e-9);
    EXPECT_NEAR(v.dudz, 0.01, 1e-12);
    EXPECT_NEAR(v.ra, 1.2, 1e-12);
    EXPECT_NEAR(v.dpdz, 0.00977, 1e-12);
    s->opt.WSMIN = 2.5;
    EXPECT_EQ(plumex::zmet(*s, 25.0).ua, 2.5) << "at least WSMIN";
    EXPECT_NEAR(plumex::zmet(*s, 6000.0).ua, 62.0, 1e-9) << "the top layer extended";

    plumex::PrimeWork& p = w.prm;
    p.R = 2;
    p.U = 3;
    p.W = 4;
    p.V = 0;
    p.USC = 5;
    p.PHI = std::atan(4.0 / 3.0);
    p.DEN = 1.1;
    p.TP = 300;
    std::array<double, 7> d = plumex::rate(*s, p, 4.0, 0.1, 1.2, 0.01, 290.0, 0.1);
    EXPECT_NEAR(d[0], 10.5888, 1e-12) << "entrainment";
    EXPECT_NEAR(d[1], -1.76, 1e-12);
    EXPECT_NEAR(d[2], 3.922464, 1e-12);
    EXPECT_NEAR(d[3], -0.36294858, 1e-12);
    EXPECT_NEAR(d[4], 0.8, 1e-15);
    EXPECT_NEAR(d[5], 0.6, 1e-15);
    EXPECT_EQ(d[6], 0.0);
    d = plumex::rate(*s, p, 4.0, 0.1, 1.2, 0.01, 290.0, 10.0);
    EXPECT_NEAR(d[0], 192.0, 1e-12) << "growth imposed by the wake";

    p.NWAK = 3;
    p.XWAK = {};
    p.DRWAK = {};
    p.XWAK[0] = 10;
    p.XWAK[1] = 20;
    p.XWAK[2] = 40;
    p.DRWAK[0] = 0.0;
    p.DRWAK[1] = 0.2;
    p.DRWAK[2] = 0.1;
    struct Case { double x, drdx; } cases[] = {{5, 0}, {10, 0}, {15, 0.1}, {30, 0.15}, {40, 0.1}, {41, 0}};
    for (const auto& c : cases) EXPECT_NEAR(plumex::wake_drdx(p, c.x), c.drdx, 1e-15) << c.x;
    p.NWAK = 1;
    EXPECT_EQ(plumex::wake_drdx(p, 10.0), 0.0);
}

}  // namespace
