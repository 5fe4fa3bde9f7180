// The receptor and source files that tervue writes, included into a
// plumex runstream: plumex's setup reads back the same receptors (places,
// elevations, hill heights) and sources, without a message, whatever the
// column offset of tervue's runstream.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/plumex/fixture.hpp"
#include "tervue/program/phases.hpp"
#include "tests/tervue/fixture.hpp"

namespace {

using plumex_test::StateTest;
namespace fs = std::filesystem;

// The runstream of the tervue run, each record after indent.
std::string tervue_runstream(const std::string& indent)
{
    std::string text;
    for (const char* r :
         {"CO STARTING", "CO FINISHED", "SO STARTING", "SO LOCATION S1 POINT 500 600", "SO FINISHED",
          "RE STARTING", "RE DISCCART 10 -5", "RE DISCPOLR S1 100 30", "RE GRIDCART C1 STA",
          "RE GRIDCART C1 XPNTS 1 2 3 4 5 6 7", "   GRIDCART C1 YPNTS 10 20", "RE GRIDCART C1 END",
          "RE GRIDPOLR P1 STA", "RE GRIDPOLR P1 ORIG 0 0", "RE GRIDPOLR P1 DIST 50",
          "RE GRIDPOLR P1 GDIR 2 90 90", "RE GRIDPOLR P1 END", "RE EVALCART 1 2 3 4 ARC1 R1", "RE FINISHED",
          "OU STARTING", "OU FINISHED"}) {
        text += indent + r + "\n";
    }
    return text;
}

constexpr int NREC = 2 + 14 + 2 + 1;

// Where the receptors lie, in receptor order.
void places(std::vector<double>& x, std::vector<double>& y)
{
    const double pi = std::acos(-1.0);
    x = {10, 500 + 100 * std::sin(30 * pi / 180)};
    y = {-5, 600 + 100 * std::cos(30 * pi / 180)};
    for (double yp : {10.0, 20.0}) {
        for (int xp = 1; xp <= 7; ++xp) {
            x.push_back(xp);
            y.push_back(yp);
        }
    }
    x.insert(x.end(), {50, 0, 1});
    y.insert(y.end(), {0, -50, 2});
}

// The two files written by tervue's writers into dir from a state set up
// as the runstream's setup would leave it.
void write_files(const fs::path& dir, const std::string& indent)
{
    tervue_test::Handlers h("roundtrip", 1, NREC, 1);
    tervue::State& s = *h.s;
    s.sz.NNET = 2;
    tervue_test::write_file(dir / "run.inp", tervue_runstream(indent));
    auto open = [&](int unit, const fs::path& p, platform::FileStatus st, platform::Action a) {
        platform::OpenSpec o;
        o.file = p.string();
        o.status = st;
        o.action = a;
        ASSERT_TRUE(platform::ok(s.io.units.open(unit, o)));
    };
    open(s.fil.INUNIT, dir / "run.inp", platform::FileStatus::old_file, platform::Action::read);
    open(s.fil.IRUNIT, dir / "rec.inc", platform::FileStatus::replace, platform::Action::write);
    open(s.fil.ISUNIT, dir / "src.inc", platform::FileStatus::replace, platform::Action::write);
    std::vector<double> x, y;
    places(x, y);
    for (int k = 1; k <= NREC; ++k) {
        s.rec.AXR(k) = x[static_cast<std::size_t>(k - 1)];
        s.rec.AYR(k) = y[static_cast<std::size_t>(k - 1)];
        s.rec.AZELEV(k) = 100.5 + k;
        s.rec.AZHILL(k) = 300.0 + k;
    }
    s.rec.NDXARC(NREC) = 1;
    s.rec.ARCID(1) = "ARC1";
    s.rec.RECNAM(NREC) = "R1";
    s.src.NUMSRC = 1;
    s.src.SRCID(1) = "S1";
    s.src.SRCTYP(1) = "POINT";
    s.src.AXS(1) = 500;
    s.src.AYS(1) = 600;
    s.src.AZS(1) = 42.25;
    tervue::srcout(s);
    tervue::writer(s);
    EXPECT_EQ(h.messages(), std::vector<std::string>{});
    s.io.units.close_all();
}

class TervueFilesTest : public StateTest {
protected:
    // The source and receptor files src and rec included into plumex's SO
    // and RE pathways and read by their handlers (with CO FLAGPOLE's
    // switch when flagpoles).
    void read_back(const fs::path& src, const fs::path& rec, bool flagpoles = false)
    {
        // Named relative to the test's folder, the working folder.
        const std::string so = "SO INCLUDED " + src.lexically_relative(dir).string();
        const std::string re = "RE INCLUDED " + rec.lexically_relative(dir).string();
        size("SO STARTING\n" + so + "\nRE STARTING\n" + re + "\nRE FINISHED\n");
        s->ctl.FLGPOL = flagpoles;
        // Each pathway open, as the order check of the setup pass leaves it.
        for (const std::string& path : {so, re}) {
            feed(path.substr(0, 3) + "STARTING");
            s->rs.ISTART = true;
            s->rs.IFINIS = false;
            feed(path);
        }
        feed("RE FINISHED");
    }
    void model_takes_the_files();
};

TEST_F(TervueFilesTest, IncludedIntoPlumexGiveTheSameReceptorsAndSources)
{
    for (const std::string indent : {"", "  "}) {
        TearDown();
        SetUp();
        write_files(dir, indent);
        read_back(dir / "src.inc", dir / "rec.inc");
        EXPECT_EQ(message_ids(), std::vector<std::string>{}) << "indent '" << indent << "'";
        ASSERT_EQ(s->src.NUMSRC, 1);
        EXPECT_EQ(s->src.SRCID(1), "S1");
        EXPECT_EQ(s->src.SRCTYP(1), "POINT");
        EXPECT_EQ(s->src.AZS(1), 42.25);
        ASSERT_EQ(s->rec.NUMREC, NREC) << "indent '" << indent << "'";
        std::vector<double> x, y;
        places(x, y);
        for (int k = 1; k <= NREC; ++k) {
            EXPECT_NEAR(s->rec.AXR(k), x[static_cast<std::size_t>(k - 1)], 1e-2) << k;
            EXPECT_NEAR(s->rec.AYR(k), y[static_cast<std::size_t>(k - 1)], 1e-2) << k;
            EXPECT_EQ(s->rec.AZELEV(k), 100.5 + k) << k;
            EXPECT_EQ(s->rec.AZHILL(k), 300.0 + k) << k;
        }
    }
}

// What a whole tervue run left, taken where its input summary is written.
struct Left {
    std::vector<double> x, y, elev, hill, flag, xs, ys, zs;
    std::vector<std::string> ids, types;
};
Left left;

void take_left(tervue::State& s)
{
    left = {};
    for (int k = 1; k <= s.rec.NUMREC; ++k) {
        left.x.push_back(s.rec.AXR(k));
        left.y.push_back(s.rec.AYR(k));
        left.elev.push_back(s.rec.AZELEV(k));
        left.hill.push_back(s.rec.AZHILL(k));
        left.flag.push_back(s.rec.AZFLAG(k));
    }
    for (int i = 1; i <= s.src.NUMSRC; ++i) {
        left.xs.push_back(s.src.AXS(i));
        left.ys.push_back(s.src.AYS(i));
        left.zs.push_back(s.src.AZS(i));
        left.ids.emplace_back(s.src.SRCID(i).trimmed());
        left.types.emplace_back(s.src.SRCTYP(i).trimmed());
    }
}

// plumex's sources and receptors are those the tervue run left, within
// the digits of tervue's files (with the flagpoles when flags).
void expect_as_left(const plumex::State& s, bool flags)
{
    ASSERT_EQ(s.src.NUMSRC, static_cast<int>(left.xs.size()));
    for (int i = 1; i <= s.src.NUMSRC; ++i) {
        const std::size_t j = static_cast<std::size_t>(i - 1);
        EXPECT_EQ(s.src.SRCID(i), left.ids[j]);
        EXPECT_EQ(s.src.SRCTYP(i), left.types[j]);
        EXPECT_NEAR(s.src.AXS(i), left.xs[j], 5e-3);
        EXPECT_NEAR(s.src.AYS(i), left.ys[j], 5e-3);
        EXPECT_NEAR(s.src.AZS(i), left.zs[j], 5e-3);
    }
    ASSERT_EQ(s.rec.NUMREC, static_cast<int>(left.x.size()));
    for (int k = 1; k <= s.rec.NUMREC; ++k) {
        const std::size_t j = static_cast<std::size_t>(k - 1);
        EXPECT_NEAR(s.rec.AXR(k), left.x[j], 5e-3) << k;
        EXPECT_NEAR(s.rec.AYR(k), left.y[j], 5e-3) << k;
        EXPECT_NEAR(s.rec.AZELEV(k), left.elev[j], 0.05) << k;
        EXPECT_NEAR(s.rec.AZHILL(k), left.hill[j], 0.05) << k;
        if (flags) {
            EXPECT_NEAR(s.rec.AZFLAG(k), left.flag[j], 5e-3) << k;
        }
    }
}

// A whole tervue run on a DEM (its receptors in feet, an INCLUDED file,
// every kind of receptor record, flagpoles), its files read back by
// plumex.
TEST_F(TervueFilesTest, FilesOfAWholeRunReadBack)
{
    tervue_test::write_file(dir / "more.inc", " RE EVALCART 7 8 9 10 ARC1 R1\n RE DISCCART 11 12\n");
    fs::copy_file(fs::path(TERVUE_FIXTURE_DIR) / "dem" / "hill.dem", dir / "hill.dem");
    const std::string runstream =
        " CO STARTING\n CO TITLEONE Round trip\n CO DATATYPE DEM\n CO DATAFILE hill.dem\n"
        " CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\n CO FLAGPOLE 2.5\n CO RUNORNOT RUN\n CO FINISHED\n"
        " SO STARTING\n SO LOCATION S1 POINT 500 600 10\n SO LOCATION PIT2 OPEN-PIT 0 0\n SO FINISHED\n"
        " RE STARTING\n RE ELEVUNIT FEET\n RE DISCCART 10 5 100 3\n RE DISCPOLR S1 100 540\n"
        " RE GRIDPOLR P1 STA\n RE GRIDPOLR P1 ORIG S1\n RE GRIDPOLR P1 DIST 50 60 70 80 90 100 110\n"
        " RE GRIDPOLR P1 GDIR 2 90 90\n RE GRIDPOLR P1 FLAG 1 7*1\n RE GRIDPOLR P1 FLAG 2 7*2\n"
        " RE GRIDPOLR P1 END\n RE INCLUDED more.inc\n"
        " RE GRIDCART C1 STA\n RE GRIDCART C1 XYINC 0 2 100 500 2 50\n RE GRIDCART C1 FLAG 2 2*4\n RE GRIDCART C1 FLAG 1 2*3\n RE GRIDCART C1 END\n RE FINISHED\n"
        " OU STARTING\n OU RECEPTOR run.rec\n OU SOURCLOC run.src\n OU FINISHED\n";
    tervue::Phases ph = tervue::PHASES;
    ph.inpsum = take_left;
    const tervue_test::TervueRun run = tervue_test::run_text(dir, runstream, ph);
    for (const tervue_test::Message& m : run.messages()) EXPECT_NE(m.id()[0], 'E') << m.record;
    ASSERT_EQ(left.x.size(), 2u + 14u + 2u + 4u);

    // plumex's run takes its flagpoles as CO FLAGPOLE would set them.
    read_back(dir / "run.src", dir / "run.rec", true);
    EXPECT_EQ(message_ids(), std::vector<std::string>{});
    expect_as_left(*s, true);
    EXPECT_EQ(left.types[1], "OPENPIT");
}


// The checked-in DEM hill.dem: two cones of slope 1 in 4 on a plain at
// 100 m, tops 250 m at 501200 E 4001000 N and 160 m at 500300 E 4000300 N;
// nodes 100 m apart from 500000 E 4000000 N, 21 by 21
// (tests/tervue/fixtures/make_dems.py).
double hill_node(double e, double n)
{
    const double r1 = std::hypot(e - 501200.0, n - 4001000.0), r2 = std::hypot(e - 500300.0, n - 4000300.0);
    return 100 + std::max({0.0, std::floor(150.5 - r1 / 4), std::floor(60.5 - r2 / 4)});
}

// What the terrain gives at user (x, y), with the anchor at 500000 E
// 4000000 N: the bilinear value of the four nodes around the point, and
// the highest node rising by a tenth of its distance at least (by a scan
// of every node), never below the elevation.
double hill_elevation(double x, double y)
{
    const double e = 500000 + x, n = 4000000 + y;
    const double i = std::min(std::floor(x / 100), 19.0), j = std::min(std::floor(y / 100), 19.0);
    const double e0 = 500000 + 100 * i, n0 = 4000000 + 100 * j;
    const double a = (e - e0) / 100, b = (n - n0) / 100;
    return (1 - a) * (1 - b) * hill_node(e0, n0) + a * (1 - b) * hill_node(e0 + 100, n0) +
           a * b * hill_node(e0 + 100, n0 + 100) + (1 - a) * b * hill_node(e0, n0 + 100);
}
double hill_scale(double x, double y, double z)
{
    double best = z;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            const double dx = 100.0 * i - x, dy = 100.0 * j - y;
            const double zn = hill_node(500000 + 100.0 * i, 4000000 + 100.0 * j);
            if (zn - z >= 0.1 * std::hypot(dx, dy)) best = std::max(best, zn);
        }
    return best;
}

