// The NED store builder: strips and tiles into the south-up raster, the
// sample decoding, the conversion to metres, the domain's file, column and
// node tests, the listings, and the failures of the file, the store and
// the raster's allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "tests/tervue/terrain/ned_set.hpp"

namespace tervue_test {
namespace {

using Grid = std::vector<std::vector<double>>;

// The grid of ned_tiff(): profile c (from 0), node r from the south.
Grid ned_grid()
{
    Grid g(4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) g[static_cast<std::size_t>(c)].push_back(100 + 3 * c + 7 * (2 - r));
    return g;
}

TEST(IniterNed, StripsIntoTheSouthUpGridInBothByteOrders)
{
    for (bool big : {false, true}) {
        NedBuild t("strips");
        t.file(ned_tiff(big));
        t.check();
        ASSERT_TRUE(t.codes().empty()) << big;
        const std::string screen = t.build();
        tervue::State& s = *t.s;
        EXPECT_FALSE(s.msg.RUNERR);
        EXPECT_EQ(s.prf.NUMPRF(1), 4);
        EXPECT_EQ(s.prf.MAXPRF, 4);
        EXPECT_EQ(t.nodes(1), ned_grid()) << big;
        EXPECT_EQ(s.dem.ELEVMN(1), 100.0);
        EXPECT_EQ(s.dem.ELEVMX(1), 100.0 + 9 + 14);
        EXPECT_NE(screen.find(" Exiting INITER_NED"), std::string::npos);
        // The index: x and y of each profile's south node in arc-seconds.
        ASSERT_EQ(tervue::open_index(s, 1), tervue::IndexLoad::loaded);
        EXPECT_NEAR(s.prf.XBASE(2), -432000 + 1.0 / 6 + 1.0 / 3, 1e-6);
        EXPECT_NEAR(s.prf.YBASE(2), 144000 - 1.0 / 6 - 2.0 / 3, 1e-6);
        EXPECT_EQ(s.prf.NODES(2), 3);
        EXPECT_EQ(s.prf.IZONP(2), 11);
        EXPECT_EQ(s.prf.MAXEL(2), 117.0);
        tervue::close_index(s, 1);
        const std::vector<std::string> m = read_lines(t.dir / "mapparams.out");
        const auto at = std::find(m.begin(), m.end(), " MIN and MAX Elevations for NED files:");
        ASSERT_NE(at, m.end());
        EXPECT_EQ(at[2], " NED File #:      1");
        EXPECT_EQ(at[4], "   Min. Elevation:    100.0 meters");
        EXPECT_EQ(at[5], "   Max. Elevation:    123.0 meters");
    }
}

// A strip file whose last strip is short, with a strip list longer than
// the raster needs: reading ends at the south row.
TEST(IniterNed, ShortLastStripEndsAtTheSouthRow)
{
    NedBuild t("short");
    Tiff g = ned_tiff();
    g.set(278, 3, {2});
    g.set(273, 4, {8, 24, 0});  // a third strip at byte 0 that must not be read
    t.file(g);
    t.check();
    ASSERT_TRUE(t.codes().empty());
    t.build();
    EXPECT_EQ(t.nodes(1), ned_grid());
}

// 5 x 3 samples in tiles of 4 x 2: two tiles across, two down; what the
// tiles hold beyond the raster (9999) is never read.
TEST(IniterNed, TilesBeyondTheRasterAreNotRead)
{
    Tiff g = ned_tiff();
    g.drop(273).drop(278).set(256, 3, {5}).set(322, 3, {4}).set(323, 3, {2}).set(324, 4, {});
    auto sample = [](int col, int row) { return 100 + 3 * col + 7 * row; };  // from the north-west, 0-based
    g.pieces.clear();
    for (int tr = 0; tr < 2; ++tr)
        for (int tc = 0; tc < 2; ++tc) {
            std::string tile;
            for (int j = 0; j < 2; ++j)
                for (int l = 0; l < 4; ++l) {
                    const int col = 4 * tc + l, row = 2 * tr + j;
                    tile += g.i16(col < 5 && row < 3 ? sample(col, row) : 9999);
                }
            g.pieces.push_back(tile);
        }
    NedBuild t("tiles");
    t.file(g);
    t.check();
    ASSERT_TRUE(t.codes().empty());
    t.build();
    Grid want(5);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) want[static_cast<std::size_t>(c)].push_back(sample(c, 2 - r));
    EXPECT_EQ(t.nodes(1), want);
    EXPECT_EQ(t.s->dem.ELEVMX(1), sample(4, 2));
}

// One changed sample of each type: its stored value, and whether it is a
// value beyond the ground (below -500 m or above 9000 m) that W390 counts
// as stored missing; a sample below -9999 (or not a number) is the
// missing mark itself, which W390 does not count. An unsigned 16-bit 40000
// is above the highest ground, where a signed reading would have been the
// missing mark.
TEST(IniterNed, SampleDecodingAndMissingValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int bits, format;
        double sample, stored;
        bool beyond_ground;
    } cases[] = {
        {"Int16 -10000", 16, 2, -10000, -9999.0, false},
        {"Int16 -9000", 16, 2, -9000, -9999.0, true},
        {"Int16 -501", 16, 2, -501, -9999.0, true},
        {"Int16 -500", 16, 2, -500, -500.0, false},
        {"Int16 9000", 16, 2, 9000, 9000.0, false},
        {"Int16 9001", 16, 2, 9001, -9999.0, true},
        {"Int16 32767", 16, 2, 32767, -9999.0, true},
        {"UInt16 40000", 16, 1, 40000, -9999.0, true},
        {"Float32 NaN", 32, 3, nan, -9999.0, false},
        {"Float32 +Inf", 32, 3, inf, -9999.0, false},
        {"Float64 +Inf", 64, 3, inf, -9999.0, false},
        {"Float64 -Inf", 64, 3, -inf, -9999.0, false},
        {"Float32 -3.4e38", 32, 3, -3.4e38, -9999.0, false},
        {"Float32 12.5", 32, 3, 12.5, 12.5, false},
        {"Int32 -70000", 32, 2, -70000, -9999.0, false},
        {"UInt32 70000", 32, 1, 70000, -9999.0, true},
        {"Float64 1234.25", 64, 3, 1234.25, 1234.25, false},
        {"Byte 200", 8, 1, 200, 200.0, false},
        {"SByte -3", 8, 2, -3, -3.0, false},
    };
    for (const Case& c : cases) {
        for (bool big : {false, true}) {
            Tiff g = ned_tiff(big);
            g.set(258, 3, {c.bits}).set(339, 3, {c.format});
            const int bytes = c.bits / 8;
            auto put = [&](double v) {
                std::string out;
                std::uint64_t b = 0;
                if (c.format == 3 && bytes == 4) {
                    const float f = static_cast<float>(v);
                    std::uint32_t u = 0;
                    std::memcpy(&u, &f, 4);
                    b = u;
                } else if (c.format == 3 && bytes == 8) {
                    std::memcpy(&b, &v, 8);
                } else {
                    b = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
                }
                g.put(out, b, bytes);
                return out;
            };
            std::string strip1, strip2;
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 4; ++col) (r < 2 ? strip1 : strip2) += put(r == 0 && col == 1 ? c.sample : 50);
            g.pieces = {strip1, strip2};
            NedBuild t("samples");
            t.file(g);
            t.check();
            t.build();
            const Grid n = t.nodes(1);
            ASSERT_EQ(n.size(), 4u) << c.name;
            EXPECT_EQ(n[1][2], c.stored) << c.name << (big ? " big" : " little");  // north row, column 2
            EXPECT_EQ(n[0][2], 50.0) << c.name;
            EXPECT_EQ(t.s->dem.ELEVMN(1), std::min(50.0, c.stored)) << c.name;
            const std::vector<std::string> codes = t.codes();
            EXPECT_EQ(std::count(codes.begin(), codes.end(), "W390 1/1"), c.beyond_ground ? 1 : 0) << c.name;
        }
    }
}

