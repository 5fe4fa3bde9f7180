// The DEM store builder: profiles of one and several records, the node
// conversion, the setup's datum and metre values kept (also after a whole
// setup), the domain limits in the file's basis and in the other, the
// datum shift of the limits, the store summary, and a profile that cannot
// be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/lines.hpp"
#include "tests/common/files.hpp"
#include "tests/tervue/terrain/dem_set.hpp"
#include "tervue/terrain/store.hpp"

namespace tervue_test {
namespace {

// One profile laid out as Record B: the 144-character header and the first
// 146 values in the first block, 170 values in every further block.
std::vector<std::string> record_b(double x, double y, double locel, const std::vector<int>& z)
{
    std::string b = RecordA::in(1, 6) + RecordA::in(1, 6) + RecordA::in(static_cast<long long>(z.size()), 6) +
                    RecordA::in(1, 6) + RecordA::d24(x) + RecordA::d24(y) + RecordA::d24(locel) +
                    RecordA::d24(0) + RecordA::d24(1000);
    std::vector<std::string> blocks;
    std::size_t k = 0, per = 146;
    do {
        for (std::size_t j = 0; j < per && k < z.size(); ++j, ++k) b += RecordA::in(z[k], 6);
        blocks.push_back(b);
        b.clear();
        per = 170;
    } while (k < z.size());
    return blocks;
}

// A DEM file of Record A and profiles: type 1 (1024-character records, no
// line ends) or type 2 (lines).
std::string dem_text(const RecordA& a, const std::vector<std::vector<std::string>>& profiles, bool type1)
{
    std::string t = type1 ? a.text() : a.text().substr(0, 900) + "\n";
    for (const auto& p : profiles)
        for (std::string b : p) {
            if (type1) b.resize(1024, ' ');
            t += type1 ? b : b + "\n";
        }
    return t;
}

struct BuildSet : DemSet {
    explicit BuildSet(const std::string& name) : DemSet(name, 3)
    {
        for (int i = 1; i <= 3; ++i) {
            s->dem.DIRFIL(i) = (dir / ("dem" + std::to_string(i) + ".dir")).string();
            s->dem.IDXFIL(i) = (dir / ("dem" + std::to_string(i) + ".idx")).string();
            s->dem.IDRUNT(i) = 3 * i + 99;
            s->dem.IDXUNT(i) = 3 * i + 100;
        }
        platform::OpenSpec o;
        o.file = (dir / "domdet.out").string();
        o.status = platform::FileStatus::replace;
        EXPECT_TRUE(platform::ok(s->io.units.open(s->fil.DOMK, o)));
        s->cnr.TYPDEM = "UTM";
    }
    void run()
    {
        tervue::demchk(*s);
        ASSERT_FALSE(s->ctl.DEMERR);
        tervue::initer_dem(*s);
    }
    std::vector<double> stored(int i)
    {
        std::vector<double> out;
        if (tervue::open_index(*s, i) != tervue::IndexLoad::loaded) return out;
        std::int64_t n = 0;
        for (int p = 1; p <= s->prf.NUMPRF(i); ++p) n += s->prf.NODES(p);
        for (std::int64_t r = 1; r <= n; ++r) out.push_back(tervue::readz(*s, i, r));
        tervue::close_index(*s, i);
        return out;
    }
};

std::vector<int> ramp(int n)
{
    std::vector<int> z(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) z[static_cast<std::size_t>(k)] = k + 1;
    return z;
}

TEST(IniterDem, ProfilesOfOneAndSeveralRecords)
{
    for (bool type1 : {true, false}) {
        BuildSet t("records");
        RecordA a;
        a.NPROF = 4;
        a.hold(4, 317);
        std::vector<std::vector<std::string>> prof;
        const int counts[] = {146, 147, 316, 317};
        std::size_t blocks = 0;
        for (int p = 0; p < 4; ++p) {
            prof.push_back(record_b(500000 + 30 * p, 4000000, 0, ramp(counts[p])));
            blocks += prof.back().size();
        }
        EXPECT_EQ(blocks, 8u);  // 1, 2, 2 and 3 records
        t.add(dem_text(a, prof, type1));
        t.run();
        EXPECT_FALSE(t.s->msg.RUNERR);
        ASSERT_EQ(t.s->prf.NUMPRF(1), 4);
        const std::vector<double> z = t.stored(1);
        ASSERT_EQ(z.size(), 926u);
        EXPECT_EQ(t.s->prf.NODES(3), 316);
        EXPECT_EQ(z[145], 146.0);
        EXPECT_EQ(z[146], 1.0);
        EXPECT_EQ(z[146 + 147 + 315], 316.0);
        EXPECT_EQ(z.back(), 317.0);
    }
}

TEST(IniterDem, NodesInMetresAndSetupValuesKept)
{
    BuildSet t("convert");
    RecordA a;
    a.ELUNIT = 1;
    a.DCI = 0.1;
    a.NPROF = 1;
    a.NADD = 0;
    t.add(dem_text(a, {record_b(500000, 4000000, 100, {1234, -9000, -8999, -32767})}, false));
    tervue::demchk(*t.s);
    t.s->dem.NADD(1) = 1;      // as setup chose
    t.s->dem.ELEVMX(1) = 60.96;  // as setup made metres of it
    tervue::initer_dem(*t.s);
    const std::vector<double> z = t.stored(1);
    ASSERT_EQ(z.size(), 4u);
    EXPECT_NEAR(z[0], 68.09232, 1e-9);
    EXPECT_EQ(z[1], -9000.0);
    EXPECT_NEAR(z[2], 0.3048 * (100 - 899.9), 1e-9);
    EXPECT_EQ(z[3], -32767.0);
    EXPECT_EQ(t.s->dem.NADD(1), 1);
    EXPECT_EQ(t.s->dem.ELEVMX(1), 60.96);
    EXPECT_NEAR(t.s->prf.MAXEL(1), 304.8, 1e-9);  // the profile maximum in metres
}

TEST(IniterDem, DomainKeepsProfilesAndNodesOnItsLimits)
{
    struct Case {
        double xmin, xmax;
        int profiles;
    } cases[] = {{500000, 500090, 4}, {500030, 500060, 2}};
    for (const Case& c : cases) {
        BuildSet t("domain");
        RecordA a;
        std::vector<std::vector<std::string>> prof;
        for (int p = 0; p < 4; ++p) prof.push_back(record_b(500000 + 30 * p, 4000000, 0, {1, 2, 3, 4}));
        t.add(dem_text(a, prof, false));
        tervue::Domain& d = t.s->dom;
        d.GOTDOMFLG = true;
        d.XDMIN = c.xmin;
        d.XDMAX = c.xmax;
        d.YDMIN = 4000030;
        d.YDMAX = 4000060;
        d.ZONMIN = d.ZONMAX = 17;
        t.s->anc.NADA = 1;
        t.run();
        ASSERT_EQ(t.s->prf.NUMPRF(1), c.profiles);
        const std::vector<double> z = t.stored(1);
        EXPECT_EQ(z.size(), static_cast<std::size_t>(2 * c.profiles));
        EXPECT_EQ(z[0], 2.0);
        EXPECT_DOUBLE_EQ(t.s->prf.XBASE(1), c.xmin);
        EXPECT_DOUBLE_EQ(t.s->prf.YBASE(1), 4000030.0);
        platform::ignore(t.s->io.units.flush(t.s->fil.DOMK), "initer_dem has closed it already");
        const std::string want = "Direct Access File for DEM File No.      1 Contains       " +
                                 std::to_string(c.profiles) + " Profiles.";
        bool found = false;
        for (const std::string& l : read_lines(t.dir / "domdet.out")) found = found || l == want;
        EXPECT_TRUE(found) << want;
    }
}

// A file of four profiles of four nodes, step apart from (x0, y0): UTM
// metres, or geographic arc-seconds; node n of profile k holds 10 k + n.
void grid_file(BuildSet& t, bool geo, double x0, double y0, double step, int nadd)
{
    RecordA a;
    if (geo) {
        a.IPLAN = 0;
        a.IZO = 0;
        a.CUNIT = 3;
    }
    a.NADD = nadd;
    a.DXM = a.DYM = step;
    const double e = 3 * step;
    const double corner[8] = {x0, y0, x0, y0 + e, x0 + e, y0 + e, x0 + e, y0};
    std::copy(corner, corner + 8, a.corner);
    std::vector<std::vector<std::string>> prof;
    for (int k = 0; k < 4; ++k) {
        prof.push_back(record_b(x0 + step * k, y0, 0, {10 * k, 10 * k + 1, 10 * k + 2, 10 * k + 3}));
    }
    t.add(dem_text(a, prof, false));
}

// A geographic domain (arc-seconds) over a geographic file, moved by the
// datum shift only between the datum groups; limits on profiles and nodes
// keep them.
TEST(IniterDem, GeographicDomainOverGeographicFile)
{
    const double w = -84 * 3600, s = 36 * 3600;
    struct Case {
        int nada, nadd;
        std::vector<double> z;
    } cases[] = {
        {1, 1, {11, 12, 21, 22}},  // no shift
        {4, 1, {2, 3, 12, 13}},    // one arc-second west and north
        {3, 4, {11, 12, 21, 22}},  // one group: no shift
    };
    for (const Case& c : cases) {
        BuildSet t("geo_domain");
        grid_file(t, true, w, s, 1, c.nadd);
        t.s->cnr.TYPDEM = "LAT";
        tervue::Domain& d = t.s->dom;
        d.GOTDOMFLG = true;
        d.DOMLL[0] = {s + 1, s + 2, s + 2, s + 1};
        d.DOMLL[1] = {w + 1, w + 1, w + 2, w + 2};
        d.XDMNDIFS = d.XDMXDIFS = -1;
        d.YDMNDIFS = d.YDMXDIFS = 1;
        t.s->anc.NADA = c.nada;
        t.run();
        EXPECT_EQ(t.stored(1), c.z) << c.nada << "/" << c.nadd;
        EXPECT_EQ(t.s->prf.NUMPRF(1), 2);
    }
}

// Domains in the other basis than the file's: the profile and node
// coordinates converted (limits from domain_ref.py, halfway between
// neighbouring profiles and nodes); profiles 2 and 3, nodes 2 and 3 kept.
TEST(IniterDem, DomainInTheOtherBasis)
{
    {
        BuildSet t("lat_over_utm");  // UTM zone 17, NAD83
        grid_file(t, false, 500000, 4000000, 30, 4);
        t.s->cnr.TYPDEM = "LAT";
        tervue::Domain& d = t.s->dom;
        d.GOTDOMFLG = true;
        d.DOMLL[0] = {130121.4720, 130123.4194, 130123.4194, 130121.4720};
        d.DOMLL[1] = {-291599.3998, -291599.3998, -291596.9988, -291596.9988};
        t.s->anc.NADA = 4;
        t.run();
        EXPECT_EQ(t.stored(1), (std::vector<double>{11, 12, 21, 22}));
    }
    {
        BuildSet t("utm_over_geo");  // 81W 36N, NAD27
        grid_file(t, true, -81 * 3600, 36 * 3600, 2, 1);
        tervue::Domain& d = t.s->dom;
        d.GOTDOMFLG = true;
        d.XDMIN = 500025.036;
        d.XDMAX = 500125.180;
        d.YDMIN = 3983778.788;
        d.YDMAX = 3983902.023;
        d.ZONMIN = d.ZONMAX = 17;
        t.s->anc.NADA = 1;
        t.run();
        EXPECT_EQ(t.stored(1), (std::vector<double>{11, 12, 21, 22}));
    }
}

TEST(IniterDem, ProfileReadFailureStopsTheBuild)
{
    BuildSet t("failure");
    RecordA a;
    a.NPROF = 2;
    const auto one = record_b(500000, 4000000, 0, {1, 2});
    const auto two = record_b(500030, 4000000, 0, {3, 4});
    t.add(dem_text(a, {one, two}, false));
    t.add(dem_text(a, {one}, false));  // the second profile is missing
    t.add(dem_text(a, {one, two}, false));
    t.run();
    EXPECT_TRUE(t.s->msg.RUNERR);
    EXPECT_EQ(t.messages(), std::vector<std::string>{"E510 [    DEM#   2]"});
    EXPECT_EQ(t.records().at(0).routine(), "GETPRO");
    EXPECT_EQ(t.stored(1), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_FALSE(fs::exists(t.dir / "dem3.idx"));
}

// A file cut inside the last block of its last profile: the values that
// are not there are a read failure, never zeros; a last record that ends
// right after its last value is whole.
TEST(IniterDem, ProfileCutShortIsAReadFailure)
{
    struct Case {
        const char* name;
        bool type1;
        std::size_t cut;  // bytes taken off the end of the file
        bool whole;
    };
    // Two profiles of 200 nodes: the second block of profile 2 holds 54
    // values (324 characters), padded to 1024 in a type-1 file, followed
    // by a line end in a type-2 file.
    const Case cases[] = {
        {"type 1, 100 characters of the last record kept", true, 1024 - 100, false},
        {"type 1, cut inside the last value", true, 1024 - 321, false},
        {"type 1, the last record ends after its last value", true, 1024 - 324, true},
        {"type 2, cut inside the last line", false, 230, false},
        {"type 2, the last line end missing", false, 1, true},
    };
    for (const Case& c : cases) {
        BuildSet t("cut");
        RecordA a;
        a.NPROF = 2;
        a.hold(2, 200);
        std::vector<int> one(200), two(200);
        for (int n = 1; n <= 200; ++n) {
            one[static_cast<std::size_t>(n - 1)] = 1000 + n;
            two[static_cast<std::size_t>(n - 1)] = 2000 + n;
        }
        const std::string text =
            dem_text(a, {record_b(500000, 4000000, 0, one), record_b(500030, 4000000, 0, two)}, c.type1);
        t.add(text.substr(0, text.size() - c.cut));
        t.run();
        EXPECT_EQ(t.s->msg.RUNERR, !c.whole) << c.name;
        const std::vector<double> z = t.stored(1);
        if (c.whole) {
            EXPECT_TRUE(t.messages().empty()) << c.name;
            ASSERT_EQ(z.size(), 400u) << c.name;
            EXPECT_EQ(z.back(), 2200.0) << c.name;
            continue;
        }
        EXPECT_EQ(t.messages(), std::vector<std::string>{"E510 [    DEM#   1]"}) << c.name;
        EXPECT_EQ(t.records().at(0).routine(), "GETPRO") << c.name;
        EXPECT_TRUE(std::find(z.begin(), z.end(), 0.0) == z.end()) << c.name;
        EXPECT_LE(z.size(), 200u) << c.name;  // nothing of the cut profile
    }
}

TEST(IniterDem, NodeCountBeyondTheFileIsAReadFailure)
{
    BuildSet t("count");
    RecordA a;
    a.NPROF = 1;
    std::vector<std::string> p = record_b(500000, 4000000, 0, {1, 2});
    p[0].replace(12, 6, RecordA::in(999999, 6));
    t.add(dem_text(a, {p}, true));
    t.run();
    EXPECT_EQ(t.messages(), std::vector<std::string>{"E510 [    DEM#   1]"});
    EXPECT_TRUE(t.s->msg.RUNERR);
}

// A profile whose converted nodes or maximum are no elevation (a huge
// elevation step or local datum, a maximum past any terrain), or that does
// not lie east of the profile before it, fails its file: E510, RUNERR; the
// next file is still built.
TEST(IniterDem, ValuesThatAreNoElevationOrProfilesOutOfOrderFailTheFile)
{
    struct Case {
        const char* name;
        double dci, locel, maxel, x2;
    } cases[] = {
        {"elevation step 1e30", 1e30, 0, 1000, 500030},
        {"local datum 1e6", 1, 1e6, 1000, 500030},
        {"profile maximum 1e20", 1, 0, 1e20, 500030},
        {"second profile west of the first", 1, 0, 1000, 499970},
        {"second profile on the first", 1, 0, 1000, 500000},
    };
    for (const Case& c : cases) {
        BuildSet t("noelev");
        RecordA a;
        a.NPROF = 2;
        a.DCI = c.dci;
        std::vector<std::string> second = record_b(c.x2, 4000000, c.locel, {5, 6});
        second[0].replace(120, 24, RecordA::d24(c.maxel));
        t.add(dem_text(a, {record_b(500000, 4000000, 0, {1, 2}), second}, false));
        RecordA b;
        b.NPROF = 1;
        t.add(dem_text(b, {record_b(500000, 4000000, 0, {7, 8})}, false));
        t.run();
        ASSERT_EQ(t.messages(), std::vector<std::string>{"E510 [    DEM#   1]"}) << c.name;
        EXPECT_EQ(t.records().at(0).routine(), "INITER") << c.name;
        EXPECT_TRUE(t.s->msg.RUNERR) << c.name;
        EXPECT_EQ(t.stored(2), (std::vector<double>{7, 8})) << c.name;
    }
}

}  // namespace
}  // namespace tervue_test

namespace tervue_test {
namespace {

TEST(IniterDem, FixtureFilesOfBothTypes)
{
    BuildSet t("fixtures");
    t.add_file(fs::path(FIXTURE_DIR) / "dem" / "utm17.dem");
    t.add_file(fs::path(FIXTURE_DIR) / "dem" / "geo.dem");
    t.run();
    EXPECT_TRUE(t.messages().empty());
    const std::vector<double> utm = t.stored(1);
    ASSERT_EQ(utm.size(), 16u);
    EXPECT_NEAR(utm[0], 0.3048 * 1000.0, 1e-9);
    EXPECT_NEAR(utm[15], 0.3048 * 1003.3, 1e-9);
    EXPECT_EQ(t.stored(2), (std::vector<double>{10, -9999, 20, 11, -9999, 20, 12, -9999, 20}));
    EXPECT_EQ(t.s->prf.IZONP(1), 0);  // the zone of a geographic file's Record A
    EXPECT_DOUBLE_EQ(t.s->prf.XBASE(3), -84 * 3600 + 2);
}

}  // namespace
}  // namespace tervue_test

namespace tervue_test {
namespace {

// A whole run on a DEM: the store is built in the run's folder of the
// stores, the receptor's file is found, and the folder goes at the end.
TEST(IniterDem, WholeRunBuildsAndRemovesTheStore)
{
    for (bool keep : {false, true}) {
        const auto dir = scratch_dir("dem_run");
        fs::copy_file(fs::path(FIXTURE_DIR) / "dem" / "utm17.dem", dir / "utm17.dem");
        const TervueRun r = run_text(dir,
                                     "CO STARTING\nCO TITLEONE t\nCO DATATYPE DEM\nCO DATAFILE utm17.dem\n"
                                     "CO ANCHORXY 500000.0 4000000.0 500000.0 4000000.0 17 4\nCO RUNORNOT RUN\n"
                                     "CO FINISHED\nRE STARTING\nRE DISCCART 500045.0 4000045.0\nRE FINISHED\n"
                                     "OU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n",
                                     tervue::PHASES, keep);
        for (const Message& m : r.messages()) EXPECT_NE(m.record[3], 'E') << m.record;
        std::uintmax_t store = 0, folders = 0;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            folders += e.is_directory();
            if (e.path().extension() == ".dir") store = fs::file_size(e.path());
        }
        // Kept: the folder and the 16 nodes of 8 bytes; else neither is left.
        EXPECT_EQ(folders, keep ? 1u : 0u);
        EXPECT_EQ(store, keep ? 128u : 0u);
    }
}

}  // namespace
}  // namespace tervue_test

