// The area, polygon, circular and line source driver: the screens, the
// choice of the virtual point and its rate, the same source given as an
// AREA, an AREAPOLY and a LINE, the PVMRM plume data, the hour without
// emission, the evaluation file, the MODEL debug block of a receptor that
// sees no area; and the area plume value with its debug block.
#include "plumex/sources/acalc.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../plume/area_plume.hpp"
#include "../plume/source_fixture.hpp"
#include "plumex/no2/no2.hpp"
#include "plumex/plume/cplume.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/sources/areain.hpp"
#include "plumex/sources/driver.hpp"
#include "plumex/sources/qor_achi.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::count_lines;
using plumex_test::RunSize;
using plumex_test::sink_lines;

using plumex_test::Corners;

// A 30 m by 20 m rectangle along the wind (from the west), x 0..30,
// y -10..10.
const Corners RECTANGLE{{0, -10}, {0, 10}, {30, 10}, {30, -10}};

class AcalcTest : public plumex_test::SourceTest {
protected:
    void run_size(RunSize r, bool pvmrm = false)
    {
        s->sz.NVMAX = 8;
        size_run(r, false, pvmrm);
        s->opt.EMIFAC(1) = 1.0e6;
        s->met.KST = 4;
        for (int i = 1; i <= r.rec; ++i) s->rec.AZELEV(i) = s->rec.AZHILL(i) = 0.0;
    }

    std::vector<std::string> area_lines() const { return sink_lines(w.sink, s->fil.AREADBUNT); }
};

TEST_F(AcalcTest, ScreensOfAReceptor)
{
    run_size({.rec = 1, .src = 1});
    hour(true);
    area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
    receptor(1, 200.0, 0.0);
    w.ISRC = 1;
    s->ctl.AREADBG = true;
    ASSERT_TRUE(plumex::area_setup(*s, w));
    const double qtk = w.QTK;
    plumex::ardist(*s, w, 1);
    EXPECT_NEAR(w.XMAXREC, 200.0, 1e-9);
    EXPECT_NEAR(w.LENGTH, 30.0, 1e-9);
    EXPECT_NEAR(w.WIDTH, 20.0, 1e-9);
    EXPECT_NEAR(w.X, 185.0, 1e-9);
    EXPECT_GT(w.DISTR, 0.0);
    const std::vector<std::string> trace = area_lines();
    EXPECT_EQ(count_lines(trace, "AREA Debug Sub_ARDIST: "), 1);
    EXPECT_EQ(count_lines(trace, "  IVERT, SPA1, SPA2: "), 5);
    EXPECT_EQ(count_lines(trace, "  XMINREC, XMAXREC:      170.000000     200.000000"), 1);

    // Not 1 m downwind of any vertex: no value, no integral.
    w.sink.clear();
    w.XMAXREC = 0.99;
    EXPECT_FALSE(plumex::area_value(*s, w, qtk));
    EXPECT_EQ(count_lines(area_lines(), "AREA Debug Sub_AREAIN"), 0);
    w.XMAXREC = 1.0;
    EXPECT_TRUE(plumex::area_value(*s, w, qtk));
    EXPECT_EQ(count_lines(area_lines(), "AREA Debug Sub_AREAIN"), 1);

    // Beside the source by 5 sigma-y at XMAXREC: no value; a little less:
    // a value.
    plumex::ardist(*s, w, 1);
    w.Y = 1.0e5;  // far beside: the screen's sigma-y, and no integral
    ASSERT_FALSE(plumex::area_value(*s, w, qtk));
    const double sy = w.SYAMB;
    ASSERT_GT(sy, 0.0);
    w.Y = 10.0 + 5.0 * sy;
    EXPECT_FALSE(plumex::area_value(*s, w, qtk));
    w.Y = -(10.0 + 5.0 * sy);
    EXPECT_FALSE(plumex::area_value(*s, w, qtk));
    w.Y = 10.0 + 5.0 * sy - 0.01;
    EXPECT_TRUE(plumex::area_value(*s, w, qtk));

    // The fast option's distance limit.
    s->opt.FASTAREA = true;
    s->calc.MAXDIST = 80000.0;
    plumex::ardist(*s, w, 1);
    w.DISTR = 80000.01;
    EXPECT_FALSE(plumex::area_value(*s, w, qtk));
    w.DISTR = 80000.0;
    EXPECT_TRUE(plumex::area_value(*s, w, qtk));
}

