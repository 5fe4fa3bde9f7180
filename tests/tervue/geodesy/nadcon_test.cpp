// The NADCON grids and shifts on the small test grid of
// tests/tervue/fixtures/nadcon (make_nadcon_grids.py writes it and works
// the expected shifts): the areas opened and listed, the files that are
// skipped, points inside and outside, the cell kept from one point to the
// next, the inverse, the read error and the out-of-range report; and, in a
// whole run, the warning of a point outside every area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tervue/framework/state.hpp"
#include "tervue/geodesy/nadcon.hpp"
#include "tervue/input/handlers.hpp"
#include "tests/tervue/fixture.hpp"

namespace {

using tervue_test::fs::path;
namespace fs = tervue_test::fs;

const path GRIDS = path(FIXTURE_DIR) / "nadcon";

std::vector<std::uint8_t> bytes_of(const path& p)
{
    const std::string b = test_files::read_bytes(p);
    return {b.begin(), b.end()};
}

void put_bytes(const path& p, const std::vector<std::uint8_t>& b)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                             static_cast<std::streamsize>(b.size()));
}

template <class T>
void patch(std::vector<std::uint8_t>& b, std::size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

// The test grid's files in a scratch folder as stem.las and stem.los.
void copy_grid(const path& dir, const std::string& stem)
{
    fs::copy_file(GRIDS / "conus.las", dir / (stem + ".las"), fs::copy_options::overwrite_existing);
    fs::copy_file(GRIDS / "conus.los", dir / (stem + ".los"), fs::copy_options::overwrite_existing);
}

// A state with its report and message file in a scratch folder, whose
// grids ngrids opens from that folder.
struct Grids {
    test_files::ScratchDir dir;
    std::unique_ptr<tervue::State> s = std::make_unique<tervue::State>();
    bool nodata = false;

    explicit Grids(const std::string& name) : dir(tervue_test::scratch_dir(name))
    {
        tervue_test::open_report(*s, dir / "report.out");
        tervue_test::open_messages(*s, dir / "m.tmp");
    }

    void open()
    {
        const std::string p = dir.string() + "/";
        tervue::ngrids(*s, nodata, 1, static_cast<int>(p.size()), p);
    }
    std::vector<std::string> report()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.IOUNIT)));
        return tervue_test::read_lines(dir / "report.out");
    }
    std::vector<tervue_test::Message> messages()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->msg.IERUNT)));
        std::vector<tervue_test::Message> out;
        for (const std::string& l : tervue_test::read_lines(dir / "m.tmp")) out.push_back({l});
        return out;
    }
};

struct Shifted {
    double lon, lat, lon_out, lat_out, DLOS, DLAS, DLOM, DLAM;
};

Shifted shift(tervue::State& s, double lon, double lat, int key)
{
    Shifted r{lon, lat, -1, -1, -1, -1, -1, -1};
    tervue::nadcon(s, r.lon, r.lat, r.lon_out, r.lat_out, r.DLOS, r.DLAS, r.DLOM, r.DLAM, key);
    return r;
}

TEST(NadconGrids, TheAreaOpenedAndListed)
{
    Grids g("nad_open");
    copy_grid(g.dir, "conus");
    g.open();
    EXPECT_FALSE(g.nodata);
    ASSERT_EQ(g.s->nad.NAREAS, 1);
    const tervue::GridArea& a = g.s->nad.area[0];
    EXPECT_EQ(a.las_unit, 11);
    EXPECT_EQ(a.los_unit, 12);
    EXPECT_DOUBLE_EQ(a.XMIN, -100.0);
    EXPECT_DOUBLE_EQ(a.XMAX, -94.0);
    EXPECT_DOUBLE_EQ(a.YMIN, 35.0);
    EXPECT_DOUBLE_EQ(a.YMAX, 36.0);

    const std::vector<std::string> expect = {
        "",
        "      Default Data Grids",
        "      NADGRIDS Pathname: " + g.dir.string() + "/",
        "   #  AREA NAME",
        " " + std::string(79, '='),
        " NADCON TEST GRID, 25 BY 5 CELLS OF 0.25 DEGREES         ",
        " NADGRD  ",
        "   25    5",
        " DX,DY,NR,NC  0.250000000      0.250000000               5          25",
        " MIN Longitude =    94.0000 MAX Longitude =   100.0000",
        " MIN Latitude  =    35.0000 MAX Latitude  =    36.0000",
        "",
        "   1  Conus          ",
        "",
    };
    EXPECT_EQ(g.report(), expect);
}

