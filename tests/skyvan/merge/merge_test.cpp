// The merge stage from whole stage-2 runs: the merged file's day blocks,
// the carried soundings, hour 0 and the time shift of onsite hours, the
// window from the data, the limits of a day, the one-minute winds, the
// statistics page and the stage driver's choices.
#include <string>
#include <vector>

#include "common/text.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using Lines = std::vector<std::string>;

std::string iw(long long v, int w)
{
    std::string t = std::to_string(v);
    return std::string(static_cast<std::size_t>(std::max(0, w - static_cast<int>(t.size()))), ' ') + t;
}
std::string i5_5(int v)
{
    std::string t = std::to_string(v);
    return std::string(5 - t.size(), '0') + t;
}

// A record of the merged file written "(10(I8,1X))": each value in 8
// columns and a blank.
std::string ten(const std::vector<int>& v)
{
    std::string r;
    for (int x : v) r.append(iw(x, 8)).push_back(' ');
    r.pop_back();
    return r;
}

const std::string JOB_FILES = "JOB\n   REPORT report.out\n   MESSAGES messages.out\n";
const std::string UA_EOH = "*** EOH: END OF UPPERAIR QA HEADERS\n";
const std::string SF_EOH = "*** EOH: END OF SURFACE QA HEADERS\n";

// Each value after a blank in w columns (fill 0 for the Iw.w fields).
void fields(std::string& r, const std::vector<int>& v, std::size_t from, std::size_t to, int w, bool zeros = false)
{
    for (std::size_t k = from; k < to; ++k) {
        r.push_back(' ');
        r.append(zeros ? i5_5(v[k]) : iw(v[k], w));
    }
}

// A sounding of nlev levels as the upper-air QAOUT file holds it.
std::string sounding(int yr, int mo, int dy, int hr, int nlev)
{
    std::string r(1, ' ');
    for (int x : {yr, mo, dy, hr}) r.append(iw(x, 2));
    r.append(iw(nlev, 5)).push_back('\n');
    for (int l = 1; l <= nlev; ++l) {
        fields(r, {10000 - 100 * l, 100 * l, 150, 100, 270, 50}, 0, 6, 6);
        r.push_back('\n');
    }
    return r;
}

// The 22 values of the surface hours: TMPD 215, WDIR 27, WSPD 51, the
// rest missing.
const std::vector<int> SF22 = {-9,   99999, 99999, 999, 9999, 9999, 9999, 9999, 9999, 9999, 9999,
                               9999, 99,    999,   99999, 215, 999,  999,  999,  27,   51,   999};

// A surface hour as the surface QAOUT file holds it (two lines), with the
// 22 values v.
std::string surface(int yr, int mo, int dy, int hr, const std::string& flag = "A", const std::vector<int>& v = SF22)
{
    std::string r(1, ' ');
    for (int x : {yr, mo, dy, hr}) r.append(iw(x, 2));
    fields(r, v, 0, 4, 5);
    fields(r, v, 4, 10, 5, true);
    r.append("\n        ");
    fields(r, v, 10, 15, 5, true);
    fields(r, v, 15, 22, 5);
    r.append("  ").append(flag).push_back('\n');
    return r;
}

std::string runstream(const std::string& extra_ua, const std::string& extra_sf, const std::string& merge)
{
    std::string r = JOB_FILES;
    if (!extra_ua.empty()) r += "UPPERAIR\n   QAOUT ua.qa\n" + extra_ua;
    if (!extra_sf.empty()) r += "SURFACE\n   QAOUT sf.qa\n" + extra_sf;
    return r + "MERGE\n   OUTPUT m.out\n" + merge;
}

// The merged file after its header: from the end-of-header record on.
Lines data_part(const Lines& m)
{
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m[i].starts_with("***")) return Lines(m.begin() + static_cast<long>(i), m.end());
    }
    return {};
}

void onsite_layout(skyvan::State& s);

class MergeTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_files::scratch_dir("skyvan"); }
    void TearDown() override { fs::remove_all(dir); }
    SkyvanRun run(const std::string& ua, const std::string& sf, const std::string& rs,
                  const std::function<void(skyvan::State&)>& prepare = {})
    {
        if (!ua.empty()) write_file(dir / "ua.qa", ua);
        if (!sf.empty()) write_file(dir / "sf.qa", sf);
        return run_skyvan(dir, rs, {"run.inp"}, prepare);
    }
    Lines merged() { return data_part(read_lines(dir / "m.out")); }
    fs::path dir;
};

TEST_F(MergeTest, ThreeDaysOfSoundingsAndSurfaceHours)
{
    const std::string ua = UA_EOH + sounding(0, 2, 27, 12, 1) + sounding(0, 2, 28, 0, 2) + sounding(0, 2, 28, 12, 1) +
                           sounding(0, 2, 28, 18, 0) + sounding(0, 2, 29, 12, 1);
    const std::string sf = SF_EOH + surface(0, 2, 28, 1, "n") + surface(0, 3, 1, 0);
    const SkyvanRun r = run(ua, sf, runstream(" ", " ", "   XDATES 2000/2/28 TO 2000/3/1\n"));
    EXPECT_EQ(r.status, 0);
    const auto levels = [](int nlev) {
        std::vector<int> v;
        for (int l = 1; l <= nlev; ++l) {
            for (int x : {10000 - 100 * l, 100 * l, 150, 100, 270, 50}) v.push_back(x);
        }
        return v;
    };
    auto lev = levels(2);
    const Lines want = {
        "***" + common::fit(" EOH: END OF MERGE HEADERS", 80),
        // 28 Feb: the sounding of the 27th carried, the 28th's two with
        // levels (the one without levels is not kept), one surface hour.
        ten({0, 2, 28, 59, 3, 1, 2, 1, 0, 0}),
        ten({0, 2, 27, 12, 1}),
        ten(levels(1)),
        ten({0, 2, 28, 0, 2}),
        ten(std::vector<int>(lev.begin(), lev.begin() + 10)),
        ten(std::vector<int>(lev.begin() + 10, lev.end())),
        ten({0, 2, 28, 12, 1}),
        ten(levels(1)),
        iw(0, 8) + " " + iw(2, 8) + " " + iw(28, 8) + " " + iw(1, 8) + " n",
        ten(std::vector<int>(SF22.begin(), SF22.begin() + 10)),
        ten(std::vector<int>(SF22.begin() + 10, SF22.begin() + 20)),
        ten(std::vector<int>(SF22.begin() + 20, SF22.end())),
        // 29 Feb: the 28th's soundings carried, then the 29th's; hour 0 of
        // 1 March as hour 24.
        ten({0, 2, 29, 60, 3, 2, 1, 1, 0, 0}),
        ten({0, 2, 28, 0, 2}),
        ten(std::vector<int>(lev.begin(), lev.begin() + 10)),
        ten(std::vector<int>(lev.begin() + 10, lev.end())),
        ten({0, 2, 28, 12, 1}),
        ten(levels(1)),
        ten({0, 2, 29, 12, 1}),
        ten(levels(1)),
        iw(0, 8) + " " + iw(2, 8) + " " + iw(29, 8) + " " + iw(24, 8) + " A",
        ten(std::vector<int>(SF22.begin(), SF22.begin() + 10)),
        ten(std::vector<int>(SF22.begin() + 10, SF22.begin() + 20)),
        ten(std::vector<int>(SF22.begin() + 20, SF22.end())),
        // 1 March: the 29th's sounding carried, nothing else.
        ten({0, 3, 1, 61, 1, 1, 0, 0, 0, 0}),
        ten({0, 2, 29, 12, 1}),
        ten(levels(1)),
    };
    EXPECT_EQ(merged(), want);

    // The statistics page.
    const Lines& rep = r.report;
    EXPECT_TRUE(has_line(rep, std::string(25, ' ') + "Merging the Meteorological Data"));
    EXPECT_TRUE(has_line(rep, std::string(10, ' ') + "The Merged Dates Are:    Starting: 28-FEB-2000"));
    EXPECT_TRUE(has_line(rep, std::string(10, ' ') + std::string(27, ' ') + "Ending:  1-MAR-2000"));
    EXPECT_TRUE(has_line(rep, std::string(9, ' ') + "2000 MO/DY:  2/28  2/29  3/ 1"));
    EXPECT_EQ(holding(rep, "NWS  Upper Air  Sdgs").at(0).substr(0, 38), " NWS  Upper Air  Sdgs   3     3     1");
    EXPECT_EQ(holding(rep, "NWS Sfc Observations").at(0).substr(0, 38), " NWS Sfc Observations   1     1     0");
    const Lines totals = {" TOTAL OBSERVATIONS READ:", "    Upper Air Soundings :      5",
                          "    NWS Sfc Observations:      2", "    On-site Observations:      0",
                          "    1-min ASOS Wind Data:      0"};
    const auto at = std::find(rep.begin(), rep.end(), totals[0]);
    ASSERT_NE(at, rep.end());
    EXPECT_EQ(Lines(at, at + 5), totals);
    EXPECT_TRUE(has_line(rep, std::string(19, ' ') + "***** MERGE PROCESS COMPLETED *****"));
    EXPECT_EQ(holding(r.messages, "HEADERS PROCESSED FROM INPUT FILES").size(), 1u);
}

