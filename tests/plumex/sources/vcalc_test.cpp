// The volume-source driver: its set-up, the exclusion radius, the
// components at a receptor, where the values go, and one hour of a volume
// and a point source with deposition and depletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../plume/source_fixture.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/sources/calc.hpp"
#include "plumex/sources/pcalc.hpp"
#include "plumex/sources/vcalc.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::SourceTest;

class VolumeSourceTest : public SourceTest {
protected:
    // A stable hour and a volume source at the origin released at hs.
    void set_up(int nrec, double hs, double syinit, double szinit)
    {
        size_run({.rec = nrec, .src = 1});
        hour(true);
        volume(1, 0.0, 0.0, hs, syinit, szinit);
        w.ISRC = 1;
    }
};

TEST_F(VolumeSourceTest, ExclusionRadiusFromTheInitialSize)
{
    struct Case {
        double syinit, distr;
        bool computed;
    } cases[] = {
        {10.0, 22.4, false}, {10.0, 22.6, true}, {0.0, 0.5, false}, {0.0, 0.98, false},
        {0.0, 1.0, true},
    };
    for (const Case& c : cases) {
        fresh();
        set_up(1, 2.0, c.syinit, 1.0);
        receptor(1, c.distr, 0.0);
        plumex::vcalc(*s, w);
        EXPECT_DOUBLE_EQ(w.XRAD, 2.15 * c.syinit);
        EXPECT_EQ(sum(1) > 0.0, c.computed) << c.syinit << " " << c.distr;
        if (!c.computed) {
            EXPECT_EQ(w.HRVAL[0], 0.0);
        }
    }
}