namespace tervue_test {
namespace {

// The store builder of the program, then the datum code and the highest
// elevation of file 1 that the rest of the run works with, on the screen.
void build_and_show(tervue::State& s)
{
    tervue::initer_dem(s);
    char b[64];
    std::snprintf(b, sizeof b, " NADD %d ELEVMX %.4f", s.dem.NADD(1), s.dem.ELEVMX(1));
    common::putline(s.io, platform::screen_unit, b);
}

// Whole runs: the datum code that setup gave a small geographic file
// without one (NAD27; WGS72 is for files one degree high), and the metres
// that it made of a feet file's highest elevation, hold after the stores
// are built. The geographic receptor's UTM coordinates (zone 17, Clarke
// 1866) from tm_series.py.
TEST(IniterDem, WholeRunKeepsTheSetupDatumAndMetres)
{
    struct Case {
        std::string file, anchor, receptor, shown;
    } cases[] = {
        {"geo.dem", "0.0 0.0 229598.202 3987941.637 17 1", "0.0 0.0", " NADD 1 ELEVMX 20.0000"},
        {"utm17.dem", "500000.0 4000000.0 500000.0 4000000.0 17 4", "500045.0 4000045.0", " NADD 4 ELEVMX 396.2400"},
    };
    for (const Case& c : cases) {
        const auto dir = scratch_dir("dem_setup");
        fs::copy_file(fs::path(FIXTURE_DIR) / "dem" / c.file, dir / c.file);
        tervue::Phases ph = tervue::PHASES;
        ph.initer_dem = build_and_show;
        const TervueRun r = run_text(dir,
                                     "CO STARTING\nCO TITLEONE t\nCO DATATYPE DEM\nCO DATAFILE " + c.file +
                                         "\nCO ANCHORXY " + c.anchor + "\nCO RUNORNOT RUN\nCO FINISHED\n"
                                         "RE STARTING\nRE DISCCART " + c.receptor + "\nRE FINISHED\n"
                                         "OU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n",
                                     ph);
        for (const Message& m : r.messages()) EXPECT_NE(m.record[3], 'E') << m.record;
        EXPECT_TRUE(std::find(r.screen.begin(), r.screen.end(), c.shown) != r.screen.end()) << c.shown;
    }
}

}  // namespace
}  // namespace tervue_test