// plumex on tervue's two files of the hill runs (sources STK1 and VOL1):
// a whole run without a message, and its setup holds tervue's places and
// values.
void TervueFilesTest::model_takes_the_files()
{
    const std::string so = "SO INCLUDED run.src";
    const std::string re = "RE INCLUDED run.rec";
    const plumex_test::PlumexRun model = plumex_test::run_plumex(
        dir,
        "CO STARTING\nCO TITLEONE Hill run\nCO MODELOPT CONC\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
        "CO RUNORNOT NOT\nCO FINISHED\nSO STARTING\n" + so +
            "\nSO SRCPARAM STK1 1.0 30.0 400.0 10.0 2.0\nSO SRCPARAM VOL1 1.0 10.0 5.0 3.0\nSO SRCGROUP ALL\n"
            "SO FINISHED\nRE STARTING\n" + re + "\nRE FINISHED\n" + plumex_test::me_pathway(dir) +
            "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n",
        dir / "model.out");
    EXPECT_EQ(model.status, 0);
    EXPECT_EQ(model.ids(), std::vector<std::string>{});
    read_back(dir / "run.src", dir / "run.rec");
    EXPECT_EQ(message_ids(), std::vector<std::string>{});
    expect_as_left(*s, false);
}

// A whole tervue run on the DEM: discrete receptors, a Cartesian and a
// polar network and two sources get the terrain's elevations and hill
// heights; a plumex run takes both files in without a message and holds
// the same places and values.
TEST_F(TervueFilesTest, DemRunGivesPlumexTheTerrainsValues)
{
    fs::copy_file(fs::path(TERVUE_FIXTURE_DIR) / "dem" / "hill.dem", dir / "hill.dem");
    const std::string runstream =
        "CO STARTING\nCO TITLEONE Hill run\nCO DATATYPE DEM\nCO DATAFILE hill.dem\n"
        "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\nCO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION STK1 POINT 1000.0 1000.0\nSO LOCATION VOL1 VOLUME 300.0 1500.0\nSO FINISHED\n"
        "RE STARTING\nRE DISCCART 1200.0 1000.0\nRE DISCCART 150.5 220.25\nRE DISCCART 0.0 2000.0\nRE DISCCART 0.0 0.0\n"
        "RE DISCCART 1950.0 37.5\nRE GRIDCART CG1 STA\nRE GRIDCART CG1 XYINC 200.0 3 400.0 200.0 3 400.0\n"
        "RE GRIDCART CG1 END\nRE GRIDPOLR PG1 STA\nRE GRIDPOLR PG1 ORIG STK1\nRE GRIDPOLR PG1 DIST 100.0 300.0 850.0\n"
        "RE GRIDPOLR PG1 GDIR 4 90.0 90.0\nRE GRIDPOLR PG1 END\nRE FINISHED\n"
        "OU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n";
    tervue::Phases ph = tervue::PHASES;
    ph.inpsum = take_left;
    const tervue_test::TervueRun run = tervue_test::run_text(dir, runstream, ph);
    EXPECT_EQ(run.status, 0);
    for (const tervue_test::Message& m : run.messages()) ADD_FAILURE() << m.record;
    ASSERT_EQ(left.x.size(), 5u + 9u + 12u);
    bool varied = false;
    for (std::size_t k = 0; k < left.x.size(); ++k) {
        const double z = hill_elevation(left.x[k], left.y[k]);
        EXPECT_NEAR(left.elev[k], z, 1e-6) << k;
        EXPECT_NEAR(left.hill[k], hill_scale(left.x[k], left.y[k], left.elev[k]), 1e-9) << k;
        varied = varied || (left.hill[k] > left.elev[k] && left.hill[k] < 250);
    }
    EXPECT_TRUE(varied);  // some hill height is neither the top nor the elevation
    ASSERT_EQ(left.zs.size(), 2u);
    EXPECT_NEAR(left.zs[0], hill_elevation(1000, 1000), 1e-6);
    EXPECT_NEAR(left.zs[1], hill_elevation(300, 1500), 1e-6);

    model_takes_the_files();
}