TEST_F(AcalcTest, VirtualPointDistance)
{
    RunSize r{.rec = 1, .src = 1, .nurb = 1};
    for (bool urban : {false, true}) {
        SCOPED_TRACE(urban);
        SetUp();
        run_size(r);
        hour(true);
        area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
        receptor(1, 400.0, 0.0);
        s->opt.FASTAREA = true;
        s->calc.MAXDIST = 80000.0;
        s->ctl.AREADBG = true;
        if (urban) {
            plumex::Urban& u = s->urb;
            u.URBAN = true;
            u.NUMURB = 1;
            u.IURBGRP(1, 1) = 1;
            u.ZIURB(1) = 400.0;
            u.URBOBULEN(1) = 60.0;
            u.URBUSTR(1) = 0.35;
            for (int k = 1; k <= plumex::MXGLVL; ++k) {
                const auto i = static_cast<std::size_t>(k - 1);
                u.GRDSVU(k, 1) = s->met.GRIDSV[i];
                u.GRDSWU(k, 1) = s->met.GRIDSW[i];
                u.GRDTGU(k, 1) = s->met.GRIDTG[i];
                u.GRDPTU(k, 1) = s->met.GRIDPT[i];
            }
            s->src.URBSRC(1) = "Y";
        }
        w.ISRC = 1;
        ASSERT_TRUE(plumex::area_setup(*s, w));
        EXPECT_EQ(w.VP_FACT, urban ? 10.5 : 12.5);
        // KST 4, WIDTH 20, LENGTH 30: from 295 m rural, 255 m urban stable.
        const double start = urban ? 255.0 : 295.0;
        for (double x : {start, start - 0.01}) {
            plumex::ardist(*s, w, 1);
            w.X = w.DISTR = x;
            w.Y = 0.0;
            w.WIDTH = 20.0;
            w.LENGTH = 30.0;
            w.sink.clear();
            w.QOROUT.fill(0.0);
            ASSERT_TRUE(plumex::area_value(*s, w, w.QTK));
            const bool integrated = count_lines(area_lines(), "AREA Debug Sub_AREAIN") == 1;
            EXPECT_EQ(integrated, x < start) << x;
            EXPECT_EQ(w.QOROUT[0] > 0.0, x == start) << x;
        }
    }
}

TEST_F(AcalcTest, VirtualPointRate)
{
    // An AREA, an AREACIRC of radius 50 m and a LINE 200 m by 5 m with one
    // centre: the virtual point carries XINIT YINIT q, or pi R^2 q.
    run_size({.rec = 1, .src = 3});
    hour(false);
    s->opt.FASTAREA = true;
    s->calc.MAXDIST = 80000.0;
    const double q = 2.0e-3;
    area(1, SourceKind::area, RECTANGLE, 7853.981633974483, 1.0, q);
    area(2, SourceKind::areacirc, RECTANGLE, 0.0, 0.0, q);
    s->src.RADIUS(2) = 50.0;
    area(3, SourceKind::line, RECTANGLE, 1000.0, 1.0, q);
    receptor(1, 3000.0, 40.0);
    std::array<double, 4> value{};
    for (int i = 1; i <= 3; ++i) {
        w.ISRC = i;
        ASSERT_TRUE(plumex::area_setup(*s, w));
        plumex::ardist(*s, w, 1);
        ASSERT_TRUE(plumex::area_value(*s, w, w.QTK));
        EXPECT_GT(w.QOROUT[0], 0.0);
        value[static_cast<std::size_t>(i)] = w.HRVAL[0];
        EXPECT_EQ(w.QTK, q);  // the rate per unit area again
        plumex::clear_receptor_values(w);
    }
    EXPECT_NEAR(value[2], value[1], 1e-12 * value[1]);
    EXPECT_NEAR(value[3], value[1] * 1000.0 / 7853.981633974483, 1e-12 * value[1]);
}