namespace tervue_test {
namespace {

// Whole runs on the cut fixtures of make_dems.py (type 1 and type 2): the
// run stops with E510 and a failing status, and no receptor record carries
// an elevation, the receptor between the two profiles included.
TEST(IniterDem, WholeRunOnACutFileFails)
{
    for (const char* file : {"cut1.dem", "cut2.dem"}) {
        const auto dir = scratch_dir("dem_cut");
        fs::copy_file(fs::path(FIXTURE_DIR) / "dem" / file, dir / file);
        const TervueRun r = run_text(dir,
                                     std::string("CO STARTING\nCO TITLEONE t\nCO DATATYPE DEM\nCO DATAFILE ") + file +
                                         "\nCO ANCHORXY 500000.0 4000000.0 500000.0 4000000.0 17 4\n"
                                         "CO RUNORNOT RUN\nCO FINISHED\nRE STARTING\n"
                                         "RE DISCCART 500015.0 4005850.0\nRE DISCCART 500030.0 4005970.0\n"
                                         "RE FINISHED\nOU STARTING\nOU RECEPTOR run.rec\nOU FINISHED\n");
        EXPECT_NE(r.status, 0) << file;
        std::vector<std::string> errors;
        for (const Message& m : r.messages())
            if (m.record[3] == 'E') errors.push_back(m.id() + " " + m.routine());
        EXPECT_EQ(errors, std::vector<std::string>{"E510 GETPRO"}) << file;
        for (const std::string& l : read_lines(dir / "run.rec"))
            EXPECT_EQ(l.find("DISCCART"), std::string::npos) << file << ": " << l;
    }
}

}  // namespace
}  // namespace tervue_test