TEST(IniterNed, FeetAndScaleAndReferenceElevation)
{
    Tiff g = ned_tiff();
    g.key(4099, 9002).set_reals(33550, {1.0 / 10800, 1.0 / 10800, 0.5}).set_reals(33922, {0, 0, 0, -120, 40, 20});
    g.pieces[0].replace(0, 2, g.i16(-10000));  // the north-west sample is missing
    NedBuild t("feet");
    t.file(g);
    t.check();
    ASSERT_TRUE(t.codes().empty());
    t.build();
    const Grid n = t.nodes(1);
    const Grid raw = ned_grid();
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t r = 0; r < 3; ++r) {
            const double want = c == 0 && r == 2 ? -9999.0 : 0.3048 * (20 + 0.5 * raw[c][r]);
            EXPECT_DOUBLE_EQ(n[c][r], want) << c << " " << r;
        }
    EXPECT_EQ(t.s->dem.ELEVMN(1), -9999.0);
}

// A domain set as the geodesy leaves it for geographic data: its corners
// in arc-seconds.
void domain(tervue::State& s, double west, double south, double east, double north)
{
    s.dom.GOTDOMFLG = true;
    s.dom.DOMLL[1][0] = west;
    s.dom.DOMLL[0][0] = south;
    s.dom.DOMLL[1][2] = east;
    s.dom.DOMLL[0][2] = north;
    platform::OpenSpec o;
    o.file = s.fil.DOMDET_FILE.str();
    o.status = platform::FileStatus::replace;
    EXPECT_TRUE(platform::ok(s.io.units.open(s.fil.DOMK, o)));
}