// The same terrain as two NED tiles (tests/tervue/fixtures/make_neds.py):
// the west one of the nodes of easting 500000 to 501000 in strips, the
// east one of 501000 to 502000 in tiles, big-endian. No location lies on
// the shared column, so none is in both.
TEST_F(TervueFilesTest, NedRunGivesPlumexTheTerrainsValues)
{
    for (const char* tile : {"hill_west.tif", "hill_east.tif"})
        fs::copy_file(fs::path(TERVUE_FIXTURE_DIR) / "ned" / tile, dir / tile);
    const std::string runstream =
        "CO STARTING\nCO TITLEONE Hill run\nCO DATATYPE NED\nCO DATAFILE hill_west.tif\n"
        "CO DATAFILE hill_east.tif\nCO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\nCO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION STK1 POINT 950.0 1000.0\nSO LOCATION VOL1 VOLUME 1300.0 1500.0\nSO FINISHED\n"
        "RE STARTING\nRE DISCCART 1200.0 1000.0\nRE DISCCART 150.5 220.25\nRE DISCCART 0.0 2000.0\nRE DISCCART 0.0 0.0\n"
        "RE DISCCART 1950.0 37.5\nRE DISCCART 1999.0 1999.0\nRE GRIDCART CG1 STA\n"
        "RE GRIDCART CG1 XYINC 100.0 4 400.0 200.0 3 400.0\nRE GRIDCART CG1 END\nRE FINISHED\n"
        "OU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n";
    tervue::Phases ph = tervue::PHASES;
    ph.inpsum = take_left;
    const tervue_test::TervueRun run = tervue_test::run_text(dir, runstream, ph);
    EXPECT_EQ(run.status, 0);
    for (const tervue_test::Message& m : run.messages()) ADD_FAILURE() << m.record;
    ASSERT_EQ(left.x.size(), 6u + 12u);
    for (std::size_t k = 0; k < left.x.size(); ++k) {
        EXPECT_NEAR(left.elev[k], hill_elevation(left.x[k], left.y[k]), 1e-6) << k;
        EXPECT_NEAR(left.hill[k], hill_scale(left.x[k], left.y[k], left.elev[k]), 1e-9) << k;
    }
    ASSERT_EQ(left.zs.size(), 2u);
    EXPECT_NEAR(left.zs[0], hill_elevation(950, 1000), 1e-6);
    EXPECT_NEAR(left.zs[1], hill_elevation(1300, 1500), 1e-6);

    model_takes_the_files();
}

}  // namespace
