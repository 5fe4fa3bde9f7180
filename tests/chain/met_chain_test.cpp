// The meteorological chain end to end: upper-air and surface QAOUT files of
// two days through skyvan's merge and boundary-layer stages, and the
// surface and profile files they make read by a whole plumex run.
#include <string>
#include <vector>

#include "tests/plumex/fixture.hpp"
#include "tests/skyvan/fixture.hpp"

namespace chain_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test_files::read_lines;
using test_files::write_file;

std::string iw(long long v, int w)
{
    std::string t = std::to_string(v);
    return std::string(static_cast<std::size_t>(std::max(0, w - static_cast<int>(t.size()))), ' ') + t;
}
std::string zw(int v, int w)
{
    std::string t = std::to_string(v);
    return std::string(static_cast<std::size_t>(std::max(0, w - static_cast<int>(t.size()))), '0') + t;
}

// A sounding at local standard hour hr as the upper-air QAOUT file holds
// it:
// pressure (tenths of mb), height (m), temperature (tenths of deg C), dew
// point, direction, speed (tenths of m/s) of each level.
std::string sounding(int yr, int mo, int dy, int hr)
{
    const std::vector<std::vector<int>> levels = {
        {9900, 180, 220, 150, 270, 30},   {9500, 530, 200, 120, 275, 50},   {9000, 990, 175, 90, 280, 70},
        {8500, 1470, 150, 40, 285, 90},   {8000, 1980, 120, 0, 290, 100},   {7000, 3070, 50, -80, 290, 120},
        {6000, 4300, -30, -150, 295, 150}, {5000, 5720, -120, -250, 300, 180}};
    std::string r(1, ' ');
    for (int x : {yr, mo, dy, hr}) r.append(iw(x, 2));
    r.append(iw(static_cast<long long>(levels.size()), 5)).push_back('\n');
    for (const auto& l : levels) {
        for (int x : l) r.append(" ").append(iw(x, 6));
        r.push_back('\n');
    }
    return r;
}

// A surface hour as the surface QAOUT file holds it (two lines): values of
// variables 30 to 51, temperature tmpd (tenths of deg C), wind direction
// (tens of degrees) and speed (tenths of m/s).
std::string surface(int yr, int mo, int dy, int hr, int tmpd, int wdir, int wspd)
{
    const std::vector<int> v = {-9,   10150, 9950, 999, 303, 9999, 9999, 9999, 9999, 9999, 9999,
                                9999, 9999,  3,    999, 99999, tmpd, 999, 150, 60, wdir, wspd};
    std::string r(1, ' ');
    for (int x : {yr, mo, dy, hr}) r.append(iw(x, 2));
    for (std::size_t k = 0; k < 4; ++k) r.append(" ").append(iw(v[k], 5));
    for (std::size_t k = 4; k < 10; ++k) r.append(" ").append(zw(v[k], 5));
    r.append("\n        ");
    for (std::size_t k = 10; k < 15; ++k) r.append(" ").append(zw(v[k], 5));
    for (std::size_t k = 15; k < 22; ++k) r.append(" ").append(iw(v[k], 5));
    r.append("  A\n");
    return r;
}

// Fortran's Fw.d of v: F5.0 of 269.0 is " 269.".
std::string fw(double v, int w, int d)
{
    char b[64];
    if (d == 0) {
        std::snprintf(b, sizeof b, "%*.0f.", w - 1, v);
    } else {
        std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    }
    return b;
}

// The blank-separated fields of a record.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t b = 0;
    while ((b = line.find_first_not_of(' ', b)) != std::string::npos) {
        const std::size_t e = std::min(line.find(' ', b), line.size());
        out.push_back(line.substr(b, e - b));
        b = e;
    }
    return out;
}