TEST_F(VolumeSourceTest, ZeroRateResetsTheArcsAndTouchesNoReceptor)
{
    size_run({.rec = 2, .src = 1, .narc = 1}, true);
    hour(true);
    volume(1, 0.0, 0.0, 5.0, 3.0, 2.0, 0.0);
    receptor(1, 200.0, 0.0);
    receptor(2, 400.0, 0.0);
    s->calc.CHI.fill(5.0);
    s->src.EVAL(1) = true;
    s->rec.NDXARC(1) = s->rec.NDXARC(2) = 1;
    s->out.IELUNT(1) = 41;
    s->res.ARCMAX(1) = 99.0;
    open(41, dir / "eval.out", platform::FileStatus::replace);
    w.ISRC = 1;
    w.IREC = -1;
    plumex::vcalc(*s, w);
    EXPECT_EQ(s->res.ARCMAX(1), 0.0);  // the arcs were reset all the same
    EXPECT_EQ(w.IREC, -1);
    EXPECT_EQ(s->calc.CHI(1, 1, 1), 0.0);
    EXPECT_EQ(s->calc.CHI(2, 1, 1), 0.0);
    EXPECT_TRUE(platform::ok(s->io.units.flush(41)));
    EXPECT_TRUE(plumex_test::read_lines(dir / "eval.out").empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(VolumeSourceTest, ReceptorsUpwindAndOffTheCentreLine)
{
    set_up(1, 5.0, 3.0, 2.0);
    ASSERT_TRUE(plumex::volume_setup(*s, w));
    // 300 m upwind: the meander component alone.
    receptor(1, -300.0, 0.0);
    plumex::xydist(*s, w, w, w.sink, 1);
    ASSERT_LT(w.X, 1.0);
    const double fran = plumex::volume_value(*s, w, w, w.sink);
    EXPECT_EQ(w.QORPLM[0], 0.0);
    EXPECT_GT(w.QORPAN[0], 0.0);
    EXPECT_GT(fran, 0.0);
    EXPECT_DOUBLE_EQ(w.HRVAL[0], fran * w.QORPAN[0]);
    // With the effective sigma-y, the coherent plume alone: nothing upwind
    // and nothing beyond 4 SYEFF, something on the centre line.
    s->opt.L_EFFSIGY = true;
    EXPECT_EQ(plumex::volume_value(*s, w, w, w.sink), 0.0);
    EXPECT_EQ(w.HRVAL[0], 0.0);
    EXPECT_EQ(w.QORPAN[0], 0.0);
    receptor(1, 300.0, 0.0);
    plumex::xydist(*s, w, w, w.sink, 1);
    plumex::volume_value(*s, w, w, w.sink);
    EXPECT_GT(w.HRVAL[0], 0.0);
    EXPECT_GT(w.SYEFF, w.SY);
    receptor(1, 300.0, 4.0 * w.SYEFF + 2.0);
    plumex::xydist(*s, w, w, w.sink, 1);
    plumex::volume_value(*s, w, w, w.sink);
    EXPECT_EQ(w.HRVAL[0], 0.0);
}

TEST_F(VolumeSourceTest, SetUpForTheHour)
{
    set_up(1, 0.0, 3.0, 2.0);
    s->dep.LWGAS = true;
    s->dep.HENRY(1) = 0.06;
    s->dep.PDIFF(1) = 0.1;
    s->dep.PDIFFW(1) = 1.0e-5;
    s->met.PRATE = 1.5;
    // The direction turns with height: the release height's is the source's.
    plumex::Met& m = s->met;
    for (std::size_t i = 0; i < plumex::MXGLVL; ++i) m.GRIDWD[i] = 200.0 + 0.05 * m.GRIDHT[i];
    struct Case {
        double hs;
    } cases[] = {{10.0}, {600.0}, {9990.0}};
    for (const Case& c : cases) {
        volume(1, 0.0, 0.0, c.hs, 3.0, 2.0);
        w.WAKE = true;
        ASSERT_TRUE(plumex::volume_setup(*s, w));
        EXPECT_FALSE(w.WAKE);
        EXPECT_EQ(w.HSP, c.hs);
        EXPECT_EQ(w.PPF, 0.0);
        EXPECT_EQ(w.FB, 0.0);
        // The layer top from the release height and the spread 20 km out,
        // within 500 m and 10 km.
        const double top = std::max({c.hs + 2.15 * w.SZAS, s->met.ZI, 500.0});
        EXPECT_DOUBLE_EQ(w.ZSUBP, std::min(top, 10000.0)) << c.hs;
        EXPECT_GE(w.ZSUBP, 500.0);
        EXPECT_LE(w.ZSUBP, 10000.0);
        EXPECT_GT(w.GSCVRT, 0.0);
        if (c.hs < 5000.0) {
            EXPECT_NEAR(w.WDIR, 200.0 + 0.05 * c.hs, 1e-9);
        }
        EXPECT_EQ(s->src.AWDSIN(1), w.WDSIN);
        EXPECT_EQ(s->src.AWDCOS(1), w.WDCOS);
        EXPECT_EQ(s->src.AAFV(1), w.AFV);
    }
}

TEST_F(VolumeSourceTest, ConvectiveHourAboveTheMixingHeightIsStableType)
{
    size_run({.rec = 1, .src = 1});
    hour(false);  // ZI 1200 m
    volume(1, 0.0, 0.0, 1250.0, 5.0, 8.0);
    w.ISRC = 1;
    ASSERT_TRUE(plumex::volume_setup(*s, w));
    receptor(1, 900.0, 0.0, 1250.0);
    plumex::xydist(*s, w, w, w.sink, 1);
    plumex::TypeValues out{};
    plumex::volcalc(*s, w, w, w.sink, 900.0, true, out);
    EXPECT_GT(out[0], 0.0);
    // One plume with its lid from the initial vertical size and no
    // buoyancy-induced spread; no convective plume terms.
    double lid = 0.0;
    plumex::refl_ht(*s, w, w, w.sink, w.HE, 900.0, 0.0, 8.0, lid);
    EXPECT_EQ(w.HSBL, lid);
    EXPECT_GT(w.HSBL, 1250.0);
    EXPECT_EQ(w.HE, 1250.0);
    EXPECT_EQ(w.SZB, 0.0);
    EXPECT_EQ(w.VSIGZ, 8.0);
    EXPECT_EQ(w.FSUBY3, 0.0);
    EXPECT_EQ(w.HPEN, 0.0);
}

TEST_F(VolumeSourceTest, PlumeValuesForTheConversionAndTheMeanderRecord)
{
    size_run({.rec = 2, .src = 1}, false, true);
    hour(false);
    volume(1, 0.0, 0.0, 10.0, 3.0, 2.0);
    receptor(1, 500.0, 10.0);
    receptor(2, 1.0, 0.0);  // inside the exclusion radius
    for (plumex::Array<double>* a : {&s->calc.PPFACT, &s->calc.HECNTR3, &s->calc.UEFF3S, &s->calc.EPSEF3,
                                     &s->calc.HECNTR})
        a->fill(9.0);
    s->opt.L_EFFSIGY = true;
    s->ctl.DEBUG = true;
    open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
    w.ISRC = 1;
    plumex::vcalc(*s, w);
    EXPECT_GT(s->calc.CHI(1, 1, 1), 0.0);
    EXPECT_EQ(sum(1), 0.0);
    // A convective plume: its centroid and direct speed; no penetrated plume.
    EXPECT_GT(s->calc.HECNTR(1, 1), 0.0);
    EXPECT_NE(s->calc.HECNTR(1, 1), 9.0);
    for (const plumex::Array<double>* a : {&s->calc.PPFACT, &s->calc.HECNTR3, &s->calc.UEFF3S, &s->calc.EPSEF3}) {
        EXPECT_EQ((*a)(1, 1), 0.0);
        EXPECT_EQ((*a)(2, 1), 0.0);
    }
    EXPECT_EQ(s->calc.HECNTR(2, 1), 0.0);
    // The values are not kept after they went to the store.
    EXPECT_EQ(w.HRVAL[0], 0.0);

    // One meander block for the computed receptor: with the effective
    // sigma-y no meander component and a weight of 0.
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));
    const std::vector<std::string> all = plumex_test::read_lines(dir / "debug.out");
    // (After the traces of the plume-layer meteorology and the meander weight.)
    const std::string heading = "HRVAL(ITYP) = FRAN*QORPAN(ITYP) + (1.-FRAN)*QORPLM(ITYP)";
    ASSERT_EQ(std::count(all.begin(), all.end(), heading), 1);
    ASSERT_GE(all.size(), 9u);
    const std::vector<std::string> lines(all.end() - 9, all.end());
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], heading);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "PANCAKE/MEANDER COMPONENT, QORPAN(ITYP) =    0.0000000    ");
    const std::string coherent = "COHERENT PLUME COMPONENT,  QORPLM(ITYP) = ";
    const std::string result = "RESULTANT CONC, HRVAL(ITYP) = ";
    ASSERT_EQ(lines[4].substr(0, coherent.size()), coherent);
    EXPECT_EQ(lines[4].size(), coherent.size() + 16);
    EXPECT_EQ(lines[5], "MEANDER FACTOR, FRAN =    0.0000000    ");
    ASSERT_EQ(lines[6].substr(0, result.size()), result);
    EXPECT_EQ(lines[6].substr(result.size()), lines[4].substr(coherent.size()));
    EXPECT_NEAR(std::strtod(lines[6].c_str() + result.size(), nullptr), s->calc.CHI(1, 1, 1),
                1e-7 * s->calc.CHI(1, 1, 1));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "");
}