TEST(NadconGrids, MissingPartnerTakesTheNextAreaIntoTheSameSlot)
{
    Grids g("nad_partner");
    fs::copy_file(GRIDS / "conus.las", g.dir / "conus.las");
    copy_grid(g.dir, "prvi");
    g.open();
    ASSERT_EQ(g.s->nad.NAREAS, 1);
    EXPECT_EQ(g.s->nad.area[0].name, "P.R. and V.I.");
    EXPECT_EQ(g.s->nad.area[0].las_unit, 11);
    EXPECT_EQ(g.s->nad.area[0].los_unit, 12);
    EXPECT_FALSE(g.s->io.units.is_open(13));
    const std::vector<std::string> r = g.report();
    EXPECT_EQ(r[r.size() - 2], "   1  P.R. and V.I.  ");
}

TEST(NadconGrids, NoAreaEndsWithTheErrorBlock)
{
    Grids g("nad_none");
    g.open();
    EXPECT_TRUE(g.nodata);
    EXPECT_EQ(g.s->nad.NAREAS, 0);
    const std::vector<std::string> r = g.report();
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[r.size() - 3], "");
    EXPECT_EQ(r[r.size() - 2], " ******* ERROR *********");
    EXPECT_EQ(r[r.size() - 1], " No grid files were opened -- program ending!");
}

