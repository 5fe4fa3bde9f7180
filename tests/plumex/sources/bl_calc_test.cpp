// The buoyant-line driver: the hour's set-up of the group, the wind frame,
// the lines' values at a receptor grid and where they go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../plume/bl_inputs.hpp"
#include "../plume/source_fixture.hpp"
#include "plumex/input/reset.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/sources/bl_calc.hpp"

namespace {

using plumex::SourceKind;
using plumex_test::RunSize;
using plumex_test::SourceTest;

constexpr int LINES = 4;  // the arrays' room; the group has 3 lines unless a test says otherwise
constexpr int NX = 12, NY = 9;
constexpr int NREC = NX * NY;
constexpr double PI = 3.141592653589793;

class BuoyantLineTest : public SourceTest {
protected:
    // Three lines 100 m long from x = 0 to 100 at y = 0, 35 and 70 (line
    // i is source i, rate i g/s, 10 m high, base 2 m), the BLPINPUT
    // averages, and a grid of receptors from (-200, -200) to (900, 600)
    // by 100 m, on the ground. Groups 1 to 3 hold one line each, group 4
    // all of them.
    void set_up(bool arm2 = false, bool olm = false, bool pvmrm = false)
    {
        s->bl.NBLINES = LINES;
        s->opt.ARM2 = arm2;
        size_run({.rec = NREC, .grp = 4, .src = LINES, .narc = 1}, olm, pvmrm);
        plumex::BuoyantLine& b = s->bl;
        b.L_BLSOURCE = true;
        plumex_test::blpinput(b);
        for (int i = 1; i <= LINES; ++i) {
            place(i, SourceKind::buoyline, 0.0, 35.0 * (i - 1), 10.0, i);
            s->src.SRCTYP(i) = "BUOYLINE";
            plumex::BlineParms& l = b.BLINEPARMS(i);
            l.LN_SRCNUM = i;
            l.LN_SRCID = s->src.SRCID(i);
            l.LN_X1 = 0.0;
            l.LN_X2 = 100.0;
            l.LN_Y1 = l.LN_Y2 = 35.0 * (i - 1);
            l.LN_ELEV = 2.0;
            l.LN_QS = i;
            l.LN_HS = 10.0;
            for (int g = 1; g <= 4; ++g) s->grp.IGROUP(i, g) = g == i || g == 4 ? 1 : 0;
        }
        b.NBLINES = 3;
        plumex::bl_rotate1(*s);
        for (int j = 0; j < NY; ++j) {
            for (int k = 0; k < NX; ++k) receptor(1 + k + NX * j, -200.0 + 100.0 * k, -200.0 + 100.0 * j);
        }
        plumex::blrecp(*s);
        s->cst.PI = PI;
        s->met.UREF = 4.0;
        s->met.UREFHT = 10.0;
        s->met.BLTA = 285.0;
    }

    // A stable hour (class 5) or a convective one (class 2), the wind from wd.
    void bl_hour(bool stable, double wd = 180.0)
    {
        hour(stable, wd);
        s->met.KST = stable ? 5 : 2;
        s->met.WDREF = wd;
    }

    // The model debug file, on and open; its lines once the driver's
    // records are written.
    void debug_on()
    {
        open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
        s->ctl.DEBUG = true;
    }
    std::vector<std::string> debug_lines()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));
        return plumex_test::read_lines(dir / "debug.out");
    }

    double x(int r) const { return s->rec.AXR(r); }
    double y(int r) const { return s->rec.AYR(r); }
};

TEST_F(BuoyantLineTest, FinalRiseDistanceAndHourlyBuoyancy)
{
    set_up();
    bl_hour(false);
    // F = NBLINES F' / pi: 31.831 (49 F^0.625), 101.859 (120.72 F^0.4).
    struct Case {
        int nb;
        double fprm, xfinal;
    } cases[] = {{2, 50.0, 426.067}, {4, 80.0, 767.325}};
    for (const Case& c : cases) {
        s->bl.NBLINES = c.nb;
        s->bl.BLAVGFPRM = c.fprm;
        const plumex::BlHour h = plumex::bl_hour(*s, 1);
        EXPECT_NEAR(h.rise.BL_XFINAL, c.xfinal, 5e-4) << c.nb;
        EXPECT_EQ(h.rise.XMATCH, h.rise.BL_XFINAL);
        // Class 2: the table from BL_XFB to BL_XFB + BL_XFINAL.
        EXPECT_NEAR(h.rise.BL_XDIST[6] - h.rise.BL_XDIST[1], c.xfinal, 5e-4);
        EXPECT_NEAR(h.rise.BL_XDIST[1], h.rise.BL_XFB, 1e-9);
        EXPECT_EQ(h.rise.DH[0], 0.0);
    }
    // Hourly emissions on line 1: the mean of the hour's values; kept for
    // the next hour; without them, the input value stays.
    s->bl.NBLINES = 3;
    s->bl.BLAVGFPRM = 900.0;
    for (int i = 1; i <= 3; ++i) s->src.AFP(i) = 100.0 * i;
    plumex::bl_hour(*s, 1);
    EXPECT_EQ(s->bl.BLAVGFPRM, 900.0);
    s->src.QFLAG(1) = "HOURLY";
    plumex::bl_hour(*s, 1);
    EXPECT_DOUBLE_EQ(s->bl.BLAVGFPRM, 200.0);
    s->src.QFLAG(1) = "";
    plumex::bl_hour(*s, 1);
    EXPECT_DOUBLE_EQ(s->bl.BLAVGFPRM, 200.0);
}

