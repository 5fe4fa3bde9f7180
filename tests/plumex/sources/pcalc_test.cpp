// The point-source driver: its set-up for the source and hour, the
// receptor values and where they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../plume/source_fixture.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/qorcalc.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/sources/driver.hpp"
#include "plumex/sources/pcalc.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::RunSize;
using plumex_test::SourceTest;

class PointSourceTest : public SourceTest {
protected:
    // The five receptor values are all 0.
    static bool cleared(const plumex::Work& v)
    {
        const plumex::TypeValues zero{};
        return v.HRVAL == zero && v.QORVAL == zero && v.QORPLM == zero && v.QORPAN == zero &&
               v.PRMVAL == zero;
    }

    // Source 1 a 35 m stack at the centre of a 5 x 5 grid of 200 m spacing:
    // 24 receptors at 5 distances (a rotated distance may differ in its
    // last bit).
    void stack_in_grid()
    {
        point(1, SourceKind::point, 0.0, 0.0, 35.0);
        int n = 0;
        for (double x : {-400.0, -200.0, 0.0, 200.0, 400.0}) {
            for (double y : {-400.0, -200.0, 0.0, 200.0, 400.0}) receptor(++n, x, y);
        }
    }

    // The hour of source 1 at the 25 receptors, with the memo tables on or
    // off: the sums of every receptor, or (stored) the values kept for the
    // NO2 conversion.
    std::vector<double> grid_values(bool memo, bool stored = false)
    {
        s->calc.MEMO = memo;
        s->res.AVEVAL.fill(0.0);
        if (stored) s->calc.CHI.fill(0.0);
        w.ISRC = 1;
        plumex::pcalc(*s, w);
        std::vector<double> v;
        for (int r = 1; r <= 25; ++r) v.push_back(stored ? s->calc.CHI(r, 1, 1) : sum(r));
        return v;
    }
};

TEST_F(PointSourceTest, TransportDirectionAtHalfTheFinalRise)
{
    size_run({});
    hour(true);
    plumex::Met& m = s->met;
    // The direction is below at the levels up to top, above higher up.
    struct Case {
        double hs, dhfqor, top, below, above, wdir;
    } cases[] = {
        // ZW 57.5 m between the levels at 50 and 60 m, across north both ways.
        {40.0, 35.0, 50.0, 350.0, 10.0, 5.0},
        {40.0, 35.0, 50.0, 10.0, 350.0, 355.0},
        {40.0, 35.0, 50.0, 120.0, 120.0, 120.0},
        // ZW capped at 4000 m, the level below a change of direction.
        {3000.0, 4000.0, 4000.0, 200.0, 240.0, 200.0},
    };
    for (const Case& c : cases) {
        m.GRIDWD.fill(c.below);
        for (std::size_t i = 0; i < plumex::MXGLVL; ++i) {
            if (m.GRIDHT[i] > c.top) m.GRIDWD[i] = c.above;
        }
        w.HS = c.hs;
        w.DHFQOR = c.dhfqor;
        w.ISRC = 1;
        plumex::transport_direction(*s, w);
        EXPECT_NEAR(w.WDIR, c.wdir, 1e-9) << c.below << " " << c.above;
        const double afv = c.wdir >= 180.0 ? c.wdir - 180.0 : c.wdir + 180.0;
        EXPECT_NEAR(w.AFV, afv, 1e-9);
        EXPECT_NEAR(s->src.AAFV(1), afv, 1e-9);
        EXPECT_NEAR(s->src.AWDSIN(1), std::sin(c.wdir * M_PI / 180.0), 1e-12);
        EXPECT_NEAR(s->src.AWDCOS(1), std::cos(c.wdir * M_PI / 180.0), 1e-12);
    }
}