// Headers that differ or that size a grid the files do not hold: the area
// is skipped and its units closed; the next area opens in its slot.
TEST(NadconGrids, AreasWithUnusableHeadersAreSkipped)
{
    struct Case {
        const char* what;
        std::size_t at;  // byte of the header in the .los file
        std::int32_t i;
        float f;
        bool truncate;
    };
    const Case cases[] = {
        {"NZ differs", 72, 2, 0, false},
        {"ANGLE differs", 92, 0, 1.0f, false},
        {"one column", 64, 1, 0, false},
        {"one row", 68, 1, 0, false},
        {"more rows than the file holds", 68, 6, 0, false},
        {"columns beyond any file", 64, 0x7fffffff, 0, false},
        {"last row cut short", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grids g("nad_skip");
        copy_grid(g.dir, "conus");
        copy_grid(g.dir, "hawaii");
        for (const char* ext : {".las", ".los"}) {
            const bool both = c.at == 64 || c.at == 68;  // sizes: in both headers
            if (!both && std::string(ext) == ".las") continue;
            std::vector<std::uint8_t> b = bytes_of(g.dir / (std::string("conus") + ext));
            if (c.truncate)
                b.resize(b.size() - 2);
            else if (c.at == 92)
                patch(b, c.at, c.f);
            else
                patch(b, c.at, c.i);
            put_bytes(g.dir / (std::string("conus") + ext), b);
        }
        g.open();
        ASSERT_EQ(g.s->nad.NAREAS, 1);
        EXPECT_EQ(g.s->nad.area[0].name, "Hawaii");
        EXPECT_EQ(g.s->nad.area[0].las_unit, 11);
        EXPECT_FALSE(g.s->io.units.is_open(13));
        EXPECT_FALSE(g.s->io.units.is_open(14));
    }
}

TEST(NadconGrids, AFileAlreadyOpenIsSkipped)
{
    Grids g("nad_opened");
    copy_grid(g.dir, "conus");
    platform::OpenSpec o;
    o.file = (g.dir / "conus.los").string();
    o.status = platform::FileStatus::old_file;
    o.action = platform::Action::read;
    ASSERT_TRUE(platform::ok(g.s->io.units.open(40, o)));
    g.open();
    EXPECT_TRUE(g.nodata);
    EXPECT_FALSE(g.s->io.units.is_open(11));
}

TEST(NadconShift, ForwardShiftsAtPoints)
{
    struct Case {
        double lon, lat, DLOS, DLAS, DLOM, DLAM;
    };
    // make_nadcon_grids.py
    const Case cases[] = {
        {-97.30, 35.60, -1.701583957672, 0.459820002317, -42.831104573, 14.171601927},
        {-99.99, 35.01, -1.979665883446, 0.291241601944, -50.193888071, 8.975156719},
        {-94.01, 35.99, -2.136911447906, 0.885721588325, -53.526621988, 27.299616710},
        {-96.00, 35.50, -1.586799979210, 0.605499982834, -39.991457319, 18.661132853},
    };
    Grids g("nad_fwd");
    copy_grid(g.dir, "conus");
    g.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lon);
        const Shifted r = shift(*g.s, c.lon, c.lat, 1);
        EXPECT_EQ(r.lon, c.lon);
        EXPECT_EQ(r.lat, c.lat);
        EXPECT_NEAR(r.DLOS, c.DLOS, 1e-9);
        EXPECT_NEAR(r.DLAS, c.DLAS, 1e-9);
        EXPECT_NEAR(r.DLOM, c.DLOM, 1e-6);
        EXPECT_NEAR(r.DLAM, c.DLAM, 1e-6);
        EXPECT_DOUBLE_EQ(r.lon_out, c.lon + r.DLOS / 3600.0);
        EXPECT_DOUBLE_EQ(r.lat_out, c.lat + r.DLAS / 3600.0);

        // Back from the NAD83 point to the NAD27 point.
        const Shifted b = shift(*g.s, r.lon_out, r.lat_out, -1);
        EXPECT_NEAR(b.lon, c.lon, 1e-9);
        EXPECT_NEAR(b.lat, c.lat, 1e-9);
        EXPECT_NEAR(b.lon_out, r.lon_out, 1e-9);
        EXPECT_NEAR(b.DLAS, r.DLAS, 1e-6);
    }
    EXPECT_TRUE(g.messages().empty());
}

TEST(NadconShift, PointsOnOrBeyondTheEdgesAreNotShifted)
{
    Grids g("nad_edge");
    copy_grid(g.dir, "conus");
    g.open();
    // The shifts come after the runstream has been read: their messages
    // carry the pathway of its last record, as the setup pass leaves it.
    const std::vector<std::string> ou = {"OU STARTING", "OU RECEPTOR " + (g.dir / "run.rec").string(),
                                         "OU FINISHED"};
    for (const std::string& rec : ou) tervue_test::feed(*g.s, rec);
    ASSERT_TRUE(g.messages().empty());
    // A shift first, so that nothing of it may be left for the next.
    shift(*g.s, -97.3, 35.6, 1);
    const std::pair<double, double> points[] = {
        {-100.0, 35.5}, {-94.0, 35.5}, {-97.0, 35.0}, {-97.0, 36.0}, {-120.0, 45.0}};
    for (const auto& [lon, lat] : points) {
        for (int key : {1, -1}) {
            SCOPED_TRACE(testing::Message() << lon << " " << lat << " key " << key);
            const Shifted r = shift(*g.s, lon, lat, key);
            EXPECT_EQ(r.lon, lon);
            EXPECT_EQ(r.lat, lat);
            EXPECT_EQ(r.lon_out, lon);
            EXPECT_EQ(r.lat_out, lat);
            EXPECT_EQ(r.DLOS, 0.0);
            EXPECT_EQ(r.DLAS, 0.0);
            EXPECT_EQ(r.DLOM, 0.0);
            EXPECT_EQ(r.DLAM, 0.0);
        }
    }
    const auto m = g.messages();
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(m[0].path(), "OU");
    EXPECT_EQ(m[0].line(), "       3");
    EXPECT_EQ(m[0].id(), "W366");
    EXPECT_EQ(m[0].routine(), "NADCON");
    EXPECT_EQ(m[0].detail(), "      NADCON");
    EXPECT_EQ(m[0].record.substr(23, 50), "Point Outside All NADCON Grid Areas; No Shift Used");

    // Next to the last node: the last cell of the grid.
    const Shifted r = shift(*g.s, -94.0 - 1e-13, 36.0 - 1e-13, 1);
    EXPECT_NE(r.DLAS, 0.0);
}