TEST_F(BuoyantLineTest, StableTableOfEqualDistances)
{
    set_up();
    bl_hour(true, 270.0);  // along the lines: BL_XFB is the building length
    s->bl.BLAVGBLEN = 2000.0;
    const plumex::BlHour h = plumex::bl_hour(*s, 1);
    EXPECT_GE(h.rise.BL_XFB, h.rise.BL_XFS);
    for (std::size_t k = 1; k <= 6; ++k) EXPECT_EQ(h.rise.BL_XDIST[k], h.rise.BL_XFS) << k;
    EXPECT_GT(h.rise.DH[1], 0.0);
}

TEST_F(BuoyantLineTest, WindFrameCornerByDirection)
{
    set_up();
    plumex::BuoyantLine& b = s->bl;
    struct Case {
        double tcor, wdref, theta;
        int line, point;
    } cases[] = {
        {90.0, 300.0, 330.0, 3, 1},   {120.0, 45.0, 195.0, 3, 129}, {90.0, 180.0, 90.0, 1, 129},
        {90.0, 100.0, 170.0, 1, 129}, {90.0, 0.0, 270.0, 3, 1},      {90.0, 270.0, 0.0, 1, 1},
        {90.0, 240.0, 30.0, 1, 1},
    };
    for (const Case& c : cases) {
        b.TCOR = c.tcor;
        double theta = 0.0;
        int itheta = 0;
        plumex::bl_rotate2(b, c.wdref, theta, itheta, NREC);
        EXPECT_NEAR(theta, c.theta, 1e-9) << c.wdref;
        EXPECT_EQ(itheta, static_cast<int>(std::lround(c.theta)));
        EXPECT_NEAR(b.XS_RCS(c.line, c.point), 0.0, 1e-9) << c.wdref;
        EXPECT_NEAR(b.YS_RCS(c.line, c.point), 0.0, 1e-9) << c.wdref;
    }
    // The points of line 2 in the line frame, 100/128 m apart at its y;
    // the wind from the south (THETA 90): x downwind is the frame's y.
    b.TCOR = 90.0;
    double theta = 0.0;
    int itheta = 0;
    plumex::bl_rotate2(b, 180.0, theta, itheta, NREC);
    EXPECT_DOUBLE_EQ(b.XS_SCS(2, 129), 100.0);
    EXPECT_NEAR(b.XS_SCS(2, 65), 50.0, 1e-12);
    // (The angle turns by degrees of 57.29578: a few micrometres off.)
    EXPECT_NEAR(b.XS_RCS(2, 1), 35.0, 1e-5);
    EXPECT_NEAR(b.YS_RCS(2, 1), 100.0, 1e-5);
    EXPECT_NEAR(b.YS_RCS(2, 129), 0.0, 1e-5);
    const int r = 1 + 3 + NX * 5;  // (100, 300)
    EXPECT_NEAR(b.XR_RCS(r), 300.0, 1e-5);
    EXPECT_NEAR(b.YR_RCS(r), 0.0, 1e-5);
}

// The hour's values: the sums of each line's group (r, line) and of all
// lines, CHIBL, and under ARM2 the store.
struct Values {
    std::vector<double> line[3], all, chibl, chi[3];
};

class BuoyantLineValuesTest : public BuoyantLineTest {
protected:
    Values run_hour()
    {
        s->res.AVEVAL.fill(0.0);
        w.ISRC = 2;
        plumex::bl_calc(*s, w);
        EXPECT_EQ(w.ISRC, 2);
        EXPECT_EQ(w.HRVAL, plumex::TypeValues{});
        Values v;
        for (int r = 1; r <= NREC; ++r) {
            for (int i = 0; i < 3; ++i) {
                v.line[i].push_back(sum(r, 1, i + 1));
                if (s->calc.CHI.allocated()) v.chi[i].push_back(s->calc.CHI(r, i + 1, 1));
            }
            v.all.push_back(sum(r, 1, 4));
            v.chibl.push_back(s->calc.CHIBL(r));
        }
        return v;
    }
};