TEST(IniterNed, DomainKeepsTheColumnsAndRowsWithinIt)
{
    const double third = 1.0 / 3.0, x0 = -432000 + third / 2, y0 = 144000 - third / 2 - 2 * third;
    NedBuild t("domain");
    t.file(ned_tiff());
    t.check();
    // Columns 2 and 3, rows 1 and 2.
    domain(*t.s, x0 + third - 1e-6, y0 - 0.01, x0 + 2.5 * third, y0 + third);
    t.build();
    EXPECT_EQ(t.nodes(1), (Grid{{117, 110}, {120, 113}}));
    EXPECT_EQ(t.s->prf.NUMPRF(1), 2);
    const std::vector<std::string> l = read_lines(t.dir / "domdet.out");
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[0], "From INITER_NED:");
    EXPECT_EQ(l[2], "Information on Direct Access Files Within User-specified Domain:");
    EXPECT_EQ(l[4], "No. of NED Files =      1");
    EXPECT_EQ(l[6], "Direct Access File for NED File No.      1 Contains       2 Profiles.");
    EXPECT_EQ(l[8].substr(0, 45), " XBASE, YBASE and NODES for First Profile:   ");
    EXPECT_EQ(l[9].substr(0, 45), " XBASE, YBASE and NODES for Last  Profile:   ");
    EXPECT_EQ(l[9].substr(l[9].size() - 7), "      2");

    // Between two rows: no profile.
    NedBuild b("between");
    b.file(ned_tiff());
    b.check();
    domain(*b.s, x0 - 10, y0 + 0.1, x0 + 10, y0 + 0.2);
    b.build();
    EXPECT_EQ(b.s->prf.NUMPRF(1), 0);
    EXPECT_FALSE(b.s->dem.L_NEDSKIP(1));
    const std::vector<std::string> bl = read_lines(b.dir / "domdet.out");
    EXPECT_EQ(bl[6], "Direct Access File for NED File No.      1 Contains       0 Profiles.");
    EXPECT_EQ(bl[7], "");
}