TEST_F(PointSourceTest, ReleaseHeightAfterStackTipDownwash)
{
    size_run({.rec = 1, .src = 1});
    hour(true);
    // A slow exit (2 m/s) against the wind at the stack top: downwash
    // HS - 2 DS (1.5 - VS/US) unless the release is horizontal or the
    // option is off; a capped stack always, with 0.001 m/s.
    struct Case {
        SourceKind kind;
        bool nostd;
        double vs;
    } cases[] = {
        {SourceKind::point, false, 2.0},    {SourceKind::point, true, 2.0},
        {SourceKind::pointhor, false, 2.0}, {SourceKind::pointcap, false, 2.0},
        {SourceKind::pointcap, true, 2.0},
    };
    for (const Case& c : cases) {
        s->opt.NOSTD = c.nostd;
        point(1, c.kind, 0.0, 0.0, 50.0, 100.0, 400.0, c.vs, 2.0);
        w.ISRC = 1;
        ASSERT_TRUE(plumex::point_setup(*s, w));
        double expected = 50.0;
        if (c.kind == SourceKind::point && !c.nostd) expected = 50.0 - 4.0 * (1.5 - c.vs / w.US);
        if (c.kind == SourceKind::pointcap) expected = 50.0 - 4.0 * (1.5 - 0.001 / w.US);
        EXPECT_NEAR(w.HSP, expected, 1e-12) << static_cast<int>(c.kind) << c.nostd;
        EXPECT_GT(w.US, 2.0 / 1.5);
    }
}

TEST_F(PointSourceTest, StableFinalRiseEndsAtTheReleaseHeightMeteorology)
{
    size_run({.rec = 1, .src = 1});
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 50.0);
    w.ISRC = 1;
    ASSERT_TRUE(plumex::point_setup(*s, w));
    EXPECT_EQ(w.UP, w.US);
    EXPECT_EQ(w.TGP, w.TGS);
    EXPECT_DOUBLE_EQ(w.BVF, std::sqrt(9.80616 * w.TGS / w.PTS));
    EXPECT_DOUBLE_EQ(w.BVPRIM, 0.7 * w.BVF);
    EXPECT_EQ(w.DHCRIT, w.DHFQOR);
    EXPECT_EQ(w.XFINAL, w.XMAX);
    // Where the profiles are the release-height values all the way up, the
    // first pass already agrees with the rise at the release height.
    plumex::Met& m = s->met;
    m.GRIDWS.fill(w.US);
    m.GRIDSV.fill(w.SVS);
    m.GRIDTG.fill(w.TGS);
    m.GRIDPT.fill(w.PTS);
    plumex::distf(*s, w);
    const double release = w.DHFQOR;
    plumex::stable_final_rise(*s, w);
    EXPECT_DOUBLE_EQ(w.DHFQOR, release);
}

TEST_F(PointSourceTest, BuoyancyFluxTakesTheReleaseHeightTemperature)
{
    // The ambient temperature of the fluxes is the one at the top of the
    // stack (PTS less the dry lapse from sea level to the release height
    // above the profile base), not the surface value of the hour.
    size_run({.rec = 1, .src = 1});
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 50.0, 100.0, 400.0, 15.0, 2.0);
    s->met.ZBASE = 1000.0;  // the profile base (PROFBASE)
    w.ISRC = 1;
    ASSERT_TRUE(plumex::point_setup(*s, w));
    const double ta = w.PTS - (1000.0 + 50.0) * 0.00977;
    ASSERT_GT(std::abs(ta - s->met.TA), 1.0);
    const double e = 15.0 * 2.0 * 2.0 * (0.25 / 400.0);
    EXPECT_NEAR(w.FB, 9.80616 * e * (400.0 - ta), 1e-9 * w.FB);
    EXPECT_NEAR(w.FM, e * 15.0 * ta, 1e-9 * w.FM);
}

TEST_F(PointSourceTest, ZeroRateTouchesNoReceptor)
{
    size_run({.rec = 2, .src = 2, .narc = 1}, true);
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 50.0, 0.0);
    receptor(1, 1000.0, 0.0);
    receptor(2, 2000.0, 0.0);
    s->calc.CHI.fill(5.0);
    s->src.EVAL(1) = true;
    s->rec.NDXARC(1) = 1;
    s->out.IELUNT(1) = 41;
    open(41, dir / "eval.out", platform::FileStatus::replace);
    w.ISRC = 1;
    w.IREC = -1;
    plumex::pcalc(*s, w);
    EXPECT_EQ(w.IREC, -1);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(s->calc.CHI(r, 1, 1), 0.0);
        EXPECT_EQ(s->calc.CHI(r, 2, 1), 5.0);  // another source's store
    }
    EXPECT_TRUE(cleared(w));
    EXPECT_TRUE(platform::ok(s->io.units.flush(41)));
    EXPECT_TRUE(plumex_test::read_lines(dir / "eval.out").empty());
    EXPECT_TRUE(messages().empty());

    // With a rate the evaluation file gets its record.
    s->opt.OLM = false;
    s->src.AQS(1) = 100.0;
    plumex::pcalc(*s, w);
    EXPECT_TRUE(platform::ok(s->io.units.flush(41)));
    EXPECT_EQ(plumex_test::read_lines(dir / "eval.out").size(), 5u);
}