TEST_F(BuoyantLineValuesTest, GridValuesOfAStableAndAConvectiveHour)
{
    set_up();
    for (bool stable : {true, false}) {
        for (double wd : {180.0, 200.0}) {
            bl_hour(stable, wd);
            const Values v = run_hour();
            int reached = 0;
            for (int r = 1; r <= NREC; ++r) {
                const std::size_t k = static_cast<std::size_t>(r - 1);
                const double lines = v.line[0][k] + v.line[1][k] + v.line[2][k];
                EXPECT_NEAR(v.chibl[k], lines, 1e-12 * lines) << r;
                EXPECT_NEAR(v.all[k], lines, 1e-12 * lines) << r;
                // Upwind of every line, or on the group's footprint: 0.
                if (y(r) < 0.0 || s->bl.BL_RFLAG(r)) {
                    EXPECT_EQ(v.chibl[k], 0.0) << r;
                } else if (v.line[0][k] > 0.0) {
                    ++reached;
                }
            }
            EXPECT_GT(reached, 5) << stable << " " << wd;
        }
    }
    // The lines' rates are 1, 2, 3 g/s: the receptor 100 m behind the
    // middle of the group sees line 3 above lines 1 and 2.
    const int r = 1 + 2 + NX * 3;  // (0, 100)
    bl_hour(false, 180.0);
    const Values v = run_hour();
    EXPECT_GT(v.line[2][r - 1], v.line[1][r - 1]);
    EXPECT_TRUE(s->bl.BL_RFLAG(1 + 2 + NX * 2));  // (0, 0): on the first line
}

TEST_F(BuoyantLineValuesTest, LinesThatEmitNothing)
{
    // Line 2 off for the hour: nothing from it, the others as before.
    set_up();
    bl_hour(false, 200.0);
    const Values all_on = run_hour();
    s->src.AQS(2) = 0.0;
    const Values v = run_hour();
    EXPECT_EQ(v.line[0], all_on.line[0]);
    EXPECT_EQ(v.line[1], std::vector<double>(NREC, 0.0));
    EXPECT_EQ(v.line[2], all_on.line[2]);
    // Every line off, and no buoyancy either: every value 0 (not a number
    // made of a rise without buoyancy).
    for (int i = 1; i <= 3; ++i) s->src.AQS(i) = 0.0;
    s->bl.BLAVGFPRM = 0.0;
    const Values none = run_hour();
    EXPECT_EQ(none.all, std::vector<double>(NREC, 0.0));
    EXPECT_EQ(none.chibl, std::vector<double>(NREC, 0.0));
}

TEST_F(BuoyantLineValuesTest, NoMethodArm2OlmAndPvmrm)
{
    set_up();
    bl_hour(false, 200.0);
    const Values plain = run_hour();
    // ARM2: the lines' values only in the store, for the later conversion.
    fresh();
    set_up(true);
    bl_hour(false, 200.0);
    const Values arm2 = run_hour();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(arm2.chi[i], plain.line[i]) << i;
        EXPECT_EQ(arm2.line[i], std::vector<double>(NREC, 0.0));
    }
    EXPECT_EQ(arm2.chibl, plain.chibl);
    // OLM and PVMRM: straight into the sums, the store untouched.
    for (const bool olm : {true, false}) {
        fresh();
        set_up(false, olm, !olm);
        bl_hour(false, 200.0);
        const Values v = run_hour();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v.line[i], plain.line[i]) << olm;
            EXPECT_EQ(v.chi[i], std::vector<double>(NREC, 0.0)) << olm;
        }
    }
}

TEST_F(BuoyantLineValuesTest, ReceptorThatDoesNotConvergeReachesTheSums)
{
    // Lines at the ground with hardly any buoyancy or initial spread, the
    // receptors half a metre behind line 3: its plume is centimetres wide
    // there, narrower than the steps of the integration.
    auto near_lines = [this] {
        set_up();
        plumex::BuoyantLine& b = s->bl;
        b.BLAVGBHGT = 0.01;
        b.BLAVGFPRM = 1.0e-4;
        for (int i = 1; i <= 3; ++i) {
            b.BLINEPARMS(i).LN_HS = 0.05;
            b.BLINEPARMS(i).LN_ELEV = 0.0;
        }
        // 2 cm beside the line's points 11 to 118.
        for (int r = 1; r <= NREC; ++r) receptor(r, 100.0 / 128.0 * (r + 10) + 0.02, 70.5);
        plumex::blrecp(*s);
        bl_hour(true);
    };
    near_lines();
    debug_on();
    const Values v = run_hour();
    std::vector<std::string> records;
    for (const std::string& l : debug_lines()) {
        if (!l.empty()) records.push_back(l);
    }
    ASSERT_GE(records.size(), 101u);
    int failures = 0;
    for (const std::string& l : records) {
        if (l.find("iterations for all") != std::string::npos) {
            EXPECT_EQ(l, "     Buoyant Line iterations for all receptors fails for      100th time");
            EXPECT_EQ(failures, 100);
            continue;
        }
        ++failures;
        // "...for receptor     r, conc. =" and CHIBL(r) in F13.6.
        const int r = std::stoi(l.substr(58, 6));
        char conc[32];
        std::snprintf(conc, sizeof conc, "%13.6f", v.chibl[static_cast<std::size_t>(r - 1)]);
        EXPECT_EQ(l, "     Buoyant Line iteration fails to converge for receptor" + l.substr(58, 6) +
                         ", conc. =" + conc);
        // Its last estimate reached the sums.
        EXPECT_GT(v.line[2][static_cast<std::size_t>(r - 1)], 0.0) << r;
    }
    EXPECT_GE(failures, 100);
    // Without the debug option the same values reach the sums.
    fresh();
    near_lines();
    const Values quiet = run_hour();
    EXPECT_EQ(quiet.all, v.all);
    EXPECT_EQ(quiet.all, v.chibl);
}