TEST(IniterNed, FileWhoseEastCornersAreOnTheDomainsWestLimitIsSkipped)
{
    NedBuild t("skip");
    t.file(ned_tiff());
    t.check();
    const tervue::Corners& c = t.s->cnr;
    domain(*t.s, c.NELON_ARCS(1), c.SWLAT_ARCS(1), c.NELON_ARCS(1) + 100, c.NELAT_ARCS(1));
    t.build();
    EXPECT_EQ(t.codes(), std::vector<std::string>{"W380 1"});
    EXPECT_TRUE(t.s->dem.L_NEDSKIP(1));
    EXPECT_FALSE(t.s->msg.RUNERR);
    EXPECT_EQ(t.records()[0].routine(), "INITER");
    const std::vector<std::string> m = read_lines(t.dir / "mapparams.out");
    EXPECT_NE(std::find(m.begin(), m.end(), "   This file is outside the domain."), m.end());
    EXPECT_NE(std::find(m.begin(), m.end(), "   Elevation data were not processed."), m.end());
}

// The failures: the file that changed since its check, the store through
// the test hooks, and the raster past the memory limit. Each is recorded
// and sets RUNERR; the next file is still built.
TEST(IniterNed, Failures)
{
    struct Case {
        const char* name;
        void (*arrange)(NedBuild&);
        std::string code;
    } cases[] = {
        {"file cut short", [](NedBuild& t) { fs::resize_file(std::string(t.s->dem.DEMFIL(1).trimmed()), 20); },
         "E510 NED#   1"},
        {"file gone", [](NedBuild& t) { fs::remove(std::string(t.s->dem.DEMFIL(1).trimmed())); }, "E500 NED#   1"},
        {"store open", [](NedBuild& t) { t.s->fil.FAIL_STORE_OPEN = 1; }, "E500 IDR00102"},
        {"store write", [](NedBuild& t) { t.s->fil.FAIL_STORE_WRITE = 3; }, "E520 IDR00102"},
        {"raster allocation", [](NedBuild& t) { t.s->sz.ALLOC_LIMIT = 12; }, "E482 NED#   1"},
    };
    for (const Case& c : cases) {
        NedBuild t("fail");
        Tiff g = ned_tiff();
        g.set(256, 3, {5});  // 15 samples: one file above the allocation limit
        t.file(g);
        t.file(ned_tiff());
        t.check();
        ASSERT_TRUE(t.codes().empty()) << c.name;
        c.arrange(t);
        t.build();
        EXPECT_EQ(t.codes(), std::vector<std::string>{c.code}) << c.name;
        EXPECT_TRUE(t.s->msg.RUNERR) << c.name;
        EXPECT_EQ(t.nodes(2), ned_grid()) << c.name;
    }
}