// The line of plumex's met data page for a surface-file record: year,
// month, day, day of year, hour, H0, u*, w*, dtheta/dz, the two mixing
// heights, L, z0, Bowen ratio, albedo, wind speed, direction and height,
// temperature and its height.
std::string listed(const std::string& record)
{
    const std::vector<std::string> f = words(record);
    const auto v = [&f](std::size_t i) { return std::stod(f[i]); };
    char head[32];
    std::snprintf(head, sizeof head, " %02d %02d %02d %3d %02d ", std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]),
                  std::stoi(f[3]), std::stoi(f[4]));
    return head + fw(v(5), 6, 1) + " " + fw(v(6), 6, 3) + " " + fw(v(7), 6, 3) + " " + fw(v(8), 6, 3) + " " +
           fw(v(9), 5, 0) + " " + fw(v(10), 5, 0) + " " + fw(v(11), 8, 1) + " " + fw(v(12), 5, 2) + " " +
           fw(v(13), 6, 2) + " " + fw(v(14), 6, 2) + " " + fw(v(15), 7, 2) + " " + fw(v(16), 5, 0) + " " +
           fw(v(17), 6, 1) + " " + fw(v(18), 6, 1) + " " + fw(v(19), 6, 1);
}

const std::string JOB = "JOB\n   REPORT report.out\n   MESSAGES messages.out\n";
const std::string METPREP_KEYS = "   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n   FREQ_SECT ANNUAL 1\n"
                                 "   SECTOR 1 0 360\n   SITE_CHAR 1 1 0.18 1.0 0.1\n";

// One surface hour of the QAOUT files given other values: day dy, hour
// hr with temperature tmpd and wind speed wspd (tenths).
struct Altered {
    int dy = 0, hr = 0, tmpd = 0, wspd = 0;
};

class MetChainTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_files::scratch_dir("chain"); }
    void TearDown() override { fs::remove_all(dir); }

    // The QAOUT files of 1 and 2 July 2010 at 86.68 W (six hours behind
    // Greenwich): soundings at 06 and 18 LST, 24 surface hours a day with
    // a calm at hour 3 of the first day and a missing wind at hour 4 of
    // the second (and the hour altered, when given); merged into m.out.
    void merge(const Altered& altered = {})
    {
        std::string ua = "*** EOH: END OF UPPERAIR QA HEADERS\n";
        ua += sounding(10, 6, 30, 18) + sounding(10, 7, 1, 6) + sounding(10, 7, 1, 18) + sounding(10, 7, 2, 6) +
              sounding(10, 7, 2, 18);
        std::string sf = "*** EOH: END OF SURFACE QA HEADERS\n";
        for (int dy = 1; dy <= 2; ++dy) {
            for (int hr = 1; hr <= 24; ++hr) {
                int t = 200 + (hr > 6 && hr < 19 ? 60 : 0) + (hr > 9 && hr < 17 ? 40 : 0);
                int wspd = 40 + 5 * (hr % 5), wdir = 27;
                if (dy == 1 && hr == 3) wspd = wdir = 0;
                if (dy == 2 && hr == 4) wspd = wdir = 999;
                if (dy == altered.dy && hr == altered.hr) {
                    t = altered.tmpd;
                    wspd = altered.wspd;
                }
                sf += surface(10, 7, dy, hr, t, wdir, wspd);
            }
        }
        write_file(dir / "ua.qa", ua);
        write_file(dir / "sf.qa", sf);
        const skyvan_test::SkyvanRun run = skyvan_test::run_skyvan(
            dir, JOB + "UPPERAIR\n   QAOUT ua.qa\n   LOCATION 00013897 36.12N 86.68W 6\n"
                       "SURFACE\n   QAOUT sf.qa\n   LOCATION 13897 36.12N 86.68W 6\n"
                       "MERGE\n   OUTPUT m.out\n   XDATES 2010/7/1 TO 2010/7/2\n");
        ASSERT_EQ(run.status, 0);
    }

    // The boundary-layer stage on m.out into name.sfc and name.pfl.
    skyvan_test::SkyvanRun stage(const std::string& name, const std::string& extra = "",
                                 const std::string& keys = METPREP_KEYS)
    {
        return skyvan_test::run_skyvan(dir, JOB + "METPREP\n   DATA m.out\n   OUTPUT " + name + ".sfc\n   PROFILE " +
                                                name + ".pfl\n" + keys + extra);
    }

    // plumex with one stack on name.sfc and name.pfl, the stations of
    // skyvan's header.
    plumex_test::PlumexRun plumex(const std::string& name)
    {
        const std::string me = "ME STARTING\nME SURFFILE " + name + ".sfc\nME PROFFILE " + name + ".pfl" +
                               "\nME SURFDATA 13897 2010\nME UAIRDATA 13897 2010\nME PROFBASE 0.0 METERS\nME FINISHED\n";
        return plumex_test::run_plumex(
            dir, "CO STARTING\nCO TITLEONE Met chain\nCO MODELOPT CONC\nCO AVERTIME 1\nCO POLLUTID OTHER\n"
                 "CO RUNORNOT RUN\nCO FINISHED\nSO STARTING\nSO LOCATION S1 POINT 0 0 0\n"
                 "SO SRCPARAM S1 1 30 400 10 1\nSO SRCGROUP ALL\nSO FINISHED\nRE STARTING\nRE DISCCART 500 0 0 0\n"
                 "RE FINISHED\n" +
                     me + "OU STARTING\nOU RECTABLE ALLAVE FIRST\nOU FINISHED\n");
    }

    fs::path dir;
};