TEST_F(AcalcTest, VirtualPointOfAGasHasNoSettlingDrop)
{
    // The settling drop a particle source left in the work values must
    // not lower a gas's convective plume.
    run_size({.rec = 1, .src = 1});
    hour(false);
    s->opt.FASTAREA = true;
    s->calc.MAXDIST = 80000.0;
    area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
    receptor(1, 3000.0, 40.0);
    w.ISRC = 1;
    std::array<double, 2> value{};
    for (std::size_t k : {0u, 1u}) {
        ASSERT_TRUE(plumex::area_setup(*s, w));
        plumex::ardist(*s, w, 1);
        w.HV = k == 0 ? 0.0 : 200.0;
        ASSERT_TRUE(plumex::area_value(*s, w, w.QTK));
        value[k] = w.HRVAL[0];
        plumex::clear_receptor_values(w);
        w.QOROUT.fill(0.0);
    }
    EXPECT_GT(value[0], 0.0);
    EXPECT_EQ(value[1], value[0]);
}

TEST_F(AcalcTest, OneSourceAsAreaPolygonAndLine)
{
    // Three groups, one source each: the rectangle as an AREA, as an
    // AREAPOLY from another start vertex the other way round, and as a
    // LINE; receptors downwind, beside and inside.
    const double rec[][2] = {{60, 0}, {150, 12}, {400, -30}, {1000, 80}, {15, 5}, {32, -9}, {250, 25}};
    const int nrec = 7;
    for (bool stable : {true, false}) {
        SCOPED_TRACE(stable);
        SetUp();
        run_size({.rec = nrec, .grp = 3, .typ = 2, .src = 3});
        types(true, false, true, false);
        s->opt.EMIFAC(1) = 1.0e6;
        s->dep.LDGAS = true;
        s->dep.LUSERVD = true;
        s->dep.USERVD = 0.01;
        hour(stable);
        area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
        area(2, SourceKind::areapoly, {{30, 10}, {0, 10}, {0, -10}, {30, -10}}, std::sqrt(600.0), std::sqrt(600.0));
        area(3, SourceKind::line, RECTANGLE, 30.0, 20.0);
        for (int i = 1; i <= 3; ++i) {
            for (int g = 1; g <= 3; ++g) s->grp.IGROUP(i, g) = g == i ? 1 : 0;
        }
        for (int i = 1; i <= nrec; ++i) receptor(i, rec[i - 1][0], rec[i - 1][1]);
        for (int i = 1; i <= 3; ++i) {
            w.ISRC = i;
            plumex::acalc(*s, w);
        }
        ASSERT_FALSE(s->msg.RUNERR);
        for (int r = 1; r <= nrec; ++r) {
            for (int t = 1; t <= 2; ++t) {
                const double a = sum(r, t, 1);
                EXPECT_GT(a, 0.0) << r << " " << t;
                EXPECT_NEAR(sum(r, t, 2), a, 1e-6 * a) << r << " " << t;
                EXPECT_NEAR(sum(r, t, 3), a, 1e-6 * a) << r << " " << t;
            }
        }
    }
}

