// The elevation of a receptor or a source from one terrain file: the
// missing-node rule, the datum shift and the zone, the outcomes and file
// codes, the stores that cannot be read, and the debug traces.
#include <gtest/gtest.h>

#include <cmath>

#include <sys/resource.h>

#include "tervue/program/phases.hpp"
#include "tests/tervue/terrain/grid_set.hpp"

namespace tervue_test {
namespace {

// A cell of two profiles of two nodes: (0, 0) z1, (30, 0) z2, (30, 30) z3,
// (0, 30) z4, and a third profile so that the cell is inside the file.
int cell_file(GridSet& t, double z1, double z2, double z3, double z4)
{
    return t.add({{0, 0, {z1, z4}}, {30, 0, {z2, z3}}, {60, 0, {0, 0}}}, 30, 30);
}

TEST(Recelv, MissingCornersTakeTheMeanOfThePresentOnes)
{
    struct Case {
        const char* name;
        double z1, z2, z3, z4;
        bool fill;
        double want;
        int code;
        std::vector<std::string> messages;
    };
    const double M = -9999.0;
    const Case cases[] = {
        {"all present", 10, 20, 30, 40, false, 25, 1, {}},
        {"one missing", M, 20, 30, 40, false, 30, 1, {"W415 [           1]"}},  // the mean 30 in its place
        {"three missing", M, M, 30, M, false, 30, 1, {"W415 [           1]"}},
        {"void node value", -9000.0, 20, 30, 40, false, 30, 1, {"W415 [           1]"}},
        {"four missing", M, M, M, M, false, M, 3, {"W416 [           1]"}},
        {"four missing, gaps filled", M, M, M, M, true, M, 3, {"W416 [           1]"}},
    };
    for (const Case& c : cases) {
        GridSet t("recelv_missing", 1);
        cell_file(t, c.z1, c.z2, c.z3, c.z4);
        t.s->opt.FILLGAPS = c.fill;
        t.receptor(1, 15, 15);
        tervue::recelv(*t.s, 1, 1);
        EXPECT_NEAR(t.s->rec.AZELEV(1), c.want, 1e-9) << c.name;
        EXPECT_EQ(t.s->rec.IRIN(1, 1), c.code) << c.name;
        EXPECT_EQ(t.messages(), c.messages) << c.name;
        EXPECT_FALSE(t.s->msg.RUNERR) << c.name;
    }
}

// Outside the data of the file (find4's -3): the code and the value by the
// receptor's code and FILLGAPS; at the edge next to a datum-shift gap the
// value is kept.
TEST(Recelv, OutcomesAndFileCodes)
{
    struct Case {
        const char* name;
        double x;
        int code;
        bool fill;
        double want;
        int code_after;
        bool filled;
    };
    const Case cases[] = {
        {"gap inside the file", 150, 1, false, -9999.0, 3, false},
        {"gap filled", 150, 1, true, 30, 3, true},
        {"datum-shift gap", 150, 2, false, -9999.0, 2, false},
        {"datum-shift gap filled", 150, 2, true, 30, 2, true},
        {"edge next to a datum-shift gap", 80, 2, false, 30, 2, false},
        {"edge", 80, 1, false, 30, 1, false},
    };
    for (const Case& c : cases) {
        GridSet t("recelv_outcome", 1);
        t.add({{0, 0, {10, 10}}, {30, 0, {20, 20}}, {60, 0, {30, 30}}}, 30, 30);
        t.s->opt.FILLGAPS = c.fill;
        t.receptor(1, c.x, 15, 1, c.code);
        tervue::recelv(*t.s, 1, 1);
        EXPECT_DOUBLE_EQ(t.s->rec.AZELEV(1), c.want) << c.name;
        EXPECT_EQ(t.s->rec.IRIN(1, 1), c.code_after) << c.name;
        EXPECT_EQ(t.s->rec.LREC_FILLED(1, 1), c.filled) << c.name;
    }
}

// A plane z = 100 + x: the elevation shows the easting that was searched,
// the receptor's own or moved by the datum shift of 3 m.
TEST(Recelv, DatumShiftByTheGroupsOfTheTwoDatums)
{
    struct Case {
        int nada, nadd;
        bool shifted;
    };
    const Case cases[] = {{0, 4, false}, {4, 0, false}, {4, 4, false}, {4, 3, false},
                          {1, 4, true},  {7, 3, true},  {3, 1, true},  {5, 2, true}};
    for (const Case& c : cases) {
        GridSet t("recelv_datum", 1);
        t.add({{0, 0, {100, 100}}, {30, 0, {130, 130}}, {60, 0, {160, 160}}}, 30, 30);
        t.s->anc.NADA = c.nada;
        t.s->dem.NADD(1) = c.nadd;
        t.receptor(1, 10, 15);
        t.s->rec.XRDIFM(1) = 3;
        tervue::recelv(*t.s, 1, 1);
        EXPECT_NEAR(t.s->rec.AZELEV(1), c.shifted ? 113 : 110, 1e-9) << c.nada << " " << c.nadd;
    }
}

// A receptor of another zone (also one of the southern system) is
// projected into the file's zone from its longitude and latitude, on the
// spheroid of the file's datum; on the central meridian of zone 17 at 36
// degrees north the easting is 500000 m and the northing 0.9996 times the
// meridian arc (GRS80 3983948.453 m, Clarke 1866 3983747.979 m). The plane
// z = 0.1 (y - 3983700) shows the northing.
TEST(Recelv, ReceptorOfAnotherZoneIsProjectedIntoTheFiles)
{
    struct Case {
        int zone, nadd;
        double want;
    };
    const Case cases[] = {{16, 4, 24.8453}, {-17, 4, 24.8453}, {16, 1, 4.7980}, {17, 4, 10.0}};
    for (const Case& c : cases) {
        GridSet t("recelv_zone", 1);
        std::vector<Profile> ps;
        for (double x : {499970.0, 500000.0, 500030.0}) {
            Profile p{x, 3983700, {}};
            for (int k = 0; k < 12; ++k) p.z.push_back(0.1 * 30 * k);
            ps.push_back(p);
        }
        t.add(ps, 30, 30);
        t.s->dem.NADD(1) = c.nadd;
        t.receptor(1, 500000, 3983800);  // used only in the file's own zone
        t.s->rec.IZONR(1) = c.zone;
        t.s->rec.RLON(1) = -81 * 3600.0;
        t.s->rec.RLAT(1) = 36 * 3600.0;
        tervue::recelv(*t.s, 1, 1);
        EXPECT_NEAR(t.s->rec.AZELEV(1), c.want, 2e-4) << c.zone << " " << c.nadd;
    }
}

TEST(Recelv, StoresThatCannotBeRead)
{
    {
        GridSet t("recelv_empty", 1);
        t.add({}, 30, 30);
        t.receptor(1, 15, 15);
        t.s->rec.AZELEV(1) = 77;
        ::testing::internal::CaptureStdout();
        tervue::recelv(*t.s, 1, 1);
        const std::string screen = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(screen, " Direct Access File Empty, IDEM =            1\n");
        EXPECT_TRUE(platform::ok(t.s->io.units.flush(t.s->fil.IOUNIT)));
        EXPECT_EQ(read_lines(t.dir / "report.out"), std::vector<std::string>{" Direct Access File Empty, IDEM =            1"});
        EXPECT_EQ(t.messages(), std::vector<std::string>{"E510 [    IDR00102]"});
        const std::vector<Message> m = t.records();
        EXPECT_EQ(m[0].record.substr(23, 50), "Fatal Error Occurs During Reading of the File     ");
        EXPECT_TRUE(t.s->msg.RUNERR);
        EXPECT_EQ(t.s->rec.AZELEV(1), 77);
    }
    {
        GridSet t("recelv_short", 1);
        cell_file(t, 1, 2, 3, 4);
        t.s->prf.NUMPRF(1) = 4;  // one line more than the index holds
        t.receptor(1, 15, 15);
        tervue::recelv(*t.s, 1, 1);
        EXPECT_EQ(t.messages(), std::vector<std::string>{"E510 [    IDX00103]"});
        EXPECT_TRUE(t.s->msg.RUNERR);
    }
    {
        GridSet t("recelv_gone", 1);
        cell_file(t, 1, 2, 3, 4);
        fs::remove(t.dir / "t1.dir");
        t.receptor(1, 15, 15);
        t.s->rec.AZELEV(1) = 77;
        tervue::recelv(*t.s, 1, 1);
        EXPECT_EQ(t.messages(), std::vector<std::string>{"E500 [    DIR: 103]"});
        EXPECT_TRUE(t.s->msg.RUNERR);
        EXPECT_EQ(t.s->rec.AZELEV(1), 77);
    }
}

// The stores stay open for the run: receptors taken in turn from two
// files each get their own file's value (the other file's index loaded in
// between, its lines read again from the first), and a store whose files
// were removed from the folder after its first use is still read.
TEST(Recelv, StoresStayOpenFromOneReceptorToTheNext)
{
    GridSet t("recelv_open", 2);
    cell_file(t, 10, 20, 30, 40);
    cell_file(t, 100, 200, 300, 400);
    t.receptor(1, 15, 15, 1);
    t.receptor(2, 15, 15, 2);
    t.receptor(3, 7.5, 7.5, 1);
    t.receptor(4, 22.5, 7.5, 2);
    tervue::recelv(*t.s, 1, 1);
    tervue::recelv(*t.s, 2, 2);
    for (const char* f : {"t1.dir", "t1.idx", "t2.dir", "t2.idx"}) fs::remove(t.dir / f);
    tervue::recelv(*t.s, 3, 1);
    tervue::recelv(*t.s, 4, 2);
    // Bilinear values: the mean of the corners at the centre; at a quarter
    // of the cell from corner 1 (x, y) the weights 9/16, 3/16, 1/16, 3/16
    // of corners 1, 2, 3, 4; at three quarters in x, 3/16, 9/16, 3/16, 1/16.
    EXPECT_NEAR(t.s->rec.AZELEV(1), 25.0, 1e-9);
    EXPECT_NEAR(t.s->rec.AZELEV(2), 250.0, 1e-9);
    EXPECT_NEAR(t.s->rec.AZELEV(3), (9 * 10 + 3 * 20 + 1 * 30 + 3 * 40) / 16.0, 1e-9);
    EXPECT_NEAR(t.s->rec.AZELEV(4), (3 * 100 + 9 * 200 + 3 * 300 + 1 * 400) / 16.0, 1e-9);
    EXPECT_TRUE(t.messages().empty());
    EXPECT_FALSE(t.s->msg.RUNERR);
}

// With no file descriptor to spare for the next store, the stores left
// open are closed and the next one opened: every receptor still gets its
// file's value, and the first store opens again when it is needed.
TEST(Recelv, StoresGiveWayWhenNoMoreFilesCanBeOpened)
{
#ifdef SUITE_SANITIZE
    // The sanitizers' runtime opens descriptors of its own while the program
    // runs (UBSan's check of an object's dynamic type opens a pipe to test
    // that the memory can be read), so with none to spare it reports a fault
    // that is not there. The limit is tested in the plain build.
    GTEST_SKIP() << "not under the sanitizers: their runtime needs descriptors beyond the limit set here";
#endif
    GridSet t("recelv_limit", 3);
    cell_file(t, 10, 20, 30, 40);
    cell_file(t, 100, 200, 300, 400);
    cell_file(t, 1000, 2000, 3000, 4000);
    for (int k = 1; k <= 4; ++k) t.receptor(k, 15, 15, k == 4 ? 1 : k);
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    int used = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++used;
    // Room for one store (two files) beyond the descriptors in use (the
    // count included the directory's own, closed again).
    rlimit low = was;
    low.rlim_cur = static_cast<rlim_t>(used + 2);
    {
        struct Restore {
            const rlimit& was;
            ~Restore() { ::setrlimit(RLIMIT_NOFILE, &was); }
        } restore{was};
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        for (int k = 1; k <= 4; ++k) tervue::recelv(*t.s, k, k == 4 ? 1 : k);
    }
    EXPECT_NEAR(t.s->rec.AZELEV(1), 25.0, 1e-9);
    EXPECT_NEAR(t.s->rec.AZELEV(2), 250.0, 1e-9);
    EXPECT_NEAR(t.s->rec.AZELEV(3), 2500.0, 1e-9);
    EXPECT_NEAR(t.s->rec.AZELEV(4), 25.0, 1e-9);
    EXPECT_TRUE(t.messages().empty());
    EXPECT_FALSE(t.s->msg.RUNERR);
}

// Receptor 1 from two files: the header once, then a trace per file.
TEST(Recelv, DebugTraceOfTwoFiles)
{
    GridSet t("recelv_debug", 2);
    cell_file(t, 10, 20, 30, 40);
    cell_file(t, 10, 20, 30, 40);
    tervue::State& s = *t.s;
    s.opt.RECDBG = true;
    s.fil.RECELV_FILE = (t.dir / "recelv.out").string();
    s.hdr.RUNDAT = "12/27/26";
    s.hdr.RUNTIM = "19:00:00";
    s.anc.NADA = 4;
    t.receptor(1, 15, 15);
    s.rec.IRIN(1, 2) = 1;
    s.rec.RLON(1) = -81 * 3600.0;
    s.rec.RLAT(1) = 36 * 3600.0;
    tervue::recelv(s, 1, 1);
    tervue::recelv(s, 1, 2);
    EXPECT_TRUE(platform::ok(s.io.units.flush(s.fil.RELVK)));
    const std::vector<std::string> l = read_lines(t.dir / "recelv.out");
    ASSERT_GT(l.size(), 20u);
    EXPECT_EQ(l[0], "** TERVUE - VERSION 18081" + std::string(46, ' ') + "12/27/26");
    EXPECT_EQ(l[1], "**" + std::string(69, ' ') + "19:00:00");
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], "From RECELV: ");
    EXPECT_EQ(l[4], "     Receptor elevation calculations for       1 receptors");
    EXPECT_EQ(l[10], "                flagged with warning message 400");
    int traces = 0, headers = 0;
    for (const std::string& x : l) {
        traces += x == "RECEPTOR ELEVATION CALCS FOR REC#      1";
        headers += x.rfind("** TERVUE", 0) == 0;
    }
    EXPECT_EQ(traces, 2);
    EXPECT_EQ(headers, 1);
    auto has = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) != l.end(); };
    EXPECT_TRUE(has("LOCATED IN DEM FILE:     2 ;  t2.dem"));
    EXPECT_TRUE(has("DEM FILE NAD:    4 ;  ANCHOR POINT NAD:   4"));
    EXPECT_TRUE(has("DEM FILE ZONE:  17 ;  RECEPTOR LOCATION (Lon, Lat, arc-seconds): "
                    "   -291600.0000    129600.0000"));
    EXPECT_TRUE(has(std::string(40, ' ') + "(Lon, Lat, dec-degrees): " + "     -81.000000" + "      36.000000"));
    EXPECT_TRUE(has(std::string(45, ' ') + "(UTMx, UTMy, Zone): " + "          15.00" + "          15.00" + "  17"));
    EXPECT_TRUE(has("      CALLING FIND4 w/ IREC, JDEM:       1   2"));
    EXPECT_TRUE(has("       FIND4:"));
    EXPECT_TRUE(has("           IERR =  0"));
    EXPECT_TRUE(has(std::string(12, ' ') + " 1" + "       1" + "    1" + "    1"));
    EXPECT_TRUE(has(std::string(12, ' ') + " 3" + "       4" + "    2" + "    2"));
    EXPECT_TRUE(has("           Based on the DEM Coding of:"));
    EXPECT_TRUE(has("       RECELV:              X-Rec       Y-Rec"));
    EXPECT_TRUE(has(std::string(24, ' ') + "       15.00" + "       15.00"));
    // Row IP 2 is corner 4: record 2, x of column 1, y of the upper node.
    EXPECT_TRUE(has(std::string(9, ' ') + " 2" + "       2" + "    2" + "        0.00" + "       30.00" + "     40.00"));
    EXPECT_TRUE(has("ELEVATION (M) FOR IREC       1 =        25.00"));
    EXPECT_TRUE(has("---------"));
}