TEST_F(VolumeSourceTest, OneHourOfAVolumeAndAStackWithDepletion)
{
    // A gas with a given deposition velocity and wet scavenging, both
    // depleting the plume; each source in a group of its own.
    size_run({.rec = 5, .grp = 2, .typ = 3, .src = 2});
    types(false, true, true, true);
    plumex::Deposition& d = s->dep;
    d.LDGAS = d.LWGAS = d.LUSERVD = true;
    d.USERVD = 0.02;
    s->opt.DDPLETE = s->opt.WDPLETE = true;
    s->met.PRATE = 2.0;
    hour(true);
    volume(1, 0.0, 0.0, 5.0, 4.0, 3.0, 10.0);
    point(2, SourceKind::point, 0.0, 0.0, 40.0);
    for (int i = 1; i <= 2; ++i) {
        d.HENRY(i) = 0.06;
        d.PDIFF(i) = 0.1;
        d.PDIFFW(i) = 1.0e-5;
        s->grp.IGROUP(i, 1) = i == 1;
        s->grp.IGROUP(i, 2) = i == 2;
    }
    const double xs[] = {300.0, 600.0, 1200.0, 2400.0, 4800.0};
    for (int r = 1; r <= 5; ++r) receptor(r, xs[r - 1], 0.0);
    plumex::calc(*s, w);
    ASSERT_FALSE(s->msg.RUNERR);

    // Each source's sums are its own values at the receptor; along the
    // line the plume is depleted more the further it travelled.
    plumex::Work v;
    plumex::size_work(*s, v);
    for (int i = 1; i <= 2; ++i) {
        v.ISRC = i;
        v.TA = s->met.TA;
        ASSERT_TRUE(i == 1 ? plumex::volume_setup(*s, v) : plumex::point_setup(*s, v));
        double dry = 1.0, wet = 1.0;
        for (int r = 1; r <= 5; ++r) {
            plumex::xydist(*s, v, v, v.sink, r);
            if (i == 1) {
                plumex::volume_value(*s, v, v, v.sink);
            } else {
                plumex::point_value(*s, v, v, v.sink);
            }
            for (int t = 1; t <= 3; ++t) {
                EXPECT_DOUBLE_EQ(sum(r, t, i), v.HRVAL[static_cast<std::size_t>(t - 1)]) << i << r << t;
                EXPECT_GT(sum(r, t, i), 0.0) << i << r << t;
            }
            // The factors of the last component computed, the meander one.
            EXPECT_LT(v.DQCORG, dry) << i << " " << r;
            EXPECT_LT(v.WQCORG, wet) << i << " " << r;
            dry = v.DQCORG;
            wet = v.WQCORG;
        }
        EXPECT_GT(dry, 0.0);
        EXPECT_NEAR(wet, std::exp(-v.GSCVRT * 4800.0 / v.US), 1e-12);
    }
}

}  // namespace