TEST_F(AcalcTest, IntegrandWithoutItsRepeatGivesTheMemoOffValuesToTheBit)
{
    // An octagon given as an AREAPOLY and as an AREA rectangle, one group
    // each, on a stable and a convective hour, with a depositing gas and
    // without: the sums of the memo-off pass (which takes every step of the
    // plume width again) to the bit, at receptors downwind, beside, far
    // and inside, on the ground and on flagpoles (whose layer to the plume
    // depends on sigma-z, hence on the velocity distribution of the pass).
    const double a = 30.0 * std::tan(M_PI / 8.0);
    const Corners octagon{{-a, -30}, {-30, -a}, {-30, a}, {-a, 30}, {a, 30}, {30, a}, {30, -a}, {a, -30}};
    const double rec[][3] = {{60, 0, 0},     {150, 12, 0},  {400, -30, 0}, {1000, 80, 0}, {15, 5, 0},
                             {32, -9, 0},    {250, 25, 0},  {3000, -400, 0}, {120, 5, 40}, {700, -20, 150},
                             {2500, 60, 400}};
    const int nrec = 11;
    for (bool depos : {false, true}) {
        for (bool stable : {true, false}) {
            SCOPED_TRACE(testing::Message() << "stable " << stable << " depos " << depos);
            SetUp();
            run_size({.rec = nrec, .grp = 2, .typ = depos ? 2 : 1, .src = 2});
            types(true, false, depos, false);
            s->opt.EMIFAC(1) = 1.0e6;
            if (depos) {
                s->dep.LDGAS = true;
                s->dep.LUSERVD = true;
                s->dep.USERVD = 0.01;
            }
            hour(stable);
            // Sigma-w growing with height: the effective values, hence the
            // velocity distribution, differ from pass to pass.
            for (std::size_t k = 0; k < plumex::MXGLVL; ++k) s->met.GRIDSW[k] = 0.3 + 0.002 * s->met.GRIDHT[k];
            area(1, SourceKind::areapoly, octagon, std::sqrt(2545.58), std::sqrt(2545.58));
            area(2, SourceKind::area, RECTANGLE, 30.0, 20.0);
            for (int i = 1; i <= 2; ++i) {
                for (int g = 1; g <= 2; ++g) s->grp.IGROUP(i, g) = g == i ? 1 : 0;
            }
            for (int i = 1; i <= nrec; ++i) receptor(i, rec[i - 1][0], rec[i - 1][1], rec[i - 1][2]);
            const auto sums = [&](bool memo) {
                s->calc.MEMO = memo;
                s->res.AVEVAL.fill(0.0);
                for (int i = 1; i <= 2; ++i) {
                    w.ISRC = i;
                    plumex::acalc(*s, w);
                }
                std::vector<double> v;
                for (int r = 1; r <= nrec; ++r) {
                    for (int t = 1; t <= (depos ? 2 : 1); ++t) {
                        for (int g = 1; g <= 2; ++g) v.push_back(sum(r, t, g));
                    }
                }
                return v;
            };
            const std::vector<double> with = sums(true);
            ASSERT_FALSE(s->msg.RUNERR);
            EXPECT_EQ(with, sums(false));
            EXPECT_GT(*std::min_element(with.begin(), with.end()), 0.0);
        }
    }
}

TEST_F(AcalcTest, PvmrmPlumeData)
{
    run_size({.rec = 3, .src = 1}, true);
    hour(false);
    area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
    receptor(1, 200.0, 0.0);
    receptor(2, -300.0, 0.0);  // upwind: no value
    receptor(3, 120.0, 5.0);
    w.ISRC = 1;
    plumex::acalc(*s, w);
    const plumex::Calc& c = s->calc;
    EXPECT_EQ(s->src.AWDSIN(1), w.WDSIN);
    EXPECT_EQ(s->src.AWDCOS(1), w.WDCOS);
    EXPECT_EQ(s->src.AAFV(1), w.AFV);
    EXPECT_GT(c.CHI(1, 1, 1), 0.0);
    EXPECT_EQ(c.CHI(2, 1, 1), 0.0);
    EXPECT_EQ(c.HECNTR(2, 1), 0.0);
    EXPECT_EQ(c.FOPTS(2, 1), 0.0);
    // The last receptor's data: those of its last integration point.
    EXPECT_EQ(c.HECNTR(3, 1), w.CENTER);
    EXPECT_EQ(c.UEFFS(3, 1), w.UEFFD);
    EXPECT_EQ(c.EPSEF(3, 1), w.EPSEFFD);
    EXPECT_EQ(c.FOPTS(3, 1), w.FOPT);
    EXPECT_EQ(c.PPFACT(3, 1), 0.0);
    EXPECT_EQ(sum(1), 0.0);  // stored, not summed
}