TEST_F(PointSourceTest, ExcludedReceptorsGetNoValue)
{
    size_run({.rec = 4, .src = 1});
    hour(true);
    s->calc.MAXDIST = 5000.0;
    point(1, SourceKind::point, 100.0, 100.0, 50.0);
    receptor(1, 100.5, 100.0);  // 0.5 m from the stack
    receptor(2, 6100.0, 100.0);  // beyond MAXDIST
    receptor(3, 1100.0, 100.0);
    receptor(4, 5000.0, 200.0);  // 4901 m
    w.ISRC = 1;
    plumex::pcalc(*s, w);
    EXPECT_EQ(sum(1), 0.0);
    EXPECT_EQ(sum(2), 0.0);
    EXPECT_GT(sum(3), 0.0);
    EXPECT_GT(sum(4), 0.0);
    EXPECT_TRUE(cleared(w));
}

TEST_F(PointSourceTest, AValueThatIsNotANumberReachesNoSumAndStopsTheRun)
{
    // Receptor 2 gets NaN: receptor 1 keeps its sum, the source is
    // abandoned there, E404 names the source and the run must stop. The
    // same holds for the store of an NO2 method.
    for (const bool olm : {false, true}) {
        fresh();
        size_run({.rec = 3, .src = 1}, olm);
        hour(true);
        point(1, SourceKind::point, 0.0, 0.0, 50.0);
        for (int r = 1; r <= 3; ++r) receptor(r, 1000.0 * r, 0.0);
        s->calc.CHI.fill(5.0);
        w.ISRC = 1;
        plumex::receptor_loop(*s, w, 0.0, false,
                              [](const plumex::State&, const plumex::SourceWork&, plumex::ReceptorWork& v,
                                 plumex::Sink&) {
                                  v.HRVAL[0] = v.IREC == 2 ? std::nan("") : 1.0;
                                  return true;
                              });
        EXPECT_EQ(message_ids(), std::vector<std::string>{"E404 S1"}) << olm;
        EXPECT_TRUE(s->msg.RUNERR) << olm;
        EXPECT_TRUE(cleared(w)) << olm;
        if (olm) {
            EXPECT_EQ(s->calc.CHI(1, 1, 1), 1.0);
            EXPECT_EQ(s->calc.CHI(2, 1, 1), 5.0);
            EXPECT_EQ(s->calc.CHI(3, 1, 1), 5.0);
        } else {
            EXPECT_EQ(sum(1), 1.0);
            EXPECT_EQ(sum(2), 0.0);
            EXPECT_EQ(sum(3), 0.0);
        }
    }
}

TEST_F(PointSourceTest, MeanderMemoUnderOlmAndArm2KeepsTheStoredValuesToTheBit)
{
    // A 5 x 5 grid about the stack, as above: under OLM and ARM2 the
    // stored values are those of the memo-off pass; under PVMRM the memo
    // stays off (its conversion reads the plume values each receptor's
    // evaluation leaves).
    enum class Method { olm, arm2, pvmrm };
    for (Method m : {Method::olm, Method::arm2, Method::pvmrm}) {
        fresh();
        s->opt.ARM2 = m == Method::arm2;
        size_run({.rec = 25, .src = 1}, m == Method::olm, m == Method::pvmrm);
        ASSERT_TRUE(s->opt.ARM2 == (m == Method::arm2));
        ASSERT_TRUE(s->calc.CHI.allocated());
        stack_in_grid();
        w = plumex::Work{};
        plumex::size_work(*s, w);
        const auto stored = [&](bool memo) { return grid_values(memo, true); };
        for (bool stable : {true, false}) {
            hour(stable);
            const std::vector<double> with = stored(true);
            const std::size_t kept = w.memo.meander.size();
            EXPECT_EQ(with, stored(false)) << static_cast<int>(m) << stable;
            EXPECT_GT(*std::max_element(with.begin(), with.end()), 0.0) << static_cast<int>(m) << stable;
            if (m == Method::pvmrm) {
                EXPECT_EQ(kept, 0u) << stable;
            } else {
                EXPECT_GE(kept, 5u) << static_cast<int>(m) << stable;
                EXPECT_LE(kept, 10u) << static_cast<int>(m) << stable;
            }
        }
    }
}