TEST_F(MergeTest, SurfaceFlagsAndTooManyHours)
{
    std::string sf = SF_EOH;
    for (int h = 1; h <= 24; ++h) sf += surface(0, 2, 28, h);
    sf += surface(0, 2, 28, 24);
    SkyvanRun r = run("", sf, runstream("", " ", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_EQ(holding(r.messages, "E60").at(0),
              "     228 MERGE      E60 MERGE   : # of SURFACE obs > 24 at YR/MN/DY:  0  2 28; could be date sequencing "
              "problem in SURFACE file.");

    r = run("", SF_EOH + surface(0, 2, 28, 1, "X"), runstream("", " ", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_EQ(holding(r.messages, "E68").size(), 1u);
    EXPECT_NE(holding(r.messages, "E68").at(0).find("Invalid/missing ASOS flag (X) in SURFACE QAOUT file"),
              std::string::npos);
}

// A record of an earlier day than the one before it stops the merge with
// E60: the days that follow would otherwise skip the records read after it.
// Hours out of order within a day, hour 0 (hour 24 of the day before) and a
// day with nothing in between are no such record.
TEST_F(MergeTest, RecordsOutOfDateOrderStopTheMerge)
{
    const std::string window = "   XDATES 2000/2/27 TO 2000/3/1\n";
    struct Case {
        std::string ua, sf, e60;
    };
    const std::vector<Case> cases = {
        {"", surface(0, 2, 29, 5) + surface(0, 2, 28, 12) + surface(0, 2, 29, 6),
         "     228 MERGE      E60 MERGE   : SURFACE record 000228 HR 12 follows 000229 HR 05; date"
         " sequencing problem in sf.qa"},
        {sounding(0, 2, 29, 0, 1) + sounding(0, 2, 28, 12, 1), "",
         "     228 MERGE      E60 MERGE   : UPPERAIR record 000228 HR 12 follows 000229 HR 00; date"
         " sequencing problem in ua.qa"},
        {sounding(0, 2, 28, 12, 1) + sounding(0, 3, 1, 0, 1), surface(0, 2, 28, 23) + surface(0, 2, 29, 0) + surface(0, 3, 1, 1), ""},
        {sounding(0, 2, 28, 12, 1) + sounding(0, 2, 28, 6, 1), surface(0, 2, 28, 5) + surface(0, 2, 28, 3) + surface(0, 2, 28, 6), ""},
    };
    for (const Case& c : cases) {
        const SkyvanRun r = run(UA_EOH + c.ua, SF_EOH + c.sf, runstream(" ", " ", window));
        if (c.e60.empty()) {
            EXPECT_EQ(r.status, 0) << c.sf;
            EXPECT_TRUE(holding(r.messages, "E60").empty()) << c.sf;
            EXPECT_TRUE(has_line(r.report, "    NWS Sfc Observations:      3"));
            continue;
        }
        EXPECT_NE(r.status, 0) << c.e60;
        EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1) << c.e60;
        EXPECT_EQ(holding(r.messages, "E60"), Lines{c.e60});
    }
}

// One record dated far ahead: the day loop holds it, and the records behind
// it would be passed over until its date. The record after it is read as
// soon as it is held past the day, and being earlier it stops the merge
// with E60 naming the file; on the window's last day too.
TEST_F(MergeTest, ARecordDatedFarAheadStopsTheMerge)
{
    const std::string minutes = "MINUTEAVG Version 15272 WBAN: 3860 Call ID: KHTS\n";
    const std::string os_eoh = "*** EOH: END OF ON-SITE QA HEADERS\n";
    struct Case {
        std::string name, ua, sf, min, os, window, e60;
    };
    const std::vector<Case> cases = {
        {"upper air", sounding(0, 2, 28, 0, 1) + sounding(0, 12, 1, 12, 1) + sounding(0, 2, 29, 0, 1), "", "", "",
         "2000/2/28 TO 2000/3/1", "     229 MERGE      E60 MERGE   : UPPERAIR record 000229 HR 00 follows 001201 HR 12; date"
                                  " sequencing problem in ua.qa"},
        {"surface", "", surface(0, 2, 28, 1) + surface(0, 12, 1, 2) + surface(0, 2, 28, 3) + surface(0, 2, 29, 1), "", "",
         "2000/2/28 TO 2000/3/1", "     228 MERGE      E60 MERGE   : SURFACE record 000228 HR 03 follows 001201 HR 02; date"
                                  " sequencing problem in sf.qa"},
        {"surface, the window's last day", "", surface(0, 2, 28, 1) + surface(0, 12, 1, 2) + surface(0, 2, 28, 3), "", "",
         "2000/2/28 TO 2000/2/28", "     228 MERGE      E60 MERGE   : SURFACE record 000228 HR 03 follows 001201 HR 02; date"
                                   " sequencing problem in sf.qa"},
        {"one-minute winds", "", surface(0, 2, 28, 1), "2000 2 28 1 2.5 270.0\n2000 12 1 2 2.5 270.0\n2000 2 28 3 2.5 270.0\n",
         "", "2000/2/28 TO 2000/3/1", "     228 MERGE      E60 MERGE   : 1-MIN ASOS record 000228 HR 03 follows 001201 HR 02;"
                                      " date sequencing problem in min.dat"},
        {"onsite", "", "", "", "0 2 28 1 10.5 500.0 3.25\n0 12 1 2 10.5 500.0 3.25\n0 2 28 3 10.5 500.0 3.25\n",
         "2000/2/28 TO 2000/3/1", "     228 MERGE      E60 MERGE   : ONSITE record 000228 HR 03 follows 001201 HR 02; date"
                                  " sequencing problem in os.qa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rs = JOB_FILES;
        if (!c.ua.empty()) rs += "UPPERAIR\n   QAOUT ua.qa\n";
        if (!c.sf.empty()) rs += "SURFACE\n   QAOUT sf.qa\n   LOCATION 03860 38.37N 82.55W 5\n";
        if (!c.min.empty()) rs += "   ASOS1MIN min.dat\n";
        if (!c.os.empty()) rs += "ONSITE\n   QAOUT os.qa\n   LOCATION SITE1 40.00N 75.00W 0\n";
        rs += "MERGE\n   OUTPUT m.out\n   XDATES " + c.window + "\n";
        write_file(dir / "min.dat", minutes + c.min);
        write_file(dir / "os.qa", os_eoh + c.os);
        const SkyvanRun r = run(c.ua.empty() ? "" : UA_EOH + c.ua, c.sf.empty() ? "" : SF_EOH + c.sf, rs, onsite_layout);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
        EXPECT_EQ(holding(r.messages, "E60"), Lines{c.e60});
    }
}

TEST_F(MergeTest, MoreThan48SoundingsInADayFail)
{
    std::string ua = UA_EOH;
    for (int k = 0; k < 49; ++k) ua += sounding(0, 2, 28, k / 3, 1);  // in date order
    const SkyvanRun r = run(ua, "", runstream(" ", "", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_NE(holding(r.messages, "E62").at(0).find("# of UPPERAIR SDGS. > 48"), std::string::npos);
    // A sounding of more levels than the day arrays hold.
    const SkyvanRun deep = run(UA_EOH + sounding(0, 2, 28, 12, 301), "", runstream(" ", "", ""));
    EXPECT_EQ(deep.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_NE(holding(deep.messages, "E62").at(0).find("# of LEVELS > 300"), std::string::npos);
}

TEST_F(MergeTest, WindowFromTheDataAndTheYearOfAStatisticsBlock)
{
    const SkyvanRun r = run(UA_EOH + sounding(1, 1, 1, 12, 1), SF_EOH + surface(1, 1, 2, 5), runstream(" ", " ", ""));
    EXPECT_TRUE(has_line(r.messages, "         MERGE      I67 MERGE   : CHRONOLOGICAL DAYS TO MERGE: 36892 - 37259"));
    EXPECT_TRUE(has_line(r.report, std::string(10, ' ') + "The Merged Dates Are:    Starting:  1-JAN-0001"));
    // 368 days: 36 blocks of ten and one of eight, pages of eight blocks.
    EXPECT_EQ(holding(r.report, "MO/DY:").size(), 37u);
    EXPECT_EQ(holding(r.report, "Daily Output Statistics, continued").size(), 4u);

    const SkyvanRun y = run(UA_EOH + sounding(1, 1, 1, 12, 1), SF_EOH + surface(1, 1, 2, 5),
                            runstream(" ", " ", "   XDATES 2000/12/31 TO 2001/1/2\n"));
    EXPECT_TRUE(has_line(y.report, "      2000-01 MO/DY: 12/31  1/ 1  1/ 2"));
}

TEST_F(MergeTest, StageDriverChoices)
{
    // Upper air alone.
    SkyvanRun r = run(UA_EOH + sounding(0, 2, 28, 12, 1), "", runstream(" ", "", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], 2);
    EXPECT_TRUE(has_line(r.messages, "         MERGE      W69 MRPATH  : MERGING UPPER AIR SDGS. ONLY"));
    // Nothing to merge.
    r = run("", "", runstream("", "", ""));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_EQ(r.state->run.PRCERR, 1);
    EXPECT_TRUE(has_line(r.messages, "         MERGE      E67 MRPATH  : INSUFFICIENT DATA: NO DATA TO MERGE"));
    // A syntax check writes nothing to the merged file: it keeps the bytes
    // of the run before.
    const std::string before = test_files::read_bytes(dir / "m.out");
    r = run(UA_EOH + sounding(0, 2, 28, 12, 1), "",
            "JOB\n   REPORT report.out\n   MESSAGES messages.out\n   CHK_SYNTAX\nUPPERAIR\n   QAOUT ua.qa\n"
            "MERGE\n   OUTPUT m.out\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], 2);
    EXPECT_EQ(test_files::read_bytes(dir / "m.out"), before);
}

TEST_F(MergeTest, OneMinuteWinds)
{
    const std::string head = "MINUTEAVG Version 15272 WBAN: 3860 Call ID: KHTS\n";
    write_file(dir / "min.dat", head + "2000 2 29 0 2.5 270.0\n2000 2 29 3 1.25 90.0\n");
    const std::string rs = runstream("", "   LOCATION 03860 38.37N 82.55W 5\n   ASOS1MIN min.dat\n",
                                     "   XDATES 2000/2/28 TO 2000/2/29\n");
    SkyvanRun r = run("", SF_EOH + surface(0, 2, 28, 3), rs);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has_line(r.messages, "         MERGE      W66 MERGE   : 1-MIN ASOS winds from MINUTEAVG Version 15272  "
                                     "used for WBAN:  3860; Call_ID: KHTS"));
    EXPECT_TRUE(has_line(r.messages, "         MERGE      I66 MERGE   : 1-MIN ASOS WBAN:  3860 matches SURFACE WBAN: 03860"));
    EXPECT_TRUE(has_line(r.messages, "         MERGE      I81 FNDCOMDT: ASOS commission date NOT found for WBAN =   3860; "
                                     "of Call_ID = KHTS"));
    EXPECT_EQ(r.state->asos.CALL3, "HTS");
    const Lines m = merged();
    // Hour 0 of the 29th is hour 24 of the 28th.
    EXPECT_TRUE(has_line(m, ten({0, 2, 28, 59, 0, 0, 0, 1, 0, 1})));
    EXPECT_TRUE(has_line(m, ten({2000, 2, 28, 24})));
    EXPECT_TRUE(has_line(m, "   2.500   270.0"));
    EXPECT_TRUE(has_line(m, ten({0, 2, 29, 60, 0, 0, 0, 0, 0, 1})));
    EXPECT_TRUE(has_line(m, "   1.250    90.0"));
    EXPECT_TRUE(has_line(r.report, "    1-min ASOS Wind Data:      2"));

    const std::string other = runstream("", "   LOCATION 03861 38.37N 82.55W 5\n   ASOS1MIN min.dat\n",
                                        "   XDATES 2000/2/28 TO 2000/2/29\n");
    r = run("", SF_EOH + surface(0, 2, 28, 3), other);
    EXPECT_FALSE(holding(r.messages, "W66 MERGE   : 1-MIN ASOS WBAN:  3860 does not match SURFACE WBAN: 03861").empty());

    // An empty one-minute file: no hours and no W66.
    write_file(dir / "min.dat", "");
    r = run("", SF_EOH + surface(0, 2, 28, 3), rs);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(holding(r.messages, "W66").empty());
}

// The upper-air and surface QAOUT fields are integers of at most 6
// columns, which the merged file's "(10(I8,1X))" always holds: the widest
// values are merged as they are and stage 3's reader takes them back; a
// field that is not an integer (one with an exponent) is a read error of
// the merge, never a value.
TEST_F(MergeTest, TheWidestUpperAirAndSurfaceValuesAreMergedAsTheyAre)
{
    // A sounding of one level: its header as sounding() writes it.
    const std::string one = sounding(0, 2, 28, 12, 1), header = one.substr(0, one.find('\n') + 1);
    std::string ua = UA_EOH + header;
    fields(ua, {999999, -99999, 999999, -99999, 999999, -99999}, 0, 6, 6);
    ua += "\n";
    std::vector<int> sf = SF22;
    sf[0] = -9999;   // PRCP
    sf[1] = 99999;   // SLVP
    sf[21] = 99999;  // WSPD
    const SkyvanRun r =
        run(ua, SF_EOH + surface(0, 2, 28, 3, "A", sf), runstream(" ", " ", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_EQ(r.status, 0);
    const Lines m = merged();
    ASSERT_EQ(m.size(), 8U);
    EXPECT_EQ(m[3], ten({999999, -99999, 999999, -99999, 999999, -99999}));
    EXPECT_EQ(m[5], ten({-9999, 99999, 99999, 999, 9999, 9999, 9999, 9999, 9999, 9999}));
    EXPECT_EQ(m[7], ten({51, 99999}));
    skyvan::State& s = *r.state;
    ASSERT_EQ(fetch_first_day(s, dir / "m.out"), skyvan::STAGE_GO_ON);
    EXPECT_EQ(s.mrday.UAOBS(1, 1, 1), 999999);
    EXPECT_EQ(s.mrday.UAOBS(1, 1, 6), -99999);
    EXPECT_EQ(s.mrday.SFOBS(3, skyvan::SF_FIRST), -9999);
    EXPECT_EQ(s.mrday.SFOBS(3, skyvan::SF_LAST), 99999);

    std::string exponent_prcp = surface(0, 2, 28, 3);
    exponent_prcp.replace(exponent_prcp.find("   -9"), 5, "  1E3");
    struct Bad {
        std::string ua, sf, message;
    };
    const std::vector<Bad> bad = {
        {UA_EOH + header + "   1E30    100    150    100    270     50\n", "",
         " E62 MERGE   : ERROR READING SDG. LEVEL   1; HR  12"},
        {"", SF_EOH + exponent_prcp, " E63 MERGE   : ERROR reading SURFACE observation after 000000; HR  00"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.message);
        const SkyvanRun b = run(c.ua, c.sf, runstream(c.ua.empty() ? "" : " ", c.sf.empty() ? "" : " ", ""));
        EXPECT_EQ(b.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
        EXPECT_EQ(holding(b.messages, c.message).size(), 1U);
    }
}

// A one-minute speed or direction that its merged field "(F8.3,f8.1)"
// cannot hold, or a direction that fills all 8 columns of its field (stage
// 3 reads the line list-directed, and would take it with the speed as one
// value), is merged as the one-minute missing code -999.0 with W63 naming
// the hour and the value; the widest values that leave the line readable
// are merged as they are. Stage 3's reader takes the day back. An hour too
// wide for "(10(I8,1X))" stops the merge with E63.
TEST_F(MergeTest, AOneMinuteValueTheMergedFileCannotHoldIsMissing)
{
    struct Case {
        std::string record, merged, w63;
        float spd, dir;
    };
    const std::vector<Case> cases = {
        {"2000 2 28 5 12345.6 270.0", "-999.000   270.0", "speed = 1.23456E+04", -999.0F, 270.0F},
        {"2000 2 28 5 -1000 270.0", "-999.000   270.0", "speed = -1.00000E+03", -999.0F, 270.0F},
        {"2000 2 28 5 2.5 1E7", "   2.500  -999.0", "direction = 1.00000E+07", 2.5F, -999.0F},
        // A direction that fills its 8 columns would join the speed.
        {"2000 2 28 5 2.5 -10000", "   2.500  -999.0", "direction = -1.00000E+04", 2.5F, -999.0F},
        {"2000 2 28 5 2.5 100000", "   2.500  -999.0", "direction = 1.00000E+05", 2.5F, -999.0F},
        {"2000 2 28 5 9999.5 -9999.5", "9999.500 -9999.5", "", 9999.5F, -9999.5F},
        {"2000 2 28 5 -999.5 99999.5", "-999.500 99999.5", "", -999.5F, 99999.5F},
    };
    const std::string rs = runstream("", "   LOCATION 03860 38.37N 82.55W 5\n   ASOS1MIN min.dat\n",
                                     "   XDATES 2000/2/28 TO 2000/2/28\n");
    const std::string head = "MINUTEAVG Version 15272 WBAN: 3860 Call ID: KHTS\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        write_file(dir / "min.dat", head + c.record + "\n");
        const SkyvanRun r = run("", SF_EOH + surface(0, 2, 28, 3), rs);
        EXPECT_EQ(r.status, 0);
        const Lines w63 = holding(r.messages, " W63 ");
        if (c.w63.empty()) {
            EXPECT_TRUE(w63.empty());
        } else {
            EXPECT_EQ(w63, Lines{"     228 MERGE      W63 MERGE   : 1-MIN ASOS hour #     1: " + c.w63 +
                                 " too wide for the merged file; set missing"});
        }
        const Lines m = merged();
        ASSERT_GE(m.size(), 2U);
        EXPECT_EQ(Lines(m.end() - 2, m.end()), (Lines{ten({2000, 2, 28, 5}), c.merged}));

        // Stage 3's reader takes the day back.
        skyvan::State& s = *r.state;
        ASSERT_EQ(fetch_first_day(s, dir / "m.out"), skyvan::STAGE_GO_ON) << read_lines(dir / "messages.out").back();
        EXPECT_EQ(s.mrday.MNSPD(5), c.spd);
        EXPECT_EQ(s.mrday.MNDIR(5), c.dir);
    }

    write_file(dir / "min.dat", head + "2000 2 28 100000005 2.5 270.0\n");
    const SkyvanRun r = run("", SF_EOH + surface(0, 2, 28, 3), rs);
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_EQ(holding(r.messages, " E63 "),
              Lines{"     228 MERGE      E63 MERGE   : 1-MIN ASOS hour #     1: hour = 100000005 too wide for the merged file"});
}

TEST_F(MergeTest, InputHeaders)
{
    // A file without header records is read from its first record.
    SkyvanRun r = run(sounding(0, 2, 28, 12, 1), "", runstream(" ", "", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has_line(merged(), ten({0, 2, 28, 59, 1, 0, 1, 0, 0, 0})));
    // A file that ends inside its header: no merge.
    r = run("*  a header\n", "", runstream(" ", "", "   XDATES 2000/2/28 TO 2000/2/28\n"));
    EXPECT_EQ(r.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
    EXPECT_TRUE(has_line(r.messages, "         UPPERAIR   E22 MRHDR   : E-O-F READING UPPERAIR   FILE HEADER"));
    EXPECT_TRUE(has_line(r.messages, "         MERGE      E66 MERGE   : ERROR PROCESSING HEADERS, NO MERGE!"));
    EXPECT_TRUE(merged().empty());
}

// An onsite layout of one free-format READ record: OSYR, OSMO, OSDY, OSHR
// and the scalars HFLX, MHGT and NRAD.
void onsite_layout(skyvan::State& s)
{
    skyvan::Onsite& o = s.onsite;
    o.NREAD = 1;
    o.NDATE = 4;
    const std::vector<int> vars = {54, 53, 52, 55, 1, 3, 8};
    o.OSDNUM[0] = static_cast<int>(vars.size());
    for (std::size_t i = 0; i < vars.size(); ++i) o.OSDVAR(1, static_cast<int>(i + 1)) = vars[i];
    o.OSFRMT[0] = common::fit("*", 132);
}

TEST_F(MergeTest, OnsiteHoursShiftedToLocalTime)
{
    write_file(dir / "os.qa", "*** EOH: END OF ON-SITE QA HEADERS\n0 3 1 2 10.5 500.0 3.25\n0 3 1 6 -1.0 9999.0 999.0\n");
    auto rs = [](int adj) {
        return JOB_FILES + "ONSITE\n   QAOUT os.qa\n   LOCATION SITE1 40.00N 75.00W " + std::to_string(adj) +
               "\nMERGE\n   OUTPUT m.out\n   XDATES 2000/2/29 TO 2000/3/1\n";
    };
    SkyvanRun r = run_skyvan(dir, rs(5), {"run.inp"}, onsite_layout);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has_line(r.messages, "         MERGE      W69 MRPATH  : MERGING ON-SITE DATA ONLY"));
    Lines want = {"***" + common::fit(" EOH: END OF MERGE HEADERS", 80),
                  ten({0, 2, 29, 60, 0, 0, 0, 0, 1, 0}),
                  ten({0, 2, 29, 21}),
                  "     10.500000     500.000000       3.250000",
                  ten({0, 3, 1, 61, 0, 0, 0, 0, 1, 0}),
                  ten({0, 3, 1, 1}),
                  "     -1.000000    9999.000000     999.000000"};
    EXPECT_EQ(merged(), want);

    r = run_skyvan(dir, rs(0), {"run.inp"}, onsite_layout);
    const Lines m = merged();
    ASSERT_GE(m.size(), 4u);
    EXPECT_EQ(m[1], ten({0, 2, 29, 60, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m[2], ten({0, 3, 1, 61, 0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(m[3], ten({0, 3, 1, 2}));
}

}  // namespace
}  // namespace skyvan_test