TEST_F(BuoyantLineValuesTest, EvaluationFileOfALine)
{
    set_up();
    constexpr int unit = 61;
    open(unit, dir / "eval.out", platform::FileStatus::replace);
    s->src.EVAL(2) = true;
    s->out.IELUNT(2) = unit;
    s->rec.NUMARC = 1;
    s->rec.ARCID(1) = "ARC1";
    for (int r = 1; r <= NREC; ++r) s->rec.NDXARC(r) = y(r) == 200.0 ? 1 : 0;
    s->cst.SRT2PI = std::sqrt(2.0 * PI);
    std::vector<double> highest;
    for (bool stable : {true, false}) {
        bl_hour(stable, 200.0);
        const Values v = run_hour();
        double top = 0.0;
        for (int r = 1; r <= NREC; ++r) {
            if (y(r) == 200.0) top = std::max(top, v.line[1][static_cast<std::size_t>(r - 1)]);
        }
        highest.push_back(top / (1.0e6 * 2.0));  // over EMIFAC and the line's own rate
    }
    EXPECT_TRUE(platform::ok(s->io.units.flush(unit)));
    const std::vector<std::string> lines = plumex_test::read_lines(dir / "eval.out");
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t h = 0; h < 2; ++h) {
        const std::string& l = lines[5 * h];
        EXPECT_EQ(l.substr(0, 13), " S2          ");
        EXPECT_EQ(l.substr(22, 9), " ARC1    ");
        EXPECT_GT(highest[h], 0.0);
        EXPECT_NEAR(std::stod(l.substr(31, 13)), highest[h], 1e-5 * highest[h]) << h;
    }
}

// A whole run: three lines in the runstream, one stable hour with the
// wind from 250 degrees.
class BuoyantLineRunTest : public plumex_test::StateTest {};

TEST_F(BuoyantLineRunTest, LinesOfARunstreamReachTheTables)
{
    const std::string runstream =
        "CO STARTING\nCO TITLEONE Buoyant lines\nCO MODELOPT CONC FLAT\nCO AVERTIME 1\n"
        "CO POLLUTID OTHER\nCO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION BL1 BUOYLINE -50 0 50 0 0\nSO LOCATION BL2 BUOYLINE -50 35 50 35 0\n"
        "SO LOCATION BL3 BUOYLINE -50 70 50 70 0\nSO SRCPARAM BL1 10 12\nSO SRCPARAM BL2 10 12\n"
        "SO SRCPARAM BL3 10 12\nSO BLPINPUT 100 10 20 5 15 900\nSO SRCGROUP ALL\nSO FINISHED\n"
        "RE STARTING\nRE GRIDCART NET1 STA\nRE GRIDCART NET1 XYINC -1000 11 200 -1000 11 200\n"
        "RE GRIDCART NET1 END\nRE FINISHED\n" +
        plumex_test::me_pathway(dir) + "OU STARTING\nOU MAXTABLE ALLAVE 3\nOU FINISHED\n";
    const plumex_test::PlumexRun run = plumex_test::run_plumex(dir, runstream);
    EXPECT_EQ(run.status, 0);
    for (const plumex_test::Message& m : run.messages) EXPECT_NE(m.type, "E") << m.fields();
    // The highest value downwind (east-north-east) of the group.
    bool found = false;
    for (const std::string& l : run.report) {
        if (l.rfind("    1.  ", 0) != 0 || l.find(" AT (") == std::string::npos) continue;
        found = true;
        EXPECT_GT(std::stod(l.substr(8, 14)), 0.0) << l;
        const std::size_t at = l.find(" AT (");
        EXPECT_GT(std::stod(l.substr(at + 5, 10)), 0.0) << l;
    }
    EXPECT_TRUE(found);
}

}  // namespace