// Whether the run recorded message code (as "E395") at all.
bool recorded(const plumex_test::PlumexRun& run, const std::string& code)
{
    for (const std::string& id : run.ids()) {
        if (id.starts_with(code)) return true;
    }
    return false;
}

TEST_F(MetChainTest, TwoDaysFromQaoutFilesThroughTheMergeAndTheStageIntoPlumex)
{
    merge();
    const skyvan_test::SkyvanRun st = stage("s");
    ASSERT_EQ(st.status, 0);
    // The morning sounding of each day: 12 Z, the first day's second one
    // (the evening sounding of 30 June comes first).
    EXPECT_EQ(skyvan_test::holding(st.messages, "I84").size(), 4U);
    EXPECT_TRUE(skyvan_test::has_line(st.messages, "  100701 METPREP    I84  MPPBL  : UAID =   2 for HR:   6 LST"));
    EXPECT_TRUE(skyvan_test::holding(st.messages, "W73").empty());
    const Lines sfc = read_lines(dir / "s.sfc");
    ASSERT_EQ(sfc.size(), 49U);

    const plumex_test::PlumexRun run = plumex("s");
    EXPECT_EQ(run.status, 0);
    for (const std::string code : {"E395", "W396", "W530", "W531", "W381", "W382", "W394", "E450", "E456", "E510",
                                   "E580"}) {
        EXPECT_FALSE(recorded(run, code)) << code;
    }
    // The calm and the missing hour as skyvan wrote them.
    EXPECT_TRUE(skyvan_test::has_line(run.report, " A Total of           48 Hours Were Processed"));
    EXPECT_TRUE(skyvan_test::has_line(run.report, " A Total of            1 Calm Hours Identified"));
    EXPECT_TRUE(
        skyvan_test::has_line(run.report, " A Total of            1 Missing Hours Identified (  2.08 Percent)"));
    EXPECT_TRUE(skyvan_test::has_line(run.report, listed(sfc[12]))) << listed(sfc[12]);
    // Hour 12 is convective with its heights, scale and gradient.
    const std::vector<std::string> h12 = words(sfc[12]);
    EXPECT_GT(std::stod(h12[9]), 0.0);
    EXPECT_GT(std::stod(h12[7]), 0.0);
    EXPECT_GE(std::stod(h12[8]), 0.005);
}

TEST_F(MetChainTest, AdjustedFrictionVelocityReachesPlumexsOptions)
{
    merge();
    ASSERT_EQ(stage("a", "   METHOD STABLEBL ADJ_U*\n").status, 0);
    const plumex_test::PlumexRun run = plumex("a");
    EXPECT_TRUE(recorded(run, "W187"));
    EXPECT_FALSE(recorded(run, "W394"));
    EXPECT_FALSE(skyvan_test::holding(run.report, "ADJ_U*").empty());
}