TEST_F(AcalcTest, HourWithoutEmission)
{
    run_size({.rec = 1, .src = 1, .narc = 1});
    hour(true);
    area(1, SourceKind::area, RECTANGLE, 30.0, 20.0, 0.0);
    receptor(1, 200.0, 0.0);
    s->rec.NDXARC(1) = 1;
    s->rec.ARCID(1) = "ARC1";
    s->src.EVAL(1) = true;
    s->out.IELUNT(1) = 61;
    open(61, dir / "eval.out", platform::FileStatus::replace);
    s->met.KURDAT = 21030105;
    s->ctl.AREADBG = true;
    open(s->fil.AREADBUNT, dir / "area.dbg", platform::FileStatus::replace);
    w.ISRC = 1;
    plumex::acalc(*s, w);
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.AREADBUNT)));
    EXPECT_TRUE(platform::ok(s->io.units.flush(61)));
    const std::vector<std::string> lines = plumex_test::read_lines(dir / "area.dbg");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "AREA Debug Sub_ACALC:   YYMMDDHH = 21030105");
    EXPECT_EQ(sum(1), 0.0);
    EXPECT_TRUE(plumex_test::read_lines(dir / "eval.out").empty());
}

TEST_F(AcalcTest, EvaluationFileArcMaxima)
{
    // An arc downwind: the area path keeps its maxima as the point path
    // does; under ARM2 its records wait for the hour's conversion and carry
    // the converted value.
    for (bool arm2 : {false, true}) {
        SCOPED_TRACE(arm2);
        SetUp();
        s->opt.ARM2 = arm2;
        s->opt.ARM2_MIN = 0.5;
        s->opt.ARM2_MAX = 0.9;
        run_size({.rec = 2, .src = 1, .narc = 1});
        hour(true);
        area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
        receptor(1, 200.0, 0.0);
        receptor(2, 300.0, 0.0);
        s->rec.NDXARC(1) = s->rec.NDXARC(2) = 1;
        s->rec.ARCID(1) = "ARC1";
        s->src.EVAL(1) = true;
        s->out.IELUNT(1) = 61;
        open(61, dir / "eval.out", platform::FileStatus::replace);
        s->res.ARCMAX(1) = 99.0;  // evlini resets it
        w.ISRC = 1;
        plumex::acalc(*s, w);
        EXPECT_TRUE(platform::ok(s->io.units.flush(61)));
        EXPECT_EQ(plumex_test::read_lines(dir / "eval.out").empty(), arm2);
        if (arm2) {
            EXPECT_EQ(s->res.ARCMAX(1), 0.0);
            EXPECT_GT(s->calc.CHI(1, 1, 1), 0.0);
            plumex::arm2_calc(*s);
            plumex::evalfl_held(*s);
            EXPECT_TRUE(platform::ok(s->io.units.flush(61)));
            EXPECT_FALSE(plumex_test::read_lines(dir / "eval.out").empty());
            EXPECT_LT(sum(1), s->calc.CHI(1, 1, 1));  // converted
        }
        // The normalised value of receptor 1, the nearer one.
        EXPECT_GT(s->res.ARCMAX(1), 0.0);
        EXPECT_DOUBLE_EQ(s->res.ARCMAX(1), sum(1) / (1.0e6 * 1.0e-3));
    }
}

class AreaPlumeValueTest : public AcalcTest {
protected:
    void SetUp() override
    {
        AcalcTest::SetUp();
        run_size({.rec = 1, .typ = 3, .src = 1});
        hour(true);
        area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
        w.ISRC = 1;
        ASSERT_TRUE(plumex::area_setup(*s, w));
        w.HE = w.HS = 2.0;
        w.SZ = 8.0;
        w.UEFF = 3.0;
        w.HSBL = 300.0;
        w.HV = 0.0;
        w.ZRDEP = 1.1;
        w.D = 1.0;
    }
    // A convective hour with the plume of a release at 2 m: its direct and
    // indirect heights, sigma-z, speeds and updraft and downdraft shares.
    void convective_plume()
    {
        hour(false);
        w.HS = 2.0;
        w.HED1 = w.HED2 = w.HEN1 = w.HEN2 = 2.0;
        w.SZD1 = w.SZD2 = w.SZN1 = w.SZN2 = 50.0;
        w.UEFFD = w.UEFFN = 3.0;
        w.LAMDA1 = 0.6;
        w.LAMDA2 = 0.4;
    }
    // The value of type kind (1 CONC, 2 DEPOS, 3 DDEP, 4 WDEP) at x.
    double value(bool conc, bool depos, bool ddep, bool wdep, double x = 100.0)
    {
        types(conc, depos, ddep, wdep);
        w.ITYP = 1;
        return plumex::qor_achi(*s, w, x, 0.5, 0.02, 0, 0.3);
    }
};