TEST(Recelv, NoDebugFileWithoutTheSwitch)
{
    GridSet t("recelv_nodebug", 1);
    cell_file(t, 10, 20, 30, 40);
    t.s->fil.RECELV_FILE = (t.dir / "recelv.out").string();
    t.receptor(1, 15, 15);
    tervue::recelv(*t.s, 1, 1);
    EXPECT_FALSE(fs::exists(t.dir / "recelv.out"));
}

// The source twin: the same value into AZS, its own messages with the
// source id, its own trace.
TEST(Srcelv, SourceElevationMessagesAndTrace)
{
    GridSet t("srcelv", 1);
    cell_file(t, -9999.0, 20, 30, 40);
    tervue::State& s = *t.s;
    s.opt.SRCDBG = true;
    s.fil.SRCELV_FILE = (t.dir / "srcelv.out").string();
    t.source(1, "STK1", 15, 15);
    t.source(2, "STK2", 150, 15);
    tervue::srcelv(s, 1, 1);
    tervue::srcelv(s, 2, 1);
    EXPECT_DOUBLE_EQ(s.src.AZS(1), 30);
    EXPECT_DOUBLE_EQ(s.src.AZS(2), -9999.0);
    EXPECT_EQ(s.src.ISIN(2, 1), 3);
    EXPECT_EQ(t.messages(), (std::vector<std::string>{"W435 [        STK1]", "W420 [        STK2]"}));
    EXPECT_EQ(t.records()[0].routine(), "SRCELV");
    EXPECT_EQ(t.records()[0].record.substr(23, 50), "Node Elev Miss (-9999) Used Ave of Adj Nodes:SRCID");
    EXPECT_TRUE(platform::ok(s.io.units.flush(s.fil.SELVK)));
    const std::vector<std::string> l = read_lines(t.dir / "srcelv.out");
    auto has = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) != l.end(); };
    EXPECT_TRUE(has("From SRCELV: "));
    EXPECT_TRUE(has("     Source elevation calculations for       2 sources"));
    EXPECT_TRUE(has("SOURCE ELEVATION CALCS FOR SRC#      2"));
    EXPECT_TRUE(has("      CALLING FIND4S w/ ISRC, JDEM:       2   1"));
    EXPECT_TRUE(has("       RECELV:              X-Src       Y-Src"));
    EXPECT_TRUE(has("SOURCE       2 IS LOCATED WITHIN A GAP INSIDE DEM FILE       1;"));
    EXPECT_TRUE(has("               ELEVATION ASSIGNED MISSING VALUE = -9999.0 (M)"));
    EXPECT_TRUE(has("ELEVATION (M) FOR ISRC       2 =     -9999.00"));
}

}  // namespace
}  // namespace tervue_test