TEST_F(PointSourceTest, NitrogenDioxideMethodsStoreInsteadOfSumming)
{
    // The same hour summed, then kept in the store for OLM and for PVMRM.
    const auto run = [this](bool olm, bool pvmrm) {
        fresh();
        size_run({.rec = 3, .src = 1}, olm, pvmrm);
        hour(true);
        s->calc.MAXDIST = 5000.0;
        point(1, SourceKind::point, 0.0, 0.0, 50.0);
        receptor(1, 800.0, 30.0);
        receptor(2, 2000.0, -60.0);
        receptor(3, 9000.0, 0.0);  // excluded
        w = plumex::Work{};
        plumex::size_work(*s, w);
        w.ISRC = 1;
        if (pvmrm) {
            for (plumex::Array<double>* a : {&s->calc.HECNTR, &s->calc.PPFACT, &s->calc.FOPTS}) a->fill(9.0);
        }
        plumex::pcalc(*s, w);
        EXPECT_TRUE(cleared(w));
    };
    run(false, false);
    const double summed[] = {sum(1), sum(2), sum(3)};
    EXPECT_GT(summed[0], 0.0);
    EXPECT_GT(summed[1], 0.0);
    for (bool pvmrm : {false, true}) {
        run(!pvmrm, pvmrm);
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(sum(r), 0.0) << r;
            EXPECT_DOUBLE_EQ(s->calc.CHI(r, 1, 1), summed[r - 1]) << r;
        }
    }
    // The plume values of the stable plume for the conversion; nothing of
    // a penetrated plume; the excluded receptor's entries cleared.
    EXPECT_GT(s->calc.HECNTR(1, 1), 50.0);
    EXPECT_EQ(s->calc.PPFACT(1, 1), 0.0);
    EXPECT_GE(s->calc.FOPTS(1, 1), 0.5);
    EXPECT_EQ(s->calc.HECNTR(3, 1), 0.0);
    EXPECT_EQ(s->calc.FOPTS(3, 1), 0.0);
}

TEST_F(PointSourceTest, EffectiveSigmaYTakesTheCoherentPlumeAlone)
{
    size_run({.rec = 1, .src = 1});
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 50.0);
    w.ISRC = 1;
    ASSERT_TRUE(plumex::point_setup(*s, w));
    receptor(1, 1500.0, 40.0);
    plumex::xydist(*s, w, w, w.sink, 1);
    ASSERT_TRUE(plumex::point_value(*s, w, w, w.sink));
    const double both = w.HRVAL[0];
    EXPECT_GT(w.QORPAN[0], 0.0);

    s->opt.L_EFFSIGY = true;
    ASSERT_TRUE(plumex::point_value(*s, w, w, w.sink));
    EXPECT_EQ(w.QORPAN[0], 0.0);
    EXPECT_EQ(w.QORVAL[0], w.QORPLM[0]);
    EXPECT_EQ(w.HRVAL[0], w.QORPLM[0]);
    EXPECT_GT(w.HRVAL[0], 0.0);
    EXPECT_NE(w.HRVAL[0], both);
    // The coherent plume's spread widened by the meander weight.
    EXPECT_GT(w.SYEFF, w.SY);
    // Beyond 4 SYEFF from the centre line: nothing.
    receptor(1, 1500.0, 4.0 * w.SYEFF + 5.0);
    plumex::xydist(*s, w, w, w.sink, 1);
    ASSERT_TRUE(plumex::point_value(*s, w, w, w.sink));
    EXPECT_EQ(w.HRVAL[0], 0.0);
}