TEST_F(MetChainTest, BulkRichardsonWithPrognosticSurfaceCharacteristics)
{
    // The surface characteristics from a file of the prognostic tool, with
    // every method word and the one-minute threshold: the longest header.
    merge();
    write_file(dir / "kova.chr", "** KOVA VERSION 3.1.4 of 2018-06-12\nFREQ_SECT ANNUAL 1\nSECTOR 1 0 360\n"
                                 "SITE_CHAR 1 1 0.18 1.0 0.1\n");
    ASSERT_EQ(stage("k",
                    "   LUCHAR kova.chr\n   METHOD STABLEBL BULKRN\n   METHOD STABLEBL ADJ_U*\n   THRESH_1MIN 0.5\n",
                    "   METHOD REFLEVEL SUBNWS\n   NWS_HGT WIND 10\n")
                  .status,
              0);
    const Lines sfc = read_lines(dir / "k.sfc");
    ASSERT_FALSE(sfc.empty());
    // 98 columns, the threshold (27), the method words (21), S (2 + 17)
    // and the tool's version (2 + 5 + 40).
    EXPECT_EQ(sfc[0].size(), 212U);
    const plumex_test::PlumexRun run = plumex("k");
    EXPECT_TRUE(recorded(run, "W182"));
    const std::vector<std::string> ids = run.ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "W181 with KOVA"), ids.end());
    EXPECT_FALSE(recorded(run, "W394"));
    EXPECT_TRUE(skyvan_test::has_line(run.report, std::string(20, ' ') + "KOVA VERSION 3.1.4 of 2018-"));
}

// An hour whose values pass the QA and the merge but make a surface-file
// value too wide for its field: the stage writes the field's missing value
// with W84 naming it, and plumex reads the file with that hour missing.
TEST_F(MetChainTest, AValueTooWideForItsFieldIsWrittenMissing)
{
    struct Case {
        Altered hour;
        std::string name;     // the value written missing (or empty)
        std::size_t column;   // its field: first column (0: not named) and width
        std::size_t width;
        std::string missing;  // as the field holds it
    };
    const std::vector<Case> cases = {
        // 9999.0 deg C is 10272.15 K, past F6.1's 9999.9.
        {{1, 12, 99990, 50}, "T", 110, 6, " 999.0"},
        // 9999.0 m/s at 10 m over a z0 of 0.1 m gives a u* of some
        // 0.4 x 9999 / ln(10 / 0.1) = 870 m/s, past F6.3's 99.999.
        {{1, 12, 300, 99990}, "USTAR", 24, 6, "-9.000"},
        // -273.2 deg C is below 0 K: what it makes of the hour that is no
        // number (NaN) is written missing too (no one field is named).
        {{1, 12, -2732, 50}, "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        merge(c.hour);
        const skyvan_test::SkyvanRun st = stage("x");
        EXPECT_EQ(st.status, 0);
        EXPECT_FALSE(skyvan_test::holding(st.messages, "W84  MPOUT  : " + c.name).empty());
        const Lines sfc = read_lines(dir / "x.sfc");
        ASSERT_EQ(sfc.size(), 49U);
        const std::string& rec = sfc[12];
        EXPECT_EQ(rec.substr(0, 15), "10  7  1 182 12");
        if (c.column > 0) {
            EXPECT_EQ(rec.substr(c.column - 1, c.width), c.missing);
        }
        // The 25 numbers (columns 1-155): no asterisks, no "NaN".
        EXPECT_EQ(rec.substr(0, 155).find_first_not_of("0123456789.- "), std::string::npos) << rec;

        const plumex_test::PlumexRun run = plumex("x");
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(recorded(run, "E510"));
        EXPECT_TRUE(
            skyvan_test::has_line(run.report, " A Total of            2 Missing Hours Identified (  4.17 Percent)"));
    }
}

}  // namespace
}  // namespace chain_test