// A file holding a value that is no elevation once converted (a sample or
// a vertical scale or reference elevation far beyond any terrain, or not a
// number) fails like one that cannot be read: E510 for the file, RUNERR
// and no store; the next file is built.
TEST(IniterNed, ValuesThatAreNoElevationFailTheFile)
{
    struct Case {
        const char* name;
        void (*damage)(Tiff&);
    } cases[] = {
        {"Float32 sample 3e38",
         [](Tiff& g) {
             g.set(258, 3, {32}).set(339, 3, {3});
             std::string strip1, strip2;
             for (int k = 0; k < 12; ++k) {
                 const float f = k == 5 ? 3e38f : 50.0f;
                 std::uint32_t u = 0;
                 std::memcpy(&u, &f, 4);
                 std::string b;
                 g.put(b, u, 4);
                 (k < 8 ? strip1 : strip2) += b;
             }
             g.pieces = {strip1, strip2};
         }},
        {"UInt32 sample 4e9",
         [](Tiff& g) {
             g.set(258, 3, {32}).set(339, 3, {1});
             std::string strip1, strip2;
             for (int k = 0; k < 12; ++k) {
                 std::string b;
                 g.put(b, k == 5 ? 4000000000u : 50u, 4);
                 (k < 8 ? strip1 : strip2) += b;
             }
             g.pieces = {strip1, strip2};
         }},
        {"vertical scale 1e300",
         [](Tiff& g) { g.set_reals(33550, {1.0 / 10800, 1.0 / 10800, 1e300}); }},
        {"reference elevation -2e5 m", [](Tiff& g) { g.set_reals(33922, {0, 0, 0, -120, 40, -2e5}); }},
        {"reference elevation 2e5 m", [](Tiff& g) { g.set_reals(33922, {0, 0, 0, -120, 40, 2e5}); }},
    };
    for (const Case& c : cases) {
        NedBuild t("noelev");
        Tiff g = ned_tiff();
        c.damage(g);
        t.file(g);
        t.file(ned_tiff());
        t.check();
        std::vector<std::string> want = t.codes();  // the twin files' overlap warnings
        want.push_back("E510 NED#   1");
        const std::string screen = t.build();
        EXPECT_EQ(t.codes(), want) << c.name;
        EXPECT_TRUE(t.s->msg.RUNERR) << c.name;
        EXPECT_NE(screen.find(" There was a problem reading the NED file:"), std::string::npos) << c.name;
        EXPECT_EQ(t.s->prf.NUMPRF(1), 0) << c.name;
        EXPECT_FALSE(fs::exists(std::string(t.s->dem.IDXFIL(1).trimmed()))) << c.name;
        EXPECT_EQ(t.nodes(2), ned_grid()) << c.name;
    }
}

// A whole run whose store write fails: the run ends with its summaries.
TEST(IniterNed, WholeRunWithAFailingStoreWrite)
{
    const auto dir = scratch_dir("nedrun");
    tervue::Phases ph = tervue::PHASES;
    ph.initer_ned = [](tervue::State& s) {
        s.fil.FAIL_STORE_WRITE = 2;
        tervue::initer_ned(s);
    };
    std::string co = CO_MANDATORY;
    co.replace(co.find("RUNORNOT NOT"), 12, "RUNORNOT RUN");
    const TervueRun run = run_text(dir, "CO STARTING\n" + co + "CO FINISHED\n" + RE_OU, ph);
    EXPECT_NE(run.status, 0);
    const std::vector<Message> m = run.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id(), "E520");
    EXPECT_EQ(common::triml(m[0].detail()), "IDR00102");
    EXPECT_NE(std::find(run.report.begin(), run.report.end(), "    *** TERVUE Finishes UN-successfully ***"),
              run.report.end());
}

}  // namespace
}  // namespace tervue_test