TEST_F(PointSourceTest, UrbanOrRuralMeteorology)
{
    size_run({.rec = 1, .src = 2, .nurb = 2});
    hour(true);
    plumex::Urban& u = s->urb;
    plumex::Met& m = s->met;
    u.URBAN = true;
    u.NUMURB = 2;
    u.ZIURB(2) = 250.0;
    u.URBOBULEN(2) = -30.0;
    u.URBUSTR(2) = 0.45;
    for (int k = 1; k <= plumex::MXGLVL; ++k) {
        u.GRDSVU(k, 2) = 0.7;
        u.GRDSWU(k, 2) = 0.6;
        u.GRDTGU(k, 2) = 0.001;
        u.GRDPTU(k, 2) = 295.0;
    }
    u.IURBGRP(1, 2) = 1;  // source 1 is in the second area
    s->src.URBSRC(1) = "Y";
    const plumex::Met rural = m;
    struct Case {
        int src;
        bool stable, transition, urban;
    } cases[] = {
        {1, true, false, true}, {1, false, false, false}, {1, false, true, true},
        {1, true, false, true}, {2, true, false, false},  // a rural source after an urban one
    };
    for (const Case& c : cases) {
        m.STABLE = c.stable;
        m.UNSTAB = !c.stable;
        u.L_MORNINGTRANS(2) = c.transition;
        w.ISRC = c.src;
        w.URBSRC_Y = s->src.URBSRC(c.src) == "Y";
        // Whole-layer sums and a plume's layer values kept from the grids
        // before: the grids may change, so they are forgotten (a later
        // caller, such as the NO2 conversion's plume steps, has no set-up
        // of its own to clear them).
        const auto key = plumex::BitsKey<1>::of({1.0});
        w.memo.layers.insert(key, {});
        w.memo.layer[0].known = true;
        ASSERT_TRUE(plumex::urban_met(*s, w, "PCALC"));
        EXPECT_EQ(w.memo.layers.find(key), nullptr);
        EXPECT_FALSE(w.memo.layer[0].known);
        EXPECT_EQ(m.URBSTAB, c.urban) << c.src << c.stable << c.transition;
        if (c.urban) {
            EXPECT_EQ(w.IURB, 2);
            EXPECT_EQ(m.ZI, 300.0);  // the mechanical height is above the urban one
            EXPECT_EQ(m.OBULEN, 30.0);
            EXPECT_EQ(m.USTAR, 0.45);
            EXPECT_EQ(m.GRIDSV[40], 0.7);
            EXPECT_EQ(m.GRIDPT[0], 295.0);
        } else {
            EXPECT_EQ(m.ZI, rural.ZIRUR);
            EXPECT_EQ(m.OBULEN, rural.RUROBULEN);
            EXPECT_EQ(m.GRIDSV, rural.GRDSVR);
            EXPECT_EQ(m.GRIDTG, rural.GRDTGR);
        }
        // The wind grids are never switched.
        EXPECT_EQ(m.GRIDWS, rural.GRIDWS);
    }
}

TEST_F(PointSourceTest, UrbanSourceOutsideEveryUrbanAreaEndsTheRun)
{
    size_run({.rec = 1, .src = 1, .nurb = 1});
    hour(true);
    s->urb.URBAN = true;
    s->urb.NUMURB = 1;
    s->src.URBSRC(1) = "Y";
    s->src.SRCID(1) = "STACK1";
    point(1, SourceKind::point, 0.0, 0.0, 50.0);
    receptor(1, 1000.0, 0.0);
    w.ISRC = 1;
    w.IURB = 1;  // left by an earlier source: not to be used
    const double zi = s->met.ZI;
    plumex::pcalc(*s, w);
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(message_ids(), (std::vector<std::string>{"E407 STACK1"}));
    EXPECT_EQ(message_records()[0].module, "PCALC");
    EXPECT_EQ(sum(1), 0.0);
    EXPECT_EQ(s->met.ZI, zi);
    EXPECT_FALSE(s->met.URBSTAB);
}

TEST_F(PointSourceTest, OneHourOfThreeStackTypes)
{
    // Each source in a group of its own, over a 5 x 5 grid.
    size_run({.rec = 25, .grp = 3, .typ = 2, .src = 3});
    types(true, false, true, false);
    s->dep.LDGAS = true;
    s->dep.LUSERVD = true;
    s->dep.USERVD = 0.01;
    hour(true);
    point(1, SourceKind::point, 0.0, 0.0, 60.0);
    point(2, SourceKind::pointcap, 0.0, 50.0, 60.0);
    point(3, SourceKind::pointhor, 0.0, -50.0, 60.0);
    for (int g = 1; g <= 3; ++g) {
        for (int i = 1; i <= 3; ++i) s->grp.IGROUP(i, g) = i == g ? 1 : 0;
    }
    int n = 0;
    for (double x : {-1000.0, 500.0, 1000.0, 2000.0, 4000.0}) {
        for (double y : {-200.0, -50.0, 0.0, 50.0, 200.0}) receptor(++n, x, y);
    }
    for (int i = 1; i <= 3; ++i) {
        w.ISRC = i;
        plumex::pcalc(*s, w);
        ASSERT_FALSE(s->msg.RUNERR);
    }

    // Each receptor's sums: the coherent and the meander value blended.
    plumex::Work v;
    plumex::size_work(*s, v);
    for (int i = 1; i <= 3; ++i) {
        v.ISRC = i;
        ASSERT_TRUE(plumex::point_setup(*s, v));
        for (int r = 1; r <= 25; ++r) {
            plumex::xydist(*s, v, v, v.sink, r);
            plumex::TypeValues plume{}, meander{};
            v.XDIST = v.X;
            plumex::qorcalc(*s, v, v, v.sink, v.X, true, plume);
            v.XDIST = v.DISTR;
            plumex::qorcalc(*s, v, v, v.sink, v.DISTR, false, meander);
            const double fran = plumex::meander_weight(*s, v, v, v.sink);
            for (int t = 1; t <= 2; ++t) {
                const auto k = static_cast<std::size_t>(t - 1);
                EXPECT_DOUBLE_EQ(sum(r, t, i), fran * meander[k] + (1.0 - fran) * plume[k])
                    << i << " " << r << " " << t;
                if (v.X > 0.0 && std::abs(v.Y) <= 50.0) {
                    EXPECT_GT(sum(r, t, i), 0.0) << i << " " << r;
                }
            }
        }
    }
    // The stack types differ in their rise: the capped and the horizontal
    // releases reach less far up than the open stack.
    EXPECT_GT(sum(13, 1, 1), 0.0);
    EXPECT_NE(sum(13, 1, 1), sum(13, 1, 2));
}

}  // namespace