TEST_F(AreaPlumeValueTest, TerrainWeightsAndHeights)
{
    // The vertical term of a stable plume at height z, per speed.
    const auto term = [&](double z) {
        double c = 0.0;
        plumex::acplume(*s, w, z, 0.3, c);
        return c;
    };
    w.ZFLAG = 1.5;
    w.ZRT = 11.5;
    const double at_zrt = term(11.5), at_zflag = term(1.5);
    ASSERT_GT(at_zrt, 0.0);
    ASSERT_NE(at_zrt, at_zflag);
    struct Case {
        double fopt, zrt, cwrap, clift;
    } cases[] = {
        {0.0, 11.5, 0.0, at_zflag},        // the flat state only
        {1.0, 11.5, at_zrt, 0.0},          // the terrain-following state only
        {0.6, 11.5, at_zrt, at_zflag},     // both
        {0.6, 1.5, at_zflag, at_zflag},    // one height: CLIFT is CWRAP
    };
    for (const Case& c : cases) {
        w.FOPT = c.fopt;
        w.ZRT = c.zrt;
        const double v = value(true, false, false, false);
        EXPECT_DOUBLE_EQ(w.CWRAP, c.cwrap) << c.fopt;
        EXPECT_DOUBLE_EQ(w.CLIFT, c.clift) << c.fopt;
        EXPECT_DOUBLE_EQ(v, 0.5 * (c.fopt * c.cwrap + (1.0 - c.fopt) * c.clift)) << c.fopt;
    }
    // The deposition types at ZRT - ZFLAG + ZRDEP and at ZRDEP.
    w.FOPT = 0.6;
    w.ZRT = 11.5;
    const double dry = 0.5 * (0.6 * term(11.5 - 1.5 + 1.1) + 0.4 * term(1.1));
    EXPECT_DOUBLE_EQ(value(false, false, true, false), 0.02 * dry);
    EXPECT_EQ(w.ZR, 1.1);
    // Without precipitation no wet flux: DEPOS is DDEP.
    s->met.PRATE = 0.0;
    EXPECT_EQ(value(false, false, false, true), 0.0);
    EXPECT_DOUBLE_EQ(value(false, true, false, false), 0.02 * dry);
}

TEST_F(AreaPlumeValueTest, ConvectiveReceptorAboveTheMixingHeight)
{
    convective_plume();
    w.FOPT = 1.0;
    w.ZFLAG = 0.0;
    w.ZRT = s->met.ZI + 10.0;
    EXPECT_EQ(value(true, false, false, false), 0.0);
    w.ZRT = 10.0;
    EXPECT_GT(value(true, false, false, false), 0.0);
}

// The fields of the first debug row that begins with label, split at
// blanks.
std::vector<std::string> row_fields(const std::vector<std::string>& lines, const std::string& label)
{
    for (const std::string& l : lines) {
        if (l.rfind(label, 0) != 0) continue;
        std::istringstream in(l.substr(label.size()));
        std::vector<std::string> f;
        for (std::string x; in >> x;) f.push_back(x);
        return f;
    }
    return {};
}

// The terrain weights, decay and the plume at the two receptor heights of
// the receptor row of a MODEL debug block (PHEE, FOPT, DECAY, CWRAP,
// CLIFT): the row after the units line and a blank.
std::vector<std::string> receptor_terms(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].rfind("    #    (M)", 0) != 0) continue;
        std::istringstream in(lines[i + 2]);
        std::vector<std::string> f;
        for (std::string x; in >> x;) f.push_back(x);
        if (f.size() < 15) return {};
        return {f.begin() + 10, f.begin() + 15};
    }
    return {};
}