namespace tervue_test {
namespace {

// A message as Handlers::messages() shows it: "W390 [         1/2]".
std::string shown(const std::string& id, const std::string& detail)
{
    return id + " [" + std::string(12 - detail.size(), ' ') + detail + "]";
}

// Node values that are no elevation are stored missing (-9999) with one
// W390 for the file, its number and their count: a value outside Record
// A's minimum and maximum by more than one elevation step (compared in the
// file's units, after the local datum, whatever metres the setup made of
// the header; however far outside, even past what a store can take),
// none when the header's minimum equals its maximum; any value below
// -500 m or above 9000 m. A void stays as it is, uncounted.
TEST(IniterDem, ValuesThatAreNoElevationAreStoredMissing)
{
    const double M = -9999;
    struct Case {
        const char* name;
        int elunit;
        double dci, elevmn, elevmx, locel;
        std::vector<int> raw;
        std::vector<double> stored;
        std::string count;  // of W390, "" for none
    } cases[] = {
        {"metres, one step either side", 2, 1, 100, 200, 0, {99, 98, 201, 202, -9000}, {99, M, 201, M, -9000}, "2"},
        {"metres, far outside the range", 2, 1, 370, 533, 0, {400, 999999}, {400, M}, "1"},
        {"feet, range in feet", 1, 0.1, 1000, 1300, 0, {10000, 13000, 13003, 10005, 9990},
         {304.8, 396.24, M, 0.3048 * 1000.5, M}, "2"},
        {"local datum", 2, 1, 100, 200, 100, {50, 150}, {150, M}, "1"},
        {"no range, the ground", 2, 1, 100, 100, 0, {5000, 9000, 9001, -500, -501}, {5000, 9000, M, -500, M}, "2"},
        {"no range, feet beyond the ground", 1, 1, 0, 0, 0, {29999, 29527}, {M, 0.3048 * 29527}, "1"},
        {"within the range", 2, 1, 370, 533, 0, {370, 533}, {370, 533}, ""},
    };
    for (const Case& c : cases) {
        BuildSet t("noground");
        RecordA a;
        a.NPROF = 1;
        a.ELUNIT = c.elunit;
        a.DCI = c.dci;
        a.ELEVMN = c.elevmn;
        a.ELEVMX = c.elevmx;
        a.hold(1, static_cast<int>(c.raw.size()));
        t.add(dem_text(a, {record_b(500000, 4000000, c.locel, c.raw)}, false));
        RecordA b;  // a second file, one node above the ground
        b.NPROF = 1;
        t.add(dem_text(b, {record_b(500000, 4000000, 0, {100, 9500, 100, 100})}, false));
        tervue::demchk(*t.s);
        ASSERT_FALSE(t.s->ctl.DEMERR) << c.name;
        t.s->dem.ELEVMN(1) *= c.elunit == 1 ? 0.3048 : 1;  // as setup made metres of them
        t.s->dem.ELEVMX(1) *= c.elunit == 1 ? 0.3048 : 1;
        tervue::initer_dem(*t.s);
        const std::vector<double> z = t.stored(1);
        ASSERT_EQ(z.size(), c.stored.size()) << c.name;
        for (std::size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], c.stored[k], 1e-9) << c.name << " node " << k + 1;
        std::vector<std::string> want;
        if (!c.count.empty()) want.push_back(shown("W390", std::string("1/") + c.count));
        want.push_back(shown("W390", "2/1"));
        EXPECT_EQ(t.messages(), want) << c.name;
        EXPECT_EQ(t.records().at(0).routine(), "INITER") << c.name;
        EXPECT_FALSE(t.s->msg.RUNERR) << c.name;
        EXPECT_EQ(t.stored(2), (std::vector<double>{100, M, 100, 100})) << c.name;
    }
}

// A Record A whose corners, profile and node counts and spacings disagree
// by more than one spacing draws W391 naming the file, once; the nodes
// are stored as read. Two profiles of 20 nodes 30 m apart from 500000 E
// 4000000 N unless a case says otherwise.
TEST(IniterDem, SpacingThatContradictsTheCornersIsWarned)
{
    struct Case {
        const char* name;
        double dxm, dym;  // Record A's spacings (the corners are for 30 m)
        int nprof, nodes;
        double x2, y0;  // the second profile's x, the profiles' first y
        bool warned;
    } cases[] = {
        {"all agree", 30, 30, 2, 20, 500030, 4000000, false},
        {"nodes 60 m apart by Record A", 30, 60, 2, 20, 500030, 4000000, true},
        {"profiles 60 m apart by Record A", 60, 30, 4, 20, 500030, 4000000, true},
        {"a profile beyond the east corners", 30, 30, 2, 20, 500061, 4000000, true},
        {"a profile one spacing east of the corners", 30, 30, 2, 20, 500060, 4000000, false},
        {"nodes from south of the corners", 30, 30, 2, 20, 500030, 3999960, true},
        {"a node run one spacing north of the corners", 30, 30, 2, 21, 500030, 4000000, false},
        {"a node run past that", 30, 30, 2, 22, 500030, 4000000, true},
    };
    for (const Case& c : cases) {
        BuildSet t("spacing");
        RecordA a;
        a.hold(2, 20);
        a.NPROF = c.nprof;
        a.DXM = c.dxm;
        a.DYM = c.dym;
        std::vector<std::vector<std::string>> prof;
        for (int p = 0; p < c.nprof; ++p)
            prof.push_back(record_b(p == 0 ? 500000 : c.x2 + 30 * (p - 1), c.y0, 0, ramp(c.nodes)));
        t.add(dem_text(a, prof, false));
        t.run();
        EXPECT_EQ(t.messages(), c.warned ? std::vector<std::string>{shown("W391", "1")} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(t.stored(1).size(), static_cast<std::size_t>(c.nprof * c.nodes)) << c.name;
    }
}

// The DEMs that GDAL wrote and the hill's DEM agree with their Record A
// and hold no value that is no elevation: no W390 or W391 (the example's
// DEM is the clean run of the whole run below).
TEST(IniterDem, RealFilesDrawNoWarningOfTheirValuesOrLayout)
{
    for (const char* name : {"hill.dem", "geo_gdal.dem", "utm_gdal.dem", "utm17.dem", "geo.dem"}) {
        BuildSet t("realdem");
        t.add_file(fs::path(FIXTURE_DIR) / "dem" / name);
        t.run();
        EXPECT_FALSE(t.s->msg.RUNERR) << name;
        EXPECT_GT(t.s->prf.NUMPRF(1), 0) << name;
        EXPECT_EQ(t.messages(), std::vector<std::string>{}) << name;
    }
}

// The receptor and source records of a run, without the comment lines
// that carry the run's date and time.
std::vector<std::string> records_of(const fs::path& file)
{
    std::vector<std::string> out;
    for (const std::string& l : read_lines(file))
        if (l.rfind("**", 0) != 0) out.push_back(l);
    return out;
}

// Raw value of node n of profile p of the example's DEM (one 1024-character
// record per profile after Record A).
int example_node(const std::string& dem, int p, int n)
{
    return std::stoi(dem.substr(1024 * static_cast<std::size_t>(p) + 144 + 6 * static_cast<std::size_t>(n - 1), 6));
}

// Whole runs on the example's DEM and on a copy with one node (profile 40,
// node 11) set to 29999, its header's range 370 to 533 m: the copy gives
// W390 "1/1" and no 29999 anywhere in the receptor and source files; the
// receptor and the source at the centre of a cell of that node take the
// mean of its other three nodes (W415, W435), every other record is the
// clean run's, and the clean run draws no W390 or W391.
TEST(IniterDem, WholeRunOnTheExampleWithANodeThatIsNoElevation)
{
    const std::string dem = test_files::read_bytes(fs::path(EXAMPLE_DIR) / "example.dem");
    ASSERT_EQ(example_node(dem, 40, 11), 383);
    // The cell of nodes 11 and 12 of profiles 40 and 41: x -810 to -780,
    // y -1680 to -1650 about the anchor.
    const double mean = (example_node(dem, 41, 11) + example_node(dem, 41, 12) + example_node(dem, 40, 12)) / 3.0;
    const std::string runstream =
        "CO STARTING\nCO TITLEONE t\nCO DATATYPE DEM\nCO DATAFILE example.dem\n"
        "CO ANCHORXY 0.0 0.0 736470.0 4375890.0 14 4\nCO RUNORNOT RUN\nCO FINISHED\n"
        "SO STARTING\nSO LOCATION STACK1 POINT 0.0 0.0\nSO LOCATION S2 POINT -795.0 -1665.0\nSO FINISHED\n"
        "RE STARTING\nRE GRIDCART NET1 STA\nRE GRIDCART NET1 XYINC -1000. 11 200. -1000. 11 200.\n"
        "RE GRIDCART NET1 END\nRE DISCCART -795.0 -1665.0\nRE FINISHED\n"
        "OU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n";
    std::vector<std::string> rec[2], src[2];
    std::vector<std::string> codes[2];
    const test_files::ScratchDir dirs[2] = {scratch_dir("example_clean"), scratch_dir("example_29999")};
    for (int k = 0; k < 2; ++k) {
        std::string bytes = dem;
        if (k == 1) bytes.replace(1024 * 40 + 144 + 60, 6, RecordA::in(29999, 6));
        std::ofstream(dirs[k] / "example.dem", std::ios::binary) << bytes;
        const TervueRun r = run_text(dirs[k], runstream);
        EXPECT_EQ(r.status, 0);
        for (const Message& m : r.messages()) codes[k].push_back(m.id() + " " + std::string(common::triml(m.detail())));
        rec[k] = records_of(dirs[k] / "run.rec");
        src[k] = records_of(dirs[k] / "run.src");
    }
    EXPECT_EQ(codes[0], std::vector<std::string>{});
    std::sort(codes[1].begin(), codes[1].end());
    EXPECT_EQ(codes[1], (std::vector<std::string>{"W390 1/1", "W415 122", "W435 S2"}));
    for (const auto* f : {&rec[1], &src[1]})
        for (const std::string& l : *f) EXPECT_EQ(l.find("29999"), std::string::npos) << l;
    ASSERT_EQ(rec[0].size(), rec[1].size());
    ASSERT_EQ(src[0].size(), src[1].size());
    char want[96];
    std::snprintf(want, sizeof want, "SO LOCATION  %-12s  %-8s  %12.2f  %12.2f  %12.2f", "S2", "POINT", -795.0,
                  -1665.0, mean);
    EXPECT_EQ(src[1].back(), want);
    for (std::size_t k = 0; k + 1 < src[0].size(); ++k) EXPECT_EQ(src[1][k], src[0][k]);
    for (std::size_t k = 0; k < rec[0].size(); ++k) {
        if (rec[0][k].find("DISCCART") == std::string::npos) {
            EXPECT_EQ(rec[1][k], rec[0][k]);
            continue;
        }
        std::snprintf(want, sizeof want, "   DISCCART  %12.2f %12.2f %10.2f", -795.0, -1665.0, mean);
        EXPECT_EQ(rec[1][k].substr(0, std::strlen(want)), want);
    }
}

}  // namespace
}  // namespace tervue_test