TEST_F(PointSourceTest, DebugRecordsOfEachComponentInOrder)
{
    // With the model debug file: each component's heading, its value's
    // factors, the receptor block, then the meander decomposition.
    for (const bool effsigy : {false, true}) {
        fresh();
        size_run({.rec = 1, .src = 1});
        hour(true);
        point(1, SourceKind::point, 0.0, 0.0, 50.0);
        receptor(1, 500.0, 0.0);
        s->opt.L_EFFSIGY = effsigy;
        s->ctl.DEBUG = true;
        open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
        w.ISRC = 1;
        plumex::pcalc(*s, w);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));
        const std::vector<std::string> all = plumex_test::read_lines(dir / "debug.out");
        // The lines that open each record, in the order they come.
        std::vector<std::string> order;
        for (const std::string& l : all) {
            for (const char* head : {"SRCID: ", "COHERENT PLUME COMPONENT ", "MEANDER COMPONENT ", " ITYP = ",
                                     "  REC   REC-X", "QORVAL(ITYP) = FRAN", "MEANDER FACTOR, FRAN = "}) {
                if (l.rfind(head, 0) == 0) order.push_back(head);
            }
        }
        std::vector<std::string> expected = {"SRCID: ", "COHERENT PLUME COMPONENT ", " ITYP = ", "  REC   REC-X"};
        if (!effsigy) {
            for (const char* h : {"SRCID: ", "MEANDER COMPONENT ", " ITYP = ", "  REC   REC-X"}) expected.push_back(h);
        }
        expected.push_back("QORVAL(ITYP) = FRAN");
        expected.push_back("MEANDER FACTOR, FRAN = ");
        EXPECT_EQ(order, expected) << effsigy;
        EXPECT_EQ(std::count(all.begin(), all.end(), "SRCID: S1      "), effsigy ? 1 : 2);
        if (effsigy) {
            EXPECT_NE(std::find(all.begin(), all.end(), "MEANDER FACTOR, FRAN =    0.0000000    "), all.end());
        }
        EXPECT_NE(std::find(all.begin(), all.end(), " ITYP = 1  CONC"), all.end());
    }
}

TEST_F(PointSourceTest, MeanderComponentOfARepeatedDistanceComesFromTheMemo)
{
    size_run({.rec = 25});
    stack_in_grid();
    const auto sums = [&](bool memo) { return grid_values(memo); };
    for (bool stable : {true, false}) {
        hour(stable);
        const std::vector<double> with = sums(true);
        EXPECT_GE(w.memo.meander.size(), 5u) << stable;
        EXPECT_LE(w.memo.meander.size(), 10u) << stable;
        EXPECT_EQ(with, sums(false)) << stable;
        EXPECT_GT(*std::max_element(with.begin(), with.end()), 0.0) << stable;
    }

    // An evaluation that raises a message is not kept: every receptor
    // raises its own.
    hour(true);
    s->sz.L_USERFRANMAX = true;
    s->opt.FRANMAX = 0.01;
    const std::size_t before = messages().size();
    sums(true);
    EXPECT_EQ(w.memo.meander.size(), 0u);
    const std::size_t with = messages().size() - before;
    sums(false);
    EXPECT_EQ(messages().size() - before - with, with);
    EXPECT_EQ(with, 24u);
}