// The MODEL debug block of an integrand shows the terms as they entered
// its value, whatever a calculation before left: the lateral factor for
// the direct and indirect plumes (an area source has no other), and the
// vertical terms and the plume at the receptor heights only where a
// concentration or a dry flux is formed.
TEST_F(AreaPlumeValueTest, DebugBlockShowsTheTermsThatEnteredTheValue)
{
    convective_plume();
    w.FOPT = 0.5;
    w.ZFLAG = 0.0;
    w.ZRT = 10.0;
    w.QTK = 2.0;
    s->met.PRATE = 1.5;
    s->ctl.DEBUG = true;
    struct Case {
        const char* name;
        bool conc, wdep;
        bool vertical;  // the vertical terms enter the value
    } cases[] = {{"CONC", true, false, true}, {"WDEP", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What a calculation before left.
        w.FSUBY = w.FSUBYD = w.FSUBYN = 7.0;
        w.FSUBZ = w.FSUBZD = w.FSUBZN = 5.0;
        w.CWRAP = w.CLIFT = 9.0;
        w.sink.clear();
        value(c.conc, false, false, c.wdep);
        const std::vector<std::string> ls = sink_lines(w.sink, s->fil.DBGUNT);
        for (const char* label : {" DIRECT #2", " INDIRECT2"}) {
            const std::vector<std::string> f = row_fields(ls, label);
            // Q, HED2, four sigma-y terms, FSUBYD, five sigma-z terms,
            // FSUBZD, the plume's value.
            ASSERT_EQ(f.size(), 14U) << label;
            EXPECT_EQ(f[6], "0.3000E+00") << label;  // yfac
            const double fz = std::stod(f[12]);
            EXPECT_NE(f[12], "0.5000E+01") << label;
            if (!c.vertical) {
                EXPECT_EQ(fz, 0.0) << label;
            }
            // (1 - PPF) QTK E1 / U FSUBY FSUBZ, U = 3
            EXPECT_NEAR(std::stod(f[13]), 2.0 * 1.0e6 / 3.0 * 0.3 * fz, 1.0e-3 * (1.0 + std::abs(std::stod(f[13]))))
                << label;
        }
        const std::vector<std::string> r = receptor_terms(ls);
        ASSERT_EQ(r.size(), 5U);
        EXPECT_EQ(r[3] != "0.0000E+00", c.vertical);  // CWRAP
        EXPECT_EQ(r[4] != "0.0000E+00", c.vertical);  // CLIFT
        EXPECT_NE(r[3], "0.9000E+07");
        EXPECT_NE(r[4], "0.9000E+07");
    }
}

// A receptor that sees no part of the source (every vertex far to one
// side) gets 0 without a plume value: its MODEL debug block shows no plume
// terms, not those a calculation before left.
TEST_F(AcalcTest, DebugBlockOfAReceptorThatSeesNoAreaHasNoPlumeTerms)
{
    run_size({.rec = 1, .src = 1});
    hour(true);
    area(1, SourceKind::area, RECTANGLE, 30.0, 20.0);
    receptor(1, 200.0, 600.0);
    w.ISRC = 1;
    ASSERT_TRUE(plumex::area_setup(*s, w));
    plumex::ardist(*s, w, 1);
    s->ctl.DEBUG = true;
    s->ctl.AREADBG = true;
    // What a calculation before left.
    w.FSUBY = w.FSUBZ = 7.0;
    w.CWRAP = w.CLIFT = 9.0;
    w.FOPT = w.PHEE = w.D = 0.25;
    w.sink.clear();
    w.ITYP = 1;
    ASSERT_TRUE(plumex::areain(*s, w));
    EXPECT_EQ(w.HRVAL[0], 0.0);
    EXPECT_EQ(count_lines(area_lines(), "QGO=  F"), 1);
    const std::vector<std::string> ls = sink_lines(w.sink, s->fil.DBGUNT);
    const std::vector<std::string> g = row_fields(ls, " GAUSSIAN ");
    // PPF, Q, HE, four sigma-y terms, FSUBY, five sigma-z terms, FSUBZ, CHI
    ASSERT_EQ(g.size(), 15U);
    EXPECT_EQ(g[7], "0.0000E+00");
    EXPECT_EQ(g[13], "0.0000E+00");
    EXPECT_EQ(g[14], "0.0000E+00");
    EXPECT_EQ(receptor_terms(ls), (std::vector<std::string>{"0.000", "0.000", "0.000", "0.0000E+00", "0.0000E+00"}));
}

}  // namespace