namespace tervue_test {
namespace {

// The numbers of the RE and SO records of a receptor or source file (after
// the keyword and, for a grid row, its row number; a source's id and type
// aside).
std::vector<double> values_of(const fs::path& file)
{
    std::vector<double> out;
    for (const std::string& l : read_lines(file)) {
        if (l.rfind("**", 0) == 0) continue;
        std::istringstream in(l);
        for (std::string w; in >> w;) {
            char* end = nullptr;
            const double v = std::strtod(w.c_str(), &end);
            if (end != w.c_str() && *end == '\0') out.push_back(v);
        }
    }
    return out;
}

// A whole run on the stand-in NED file in strips of 10 rows, without a
// no-data tag, its third strip (user y 115 to 385) all 32767: W390 for the
// 670 samples, and no elevation or hill height above the stand-in's
// 100 + column + row anywhere in the receptor and source files; a point in
// the strip is missing, one far from it keeps the plane's value
// 100 + (985 + x) / 30 + (985 - y) / 30.
TEST(IniterNed, WholeRunWithAStripOfValuesThatAreNoElevation)
{
    const auto dir = scratch_dir("ned32767");
    Tiff g = standin_tiff();
    g.set(278, 3, {10});
    g.pieces.clear();
    for (int r0 = 0; r0 < 67; r0 += 10) {
        std::string strip;
        for (int r = r0; r < std::min(r0 + 10, 67); ++r)
            for (int c = 0; c < 67; ++c) strip += g.i16(r0 == 20 ? 32767 : 100 + c + r);
        g.pieces.push_back(strip);
    }
    write_file(dir / "a.tif", g.bytes());
    const TervueRun run = run_text(dir,
                                   "CO STARTING\nCO TITLEONE t\nCO DATATYPE NED\nCO DATAFILE a.tif\n"
                                   "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 4\nCO RUNORNOT RUN\nCO FINISHED\n"
                                   "SO STARTING\nSO LOCATION S1 POINT 0.0 250.0\nSO LOCATION S2 POINT 0.0 0.0\n"
                                   "SO FINISHED\nRE STARTING\nRE GRIDCART G STA\n"
                                   "RE GRIDCART G XYINC -900. 10 200. -900. 10 200.\nRE GRIDCART G END\n"
                                   "RE DISCCART 0.0 0.0\nRE DISCCART 0.0 250.0\nRE FINISHED\n"
                                   "OU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> w390;
    for (const Message& m : run.messages())
        if (m.id() == "W390") w390.push_back(std::string(common::triml(m.detail())) + " " + m.routine());
    EXPECT_EQ(w390, std::vector<std::string>{"1/670 INITER"});
    for (const fs::path& f : {dir / "run.rec", dir / "run.src"}) {
        const std::vector<double> v = values_of(f);
        EXPECT_GE(v.size(), 6u) << f;
        for (double x : v) EXPECT_TRUE(x == -9999 || std::abs(x) <= 1000) << f << ": " << x;
    }
    char plane[16];
    std::snprintf(plane, sizeof plane, "%.2f", 100 + 2 * 985.0 / 30);
    bool far = false, in_strip = false;
    for (const std::string& l : read_lines(dir / "run.rec")) {
        std::istringstream in(l);
        std::string key, x, y, z, h;
        in >> key >> x >> y >> z >> h;
        if (key != "DISCCART") continue;
        if (y == "0.00") far = z == plane && h == plane;
        if (y == "250.00") in_strip = z == "-9999.00" && h == "-9999.00";
    }
    EXPECT_TRUE(far) << plane;
    EXPECT_TRUE(in_strip);
    const std::vector<double> src = values_of(dir / "run.src");
    ASSERT_EQ(src.size(), 6u);
    EXPECT_EQ(src[2], -9999.0);
    EXPECT_NEAR(src[5], 100 + 2 * 985.0 / 30, 0.005);
}

// The GeoTIFFs that GDAL wrote and the two tiles of the hill: no value of
// theirs is taken for no elevation (no W390).
TEST(IniterNed, RealFilesDrawNoWarningOfValuesThatAreNoElevation)
{
    struct Case {
        const char* name;
        int zone;
    } cases[] = {
        {"gdal_geo_i16.tif", 11},       {"gdal_geo_u16_big.tif", 11}, {"gdal_geo_f32_tiled.tif", 11},
        {"gdal_geo_byte_point.tif", 11}, {"gdal_utm_i16.tif", 15},     {"gdal_utm_wgs_tiled.tif", 15},
        {"hill_west.tif", 17},           {"hill_east.tif", 17},
    };
    for (const Case& c : cases) {
        NedBuild t("realned");
        t.s->anc.ZATERR = c.zone;
        const int i = t.add_file(fs::path(FIXTURE_DIR) / "ned" / c.name);
        tervue::Terrain& d = t.s->dem;
        d.DIRFIL(i) = (t.dir / "ned1.dir").string();
        d.IDXFIL(i) = (t.dir / "ned1.idx").string();
        d.IDRUNT(i) = 102;
        d.IDXUNT(i) = 103;
        t.check();
        t.build();
        EXPECT_FALSE(t.s->msg.RUNERR) << c.name;
        EXPECT_GT(t.s->prf.NUMPRF(1), 0) << c.name;
        for (const std::string& m : t.codes()) EXPECT_EQ(m.find("W390"), std::string::npos) << c.name << ": " << m;
    }
}

}  // namespace
}  // namespace tervue_test