TEST(NadconShift, TheSecondPointOfACellReadsNoRecord)
{
    Grids g("nad_cache");
    copy_grid(g.dir, "conus");
    g.open();
    const Shifted first = shift(*g.s, -97.30, 35.60, 1);
    // With the grid files closed, only a shift that reads fails.
    EXPECT_TRUE(platform::ok(g.s->io.units.close(11)));
    EXPECT_TRUE(platform::ok(g.s->io.units.close(12)));
    const Shifted same = shift(*g.s, -97.32, 35.61, 1);
    EXPECT_TRUE(g.messages().empty());
    EXPECT_NEAR(same.DLAS, first.DLAS, 0.01);
    EXPECT_NE(same.DLAS, 0.0);

    const Shifted other = shift(*g.s, -96.1, 35.6, 1);
    EXPECT_EQ(other.DLAS, 0.0);
    EXPECT_EQ(other.lat_out, 35.6);
    const auto m = g.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].path(), "NC");
    EXPECT_EQ(m[0].id(), "E510");
    EXPECT_EQ(m[0].routine(), " INTRP");
    EXPECT_EQ(m[0].detail(), "    NGRID011");
}

// Hawaii's copy shifts every point 150 arc-seconds north.
void large_hawaii(const path& dir)
{
    copy_grid(dir, "hawaii");
    std::vector<std::uint8_t> b = bytes_of(dir / "hawaii.las");
    for (std::size_t at = 104; at + 4 <= b.size(); at += 4)
        if (at % 104 != 0) patch(b, at, 150.0f);
    put_bytes(dir / "hawaii.las", b);
}

TEST(NadconShift, EarlierAreaWinsAndLargeShiftsAreReported)
{
    {
        // Both areas hold the point: Conus, the earlier, gives the shift.
        Grids g("nad_large");
        copy_grid(g.dir, "conus");
        large_hawaii(g.dir);
        g.open();
        ASSERT_EQ(g.s->nad.NAREAS, 2);
        EXPECT_EQ(g.s->nad.area[1].las_unit, 13);
        const Shifted c = shift(*g.s, -97.3, 35.6, 1);
        EXPECT_NEAR(c.DLAS, 0.459820002317, 1e-9);
        EXPECT_TRUE(g.messages().empty());
    }

    // Hawaii alone: Conus's grid moved west of the point (its headers'
    // first longitude 106 W, so that it ends at 100 W); Hawaii's shift is
    // used and reported.
    Grids g("nad_large_alone");
    copy_grid(g.dir, "conus");
    for (const char* ext : {".las", ".los"}) {
        std::vector<std::uint8_t> b = bytes_of(g.dir / (std::string("conus") + ext));
        patch(b, 76, -106.0f);
        put_bytes(g.dir / (std::string("conus") + ext), b);
    }
    large_hawaii(g.dir);
    g.open();
    ASSERT_EQ(g.s->nad.NAREAS, 2);
    EXPECT_DOUBLE_EQ(g.s->nad.area[0].XMAX, -100.0);
    const std::size_t before = g.report().size();
    const Shifted h = shift(*g.s, -97.3, 35.6, 1);
    EXPECT_DOUBLE_EQ(h.DLAS, 150.0);
    const std::vector<std::string> r = g.report();
    ASSERT_EQ(r.size(), before + 8);
    EXPECT_EQ(r[before + 1], " POTENTIAL NADCON ERROR!!");
    EXPECT_EQ(r[before + 4], " NAD Shifts in arc-seconds:");
    EXPECT_EQ(r[before + 6].substr(0, 13), "     DLAS =  ");
    EXPECT_TRUE(g.messages().empty());
}

// A whole run whose terrain check asks for a datum shift (the anchor in
// NAD27, the terrain file in NAD83), with the grids of the working folder
// (no NADGRIDS).
namespace whole_run {

tervue_test::TervueRun run_in(const path& dir)
{
    const std::string co = "CO STARTING\nCO TITLEONE A test run\nCO DATATYPE NED\nCO DATAFILE a.tif\n"
                           "CO ANCHORXY 0.0 0.0 500000.0 4000000.0 17 1\nCO RUNORNOT RUN\nCO FINISHED\n";
    return tervue_test::run_text(dir, co + tervue_test::RE_OU);
}

}  // namespace whole_run

TEST(NadconGrids, AWholeRunOpensTheGridsOfTheWorkingFolder)
{
    const auto dir = tervue_test::scratch_dir("nad_run");
    const tervue_test::TervueRun none = whole_run::run_in(dir);
    const auto block = std::find(none.report.begin(), none.report.end(), " ******* ERROR *********");
    ASSERT_NE(block, none.report.end());
    EXPECT_EQ(block[1], " No grid files were opened -- program ending!");
    const auto m = none.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id(), "E365");
    EXPECT_EQ(m[0].detail(), "    NADGRIDS");
    EXPECT_NE(none.status, 0);

    copy_grid(dir, "conus");
    const tervue_test::TervueRun found = whole_run::run_in(dir);
    EXPECT_NE(std::find(found.report.begin(), found.report.end(), "      NADGRIDS Pathname: "),
              found.report.end());
    EXPECT_NE(std::find(found.report.begin(), found.report.end(), "   1  Conus          "),
              found.report.end());
    for (const auto& msg : found.messages()) EXPECT_NE(msg.id(), "E365");
}

}  // namespace

namespace {

// A whole run whose anchor datum (NAD27) lies across the divide from the
// terrain file's (NAD83), with the test grid in the run's folder: the
// receptor and the source, at the anchor (81 W), lie outside the grid's
// area (100 W to 94 W), so each conversion warns that no shift was used.
// The warning is recorded in the run's steps after the runstream was read,
// so it carries the pathway and line of the last record read, OU FINISHED,
// as the other messages of those steps do.
TEST(NadconRun, APointOutsideEveryAreaWarnsUnderTheLastRecordRead)
{
    const auto dir = tervue_test::scratch_dir("nadcon_run");
    copy_grid(dir, "conus");
    std::string co = tervue_test::CO_MANDATORY;
    const std::string nad83 = " 17 4\n";
    co.replace(co.find(nad83), nad83.size(), " 17 1\n");
    const std::string rs = "CO STARTING\n" + co + "CO FINISHED\n" +
                           "SO STARTING\nSO LOCATION S1 POINT 10.0 10.0\nSO FINISHED\n" +
                           "RE STARTING\nRE DISCCART 0.0 0.0\nRE FINISHED\n" +
                           "OU STARTING\nOU RECEPTOR run.rec\nOU SOURCLOC run.src\nOU FINISHED\n";
    const auto last_line = std::count(rs.begin(), rs.end(), '\n');
    const tervue_test::TervueRun r = tervue_test::run_text(dir, rs);
    EXPECT_EQ(r.status, 0);
    const auto m = r.messages();
    ASSERT_EQ(m.size(), 2u);  // the receptor's, the source's
    for (const tervue_test::Message& w : m) {
        EXPECT_EQ(w.id(), "W366");
        EXPECT_EQ(w.path(), "OU");
        EXPECT_EQ(w.line(), std::string(8 - std::to_string(last_line).size(), ' ') + std::to_string(last_line));
        EXPECT_EQ(w.routine(), "NADCON");
        EXPECT_EQ(w.record.substr(23, 50), "Point Outside All NADCON Grid Areas; No Shift Used");
    }
}

}  // namespace
