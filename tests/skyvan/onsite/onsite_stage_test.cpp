// The onsite QA stage of stage 1: the observation reader (osfill), the
// hour assembly with its sums and averages (osnext, ossums, oshrav), the
// QA loop and the QAOUT file (osqack, oswrte), read back by the merge's
// reader, and the settings page (ossmry).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/onsite/buffer.hpp"
#include "skyvan/onsite/merged.hpp"
#include "skyvan/onsite/stage.hpp"
#include "skyvan/program/checks.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::ONSITE;
using Lines = std::vector<std::string>;

std::string joined(const Lines& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

std::string os(long long key, const std::string& code, const std::string& modnam, const std::string& text)
{
    const std::string k = key == 0 ? std::string(8, ' ') : common::right(std::to_string(key), 8);
    return k + " ONSITE     " + code + " " + common::fit(modnam, 8) + ":" + text;
}

// A stage-1 ONSITE setup on a DATA file of the test: the pathway's records
// through setup, then its checks.
class OnsiteStageTest : public InFolderTest {
protected:
    void setup(const Lines& recs, const std::string& data)
    {
        write_file(dir / "os.dat", data);
        int k = 0;
        take("ONSITE", ++k, 1);
        for (const std::string& r : Lines{"DATA os.dat", "QAOUT os.qa", "LOCATION 12345 38.37N 82.55W 5"}) take(r, ++k, 1);
        for (const std::string& r : recs) take(r, ++k, 1);
        int istage = 1;
        skyvan::test(*s, istage);
        ASSERT_EQ(s->run.SETERR, 0) << joined(messages());
        ASSERT_EQ(s->run.PATHSTAT[ONSITE - 1], 2);
        skip = messages().size();
    }
    // The messages since setup.
    Lines stage_messages()
    {
        const Lines m = messages();
        return Lines(m.begin() + static_cast<std::ptrdiff_t>(std::min(skip, m.size())), m.end());
    }
    // The next hour; its status.
    int next_hour()
    {
        skyvan::osnext(*s, kount, hours, istat);
        ++hours;
        return istat;
    }
    // A new run state, its messages on a new file.
    void fresh()
    {
        fresh_state();
        kount = hours = istat = 0;
    }
    float cell(int v, int l = 0) { return skyvan::hour_cell(*s, v, l); }
    int label() const { return s->onsite.OSCYR * 1000000 + s->onsite.OSCMO * 10000 + s->onsite.OSCDY * 100 + s->onsite.OSCHR; }

    std::size_t skip = 0;
    int kount = 0, hours = 0, istat = 0;
};

const Lines SUBHOURLY = {"READ 1 OSYR OSMO OSDY OSHR OSMN PAMT WS01 WD01", "FORMAT 1 FREE", "OSHEIGHTS 10",
                         "THRESHOLD 0.5", "OBS/HOUR 4"};

TEST_F(OnsiteStageTest, EmptyDataEndsAtOnce)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "FORMAT 1 (4I2,F5.1)", "OSHEIGHTS 10", "THRESHOLD 0.5"}, "");
    int st = 0;
    skyvan::osfill(*s, ONSITE, kount, 31, st);
    EXPECT_EQ(st, 4);
    EXPECT_EQ(stage_messages(), Lines{os(0, "I59", "OSFILL", " EOF for ONSITE data after observation #:       1")});
}

TEST_F(OnsiteStageTest, ReadErrorsAtTheTopAreSkippedThreeTimes)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "FORMAT 1 (4I2,F5.1)", "OSHEIGHTS 10", "THRESHOLD 0.5"},
          "AAAAAAAA\nBB\nCC\nDD\n95071401  3.0\n");
    int st = 0;
    skyvan::osfill(*s, ONSITE, kount, 31, st);
    EXPECT_EQ(st, 2);
    const Lines m = stage_messages();
    ASSERT_EQ(m.size(), 16U);
    EXPECT_EQ(m[0], os(1, "W52", "OSFILL",
                       " Error reading ONSITE record #     1; Dates are read as INT, data variables read as REAL."));
    EXPECT_EQ(m[1], os(1, "W52", "OSFILL", "  Read#  1; #Flds= 5; Format: (4I2,F5.1)"));
    EXPECT_EQ(m[2], os(1, "W52", "OSFILL", "  Record: AAAAAAAA"));
    EXPECT_EQ(m[3], os(1, "W52", "OSFILL",
                       "  Max # of READ errors ( 3) allowed for ONSITE data file 'headers' NOT exceeded. Record skipped."));
    EXPECT_EQ(m[12], os(4, "E52", "OSFILL",
                        " Error reading ONSITE record #     4; Dates are read as INT, data variables read as REAL."));
    EXPECT_EQ(m[15], os(4, "E52", "OSFILL",
                        " Exceeded limit for ONSITE READ errors ( 3) or error READing non-'header' record within data file."));
}

TEST_F(OnsiteStageTest, HeaderLinesAndBlankRecords)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "READ 2 TT01", "FORMAT 1 (4I2,F5.1)", "FORMAT 2 (F5.1)",
           "OSHEIGHTS 10", "THRESHOLD 0.5"},
          "00000000  0.0 header\n95071401  3.0\n 21.5\n95071402  4.0\n");
    int st = 0;
    skyvan::osfill(*s, ONSITE, kount, 31, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(skyvan::hour_date(s->onsite.buffer, 55), 1);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 23, 1), 3.0F);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 21, 1), 21.5F);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 34, 0), 99.0F);  // not declared: its missing code
    skyvan::osfill(*s, ONSITE, kount, 31, st);
    EXPECT_EQ(st, 3);  // the file ends inside the observation
    const Lines m = stage_messages();
    EXPECT_EQ(m.front(), os(1, "W52", "OSFILL", " All date variables = 0 for first record. Treated as 'header' record and skipped."));
    EXPECT_EQ(m.back(), os(5, "E56", "OSFILL", " EOF encountered too soon with ONSITE data."));
}

TEST_F(OnsiteStageTest, SubHourlyAveragesAndCalms)
{
    setup(SUBHOURLY, "95 7 14 10 15 0.5 3.0 350.0\n"
                     "95 7 14 10 30 -1.0 4.0 10.0\n"
                     "95 7 14 10 45 0.2 5.0 999.0\n"
                     "95 7 14 11 0 999.0 99.0 999.0\n"
                     "95 7 14 11 15 999.0 0.2 999.0\n"
                     "95 7 14 11 30 999.0 0.3 999.0\n"
                     "95 7 14 11 45 999.0 0.4 999.0\n"
                     "95 7 14 12 0 999.0 2.0 90.0\n");
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(label(), 95071411);
    EXPECT_EQ(cell(23, 1), 4.0F);
    EXPECT_EQ(cell(22, 1), 360.0F);
    EXPECT_FLOAT_EQ(cell(6), 0.7F);
    EXPECT_EQ(next_hour(), 3);
    EXPECT_EQ(label(), 95071412);
    EXPECT_EQ(cell(22, 1), 0.0F);  // calm: three calm speeds, one direction
    EXPECT_EQ(cell(23, 1), 0.0F);
    EXPECT_EQ(cell(6), 999.0F);
    EXPECT_TRUE(stage_messages().size() == 1U) << joined(stage_messages());  // the I59 only
}

TEST_F(OnsiteStageTest, TooFewAndTooManyValues)
{
    setup(SUBHOURLY, "95 7 14 10 15 0.5 3.0 350\n"
                     "95 7 14 10 30 999 99 999\n"
                     "95 7 14 10 45 999 99 999\n"
                     "95 7 14 11 0 999 99 999\n"
                     "95 7 14 11 10 999 1.0 10\n"
                     "95 7 14 11 20 999 1.0 10\n"
                     "95 7 14 11 30 999 1.0 10\n"
                     "95 7 14 11 40 999 1.0 10\n"
                     "95 7 14 11 50 999 1.0 10\n");
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(cell(23, 1), 99.0F);
    EXPECT_EQ(cell(6), 0.5F);  // the partial total stays
    EXPECT_EQ(next_hour(), 1);  // five values of OBS/HOUR 4
    EXPECT_EQ(cell(23, 1), 99.0F);
    const Lines m = stage_messages();
    EXPECT_TRUE(has_line(m, os(0, "W55", "OSHRAV", " Only   1 values out of   4 for total PAMT at (Yr,Mn,Dy,Hr):   95   7  14  11")));
    EXPECT_TRUE(has_line(m, os(0, "I55", "OSHRAV",
                               " Only   1 values (less than OSMIN) for WS   at (Yr,Mn,Dy,Hr)   95   7  14  11; hrly ave miss or calm.")));
    // The date is the read buffer's, preset again at the end of the data.
    EXPECT_TRUE(has_line(m, os(1, "E55", "OSHRAV", " Found    5 values for variable WS   at (Yr,Mn,Dy,Hr):   -9  -9  -9  -9")));
}

// Hourly data: order, duplicates and gaps.
TEST_F(OnsiteStageTest, SequenceChecksOfHourlyData)
{
    struct Case {
        std::string data;
        std::vector<int> statuses;
        std::string last;  // the last message
    };
    const std::vector<Case> cases = {
        {"95 7 14 22 1.0\n95 7 15 2 1.0\n", {2, 3},
         os(2, "W59", "OSNEXT", " Data gap of    0 days and   3 hours in ONSITE data at (Yr,Mn,Dy,Hr):  95   7  15   2")},
        {"95 7 14 7 1.0\n95 7 14 5 1.0\n", {1},
         os(2, "E54", "OSNEXT", " ONSITE data is out-of-sequence at (Yr,Mn,Dy,Hr):  95   7  14   5")},
        {"95 7 14 7 1.0\n95 7 14 7 1.0\n", {1},
         os(2, "E57", "OSNEXT", " Duplicated date, with 1 OBS/HOUR, in ONSITE data at (Yr,Mn,Dy,Hr):   95   7  14   7")},
        {"95 7 14 24 1.0\n95 7 15 1 1.0\n95 7 15 2 1.0\n", {2, 2, 3}, os(0, "I59", "OSFILL", " EOF for ONSITE data after observation #:       4")},
        {"95 7 14 7 1.0\n96 7 15 7 1.0\n", {1},
         os(2, "E59", "OSNEXT", " Data gap of  366 days and  23 hours in ONSITE data at (Yr,Mn,Dy,Hr):  96   7  15   7")},
    };
    for (const Case& c : cases) {
        fresh();
        setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "FORMAT 1 FREE", "OSHEIGHTS 10", "THRESHOLD 0.5"}, c.data);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.statuses.size() + 2 && (got.empty() || got.back() == 2); ++i) got.push_back(next_hour());
        EXPECT_EQ(got, c.statuses) << c.data;
        EXPECT_TRUE(has_line(messages(), c.last)) << c.data << joined(messages());
    }
}

TEST_F(OnsiteStageTest, SubHourlyLabels)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR OSMN WS01", "FORMAT 1 FREE", "OSHEIGHTS 10", "THRESHOLD 0.5", "OBS/HOUR 2"},
          "95 12 31 13 30 1.0\n95 12 31 14 0 3.0\n95 12 31 14 30 5.0\n95 12 31 24 30 7.0\n");
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(label(), 95123114);
    EXPECT_EQ(cell(23, 1), 2.0F);  // 13:30 and 14:00
    EXPECT_EQ(next_hour(), 2);  // 14:30, then a gap
    EXPECT_EQ(cell(23, 1), 5.0F);
    EXPECT_EQ(next_hour(), 3);
    EXPECT_EQ(label(), 96010101);
    EXPECT_EQ(cell(23, 1), 7.0F);
}

TEST_F(OnsiteStageTest, FourDigitYearOfSubHourlyData)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR OSMN WS01", "FORMAT 1 FREE", "OSHEIGHTS 10", "THRESHOLD 0.5", "OBS/HOUR 2"},
          "1995 7 14 13 30 1.0\n");
    EXPECT_EQ(next_hour(), 1);
    const Lines m = stage_messages();
    EXPECT_EQ(m.back(), os(1, "E50", "OSNEXT", " Invalid date value for OSGYR, OSGMO, OSGDY, OSGHR, or OSGMN: 1995   7  14  13  30"));
}

// Heights from the data: a level lower than the one below.
TEST_F(OnsiteStageTest, TowerHeightsFromTheData)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR HT01 WS01 HT02 WS02", "FORMAT 1 FREE", "THRESHOLD 0.5"},
          "95 7 14 1 10.0 2.0 5.0 3.0\n95 7 14 2 10.0 2.0 20.0 3.0\n95 7 14 3 10.2 2.0 20.0 3.0\n");
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(cell(23, 1), 99.0F);
    EXPECT_EQ(cell(15, 2), 9999.0F);
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(cell(15, 2), 20.0F);
    EXPECT_EQ(next_hour(), 3);
    EXPECT_EQ(s->onsite.OSHTVARY, 1);
    const Lines m = stage_messages();
    EXPECT_EQ(m[0], os(950714, "W50", "OSNEXT", " ONSITE height level  2 is lower than level  1;    5.00 vs.   10.00"));
    EXPECT_EQ(m[1], os(950714, "W50", "OSNEXT", "  All heights and data will be set to missing for hour  01!"));
    EXPECT_EQ(m[2], os(950714, "W50", "OSNEXT",
                       " ONSITE height level  2 of   20.00m for hour  02 differs from previous hour (   5.00m)"));
}

// An hour whose upper height is missing is no inversion: the lower level
// rising above the height last read for the upper one keeps the hour's
// data (only a height read lower than the one below wipes the hour).
TEST_F(OnsiteStageTest, AMissingHeightIsNoInversion)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR HT01 TT01 HT02 TT02", "FORMAT 1 FREE", "THRESHOLD 0.5"},
          "95 7 14 1 10.0 21.0 50.0 20.0\n95 7 14 2 60.0 22.0 9999 19.0\n95 7 14 3 10.0 23.0 50.0 18.0\n");
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(cell(21, 2), 20.0F);
    EXPECT_EQ(next_hour(), 2);
    EXPECT_EQ(cell(15, 1), 60.0F);
    EXPECT_EQ(cell(15, 2), 9999.0F);
    EXPECT_EQ(cell(21, 1), 22.0F);
    EXPECT_EQ(cell(21, 2), 19.0F);
    const Lines m = stage_messages();
    EXPECT_TRUE(holding(m, "is lower than level").empty()) << joined(m);
    EXPECT_TRUE(holding(m, "set to missing").empty()) << joined(m);
    EXPECT_EQ(holding(m, " W50 ").size(), 1U);  // level 1 differs from the hour before
}

// The mean height of a sub-hourly hour.
TEST_F(OnsiteStageTest, HeightOfASubHourlyHour)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR OSMN HT01 WS01", "FORMAT 1 FREE", "THRESHOLD 0.5", "OBS/HOUR 2"},
          "95 7 14 1 30 10.0 2.0\n95 7 14 2 0 10.2 2.0\n");
    EXPECT_EQ(next_hour(), 3);
    EXPECT_FLOAT_EQ(cell(15, 1), 10.1F);
}

// A QAOUT header that cannot be read fails the stage, nothing written.
TEST_F(OnsiteStageTest, UnreadableQaoutHeader)
{
    setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "FORMAT 1 FREE", "OSHEIGHTS 10", "THRESHOLD 0.5"}, "95 7 14 1 1.0\n");
    EXPECT_TRUE(platform::ok(s->io.units.close(32)));
    platform::OpenSpec o;
    o.file = (dir / "os.qa").string();
    o.action = platform::Action::write;
    ASSERT_TRUE(platform::ok(s->io.units.open(32, o)));
    skyvan::ospath(*s);
    EXPECT_EQ(s->run.PATHSTAT[ONSITE - 1], -1);
    EXPECT_EQ(s->run.PRCERR, 1);
    EXPECT_EQ(stage_messages(), Lines{os(0, "E51", "OSQACK", " Error reading HEADER records: ONSITE 'QAOUT' file.")});
    EXPECT_TRUE(platform::ok(s->io.units.close(32)));
    EXPECT_TRUE(read_lines(dir / "os.qa").empty());
}

// Lines that do not fit their layout end the observations with a message,
// whatever the layout.
TEST_F(OnsiteStageTest, DateItemsOfADamagedLineDoNotAddUpToZero)
{
    // 2147483647 + 2147483647 + 2 is 2^32: not a blank record, whatever
    // the width of an integer.
    setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "FORMAT 1 FREE", "OSHEIGHTS 10", "THRESHOLD 0.5"},
          "2147483647 2147483647 2 0 3.0\n");
    int st = 0;
    skyvan::osfill(*s, ONSITE, kount, 31, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(skyvan::hour_value(s->onsite.buffer, 23, 1), 3.0F);
}

TEST_F(OnsiteStageTest, MalformedLinesUnderAnyLayout)
{
    const std::string wide(100000, '9');
    for (const std::string fmt : {"(4I2,F5.1)", "FREE", "(4I2/F5.1)", "(4I2,A4)", "(I2)"}) {
        for (const std::string& data : Lines{"letters and more\n", "1\n", wide + "\n", "/\n", "95071401\n"}) {
            fresh();
            setup({"READ 1 OSYR OSMO OSDY OSHR WS01", "FORMAT 1 " + fmt, "OSHEIGHTS 10", "THRESHOLD 0.5"},
                  data + data + data + data + data);
            int st = 0;
            for (int n = 0; n < 10 && st == 0; ++n) skyvan::osfill(*s, ONSITE, kount, 31, st);
            EXPECT_NE(st, 0) << fmt << " " << data.substr(0, 20);
            for (const std::string& m : stage_messages()) {
                const std::string code = m.substr(20, 3);
                EXPECT_TRUE(code == "W52" || code == "E52" || code == "E56" || code == "I59") << m;
            }
        }
    }
}

// A whole stage-1 run: the QAOUT file, the QA messages and the settings
// page; the hours read back by the merge's reader.
class OnsiteRunTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_files::scratch_dir("skyvan"); }
    void TearDown() override { fs::remove_all(dir); }
    SkyvanRun run(const std::string& onsite, const std::string& data, const std::string& job = "")
    {
        write_file(dir / "os.dat", data);
        return run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n" + job +
                                   "ONSITE\n   DATA os.dat\n   QAOUT os.qa\n   LOCATION 12345 38.37N 82.55W 5\n" + onsite);
    }
    // A stage-2 run on the QAOUT file of the test, writing merged.out for
    // 14 July 1995, its report and messages on report2.out and
    // messages2.out.
    SkyvanRun merge()
    {
        return run_skyvan(dir, "JOB\n   REPORT report2.out\n   MESSAGES messages2.out\nONSITE\n   QAOUT os.qa\n"
                               "MERGE\n   OUTPUT merged.out\n   XDATES 95/07/14 TO 95/07/14\n");
    }
    // The QAOUT file of the run opened on unit 32 of its state, after its
    // header records, as the merge reads it.
    void open_qaout(skyvan::State& s)
    {
        platform::OpenSpec o;
        o.file = (dir / "os.qa").string();
        ASSERT_TRUE(platform::ok(s.io.units.open(32, o)));
        std::string line;
        while (platform::ok(s.io.units.read_line(32, line)) && !line.starts_with("***")) {}
    }
    fs::path dir;
};

std::string rec(const std::string& tag, const std::string& image) { return tag + common::fit(image, 132); }

TEST_F(OnsiteRunTest, QaoutFileOfAFixedLayout)
{
    const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n   FORMAT 1 (4I2,2F6.1)\n   OSHEIGHTS 10\n"
                            "   THRESHOLD 0.5\n",
                            "95071408  60.0  21.5\n95071409   3.0  99.0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[ONSITE - 1], 2);
    const Lines qa = read_lines(dir / "os.qa");
    EXPECT_EQ(qa, (Lines{"*    SKYVAN Version  18081", rec("*% ", "ONSITE"), rec("*  ", "   DATA OS.DAT"),
                         rec("*  ", "   QAOUT OS.QA"), rec("*@ ", "   LOCATION 12345 38.37N 82.55W 5"),
                         rec("*$ ", "   READ 1 OSYR OSMO OSDY OSHR WS01 TT01"), rec("*$ ", "   FORMAT 1 (4I2,2F6.1)"),
                         rec("*$ ", "   OSHEIGHTS 10"), rec("*$ ", "   THRESHOLD 0.5"),
                         "*  OS     ON-SITE QUALITY ASSESSMENT ", "*** EOH: END OF ON-SITE QA HEADERS",
                         "95 714 8  60.0  21.5", "95 714 9   3.0  99.0"}));
    EXPECT_TRUE(has_line(r.messages, "  950714 ONSITE     Q58 REALQA  : UB: WS  =     60.00 >       50.00 FOR HR  08, LVL  01"));
    EXPECT_TRUE(holding(r.messages, "much > UB").empty());
    EXPECT_TRUE(has_line(r.messages, "  950714 ONSITE     Q59 OSQACK  : TT   missing for HR:  09; LEVEL :  1"));
    EXPECT_EQ(r.state->qaaudit.OSAUD2(1, 9, 4), 1);  // WS above
    EXPECT_EQ(r.state->qaaudit.OSAUD2(1, 7, 2), 1);  // TT missing

    // The merge's reader takes the hours back.
    skyvan::State& s = *r.state;
    open_qaout(s);
    int kount = 0, st = -1;
    skyvan::osfill2(s, ONSITE, kount, 32, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(skyvan::hour_date(s.onsite.buffer, 55), 8);
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 23, 1), 60.0F);
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 21, 1), 21.5F);
}

// A fixed layout of one READ record (date, WS01, TT01) and XDATES of 14
// July 1995.
const std::string WINDOW_OF_14_JULY = "   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n   FORMAT 1 (4I2,2F6.1)\n   OSHEIGHTS 10\n"
                                      "   THRESHOLD 0.5\n   XDATES 95/07/14 TO 95/07/14\n";

// The XDATES window holds whole days: the observations before its first
// day are passed over, the first one after its last day ends the stage
// with the hour it closes.
TEST_F(OnsiteRunTest, XdatesWindowOfTheQaStage)
{
    const SkyvanRun r = run(WINDOW_OF_14_JULY,
                            "95071323   1.0  19.0\n95071324   2.0  20.0\n95071401   3.0  21.0\n95071402   4.0  22.0\n"
                            "95071501   5.0  23.0\n95071502   6.0  24.0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[ONSITE - 1], 2);
    const Lines qa = read_lines(dir / "os.qa");
    const auto eoh = std::find(qa.begin(), qa.end(), "*** EOH: END OF ON-SITE QA HEADERS");
    ASSERT_NE(eoh, qa.end());
    EXPECT_EQ(Lines(eoh + 1, qa.end()), (Lines{"95 714 1   3.0  21.0", "95 714 2   4.0  22.0"}));
}

// An observation of the window dated after it (the window's hours 2 and 3
// after it would be dropped): the next observation, back in the window,
// shows it out of sequence, E54 naming its record and both dates, and the
// stage fails.
TEST_F(OnsiteRunTest, AnObservationDatedAfterTheWindowFailsTheStage)
{
    const SkyvanRun r = run(WINDOW_OF_14_JULY,
                            "95071324   2.0  20.0\n95071401   3.0  21.0\n95120102   4.0  22.0\n95071403   5.0  23.0\n"
                            "95071501   6.0  24.0\n");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.state->run.PATHSTAT[ONSITE - 1], -1);
    EXPECT_TRUE(has_line(r.messages, "       3 ONSITE     E54 OSNEXT  : ONSITE data is out-of-sequence at record      3 "
                                     "(Yr,Mn,Dy,Hr):  95  12   1   2; the next record:  95   7  14   3"));
}

TEST_F(OnsiteRunTest, FreeLayoutsReadBackToTheSameValues)
{
    const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR OSMN PAMT\n   READ 2 WS01 WD01 TT01\n   FORMAT 1 FREE\n"
                            "   FORMAT 2 FREE\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n   OBS/HOUR 2\n",
                            "95 7 14 1 30 0.25\n2.0 180 21.25\n95 7 14 2 0 0.5\n4.0 190 22.75\n"
                            "95 7 14 2 30 999\n3.0 200 23.5\n");
    EXPECT_EQ(r.status, 0);
    skyvan::State& s = *r.state;
    open_qaout(s);
    int kount = 0, st = -1;
    skyvan::osfill2(s, ONSITE, kount, 32, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(skyvan::hour_date(s.onsite.buffer, 55), 2);
    EXPECT_EQ(skyvan::hour_date(s.onsite.buffer, 56), -9);  // an hour carries no minute
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 6, 0), 0.75F);
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 23, 1), 3.0F);
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 22, 1), 185.0F);
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 21, 1), 22.0F);
    skyvan::osfill2(s, ONSITE, kount, 32, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(skyvan::hour_date(s.onsite.buffer, 55), 3);
    EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 21, 1), 23.5F);
    skyvan::osfill2(s, ONSITE, kount, 32, st);
    EXPECT_EQ(st, 4);
}

// A merge takes the layout from the QAOUT file's header and its hours.
TEST_F(OnsiteRunTest, MergeOfTheQaoutFile)
{
    const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n   FORMAT 1 (4I2,2F6.1)\n   OSHEIGHTS 10\n"
                            "   THRESHOLD 0.5\n",
                            "95071408   2.0  21.5\n95071409   3.0  22.5\n");
    ASSERT_EQ(r.status, 0);
    const SkyvanRun m = run_skyvan(dir, "JOB\n   REPORT report2.out\n   MESSAGES messages2.out\nONSITE\n   QAOUT os.qa\n"
                                        "MERGE\n   OUTPUT merged.out\n   XDATES 95/07/14 TO 95/07/14\n");
    EXPECT_EQ(m.status, 0) << joined(read_lines(dir / "messages2.out"));
    EXPECT_EQ(m.state->onsite.NREAD, 1);
    EXPECT_EQ(m.state->onsite.OSCALM, 0.5F);
    const Lines merged = read_lines(dir / "merged.out");
    EXPECT_FALSE(holding(merged, "      21.500000").empty()) << joined(merged);
    EXPECT_FALSE(holding(merged, "      22.500000").empty());
}

// A QAOUT value that the merged file's field "(6(F14.6,1X))" cannot hold
// (from a wider FORMAT field of stage 1, or a hand-edited QAOUT file) is
// merged as its variable's missing code (WS 99.0, TT 99.0) with W64 naming
// the observation, the READ record and the variable; a value that fills
// F14.6 is merged as it is. Stage 3's reader then takes the day back. A
// date item too wide for "(8(I8,1X))" stops the merge with E64.
TEST_F(OnsiteRunTest, AValueTheMergedFileCannotHoldIsMergedMissing)
{
    struct Case {
        std::string format, data, value_line, w64;
    };
    const std::vector<Case> cases = {
        // Stage 1 writes a value of 8 digits that its FORMAT field holds.
        {"(4I2,2F15.1)", "95071408     12345678.0           21.5\n", "     99.000000      21.500000",
         "ONSITE QAOUT obs. #     1, READ record  1: WS01 = 1.23457E+07 too wide for the merged file; set missing"},
        // Hand-edited free-format values.
        {"FREE", "95 7 14 8 2.0 1E30\n", "      2.000000      99.000000",
         "ONSITE QAOUT obs. #     1, READ record  1: TT01 = 1.00000E+30 too wide for the merged file; set missing"},
        {"FREE", "95 7 14 8 -10000000 21.5\n", "     99.000000      21.500000",
         "ONSITE QAOUT obs. #     1, READ record  1: WS01 = -1.00000E+07 too wide for the merged file; set missing"},
        // The widest values F14.6 holds.
        {"FREE", "95 7 14 8 -999999 9999999\n", "-999999.000000 9999999.000000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Stage 1 on valid data, then the QAOUT line as the case has it.
        const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n   FORMAT 1 " + c.format +
                                    "\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n",
                                c.format == "FREE" ? "95 7 14 8 2.0 21.5\n" : c.data);
        ASSERT_EQ(r.status, 0) << joined(r.messages);
        if (c.format == "FREE") {
            Lines qa = read_lines(dir / "os.qa");
            qa.back() = c.data.substr(0, c.data.size() - 1);
            write_file(dir / "os.qa", joined(qa));
        }
        const SkyvanRun m = merge();
        const Lines msgs = read_lines(dir / "messages2.out");
        EXPECT_EQ(m.status, 0) << joined(msgs);
        const Lines w64 = holding(msgs, " W64 ");
        if (c.w64.empty()) {
            EXPECT_TRUE(w64.empty()) << joined(w64);
        } else {
            EXPECT_EQ(w64, Lines{"       1 ONSITE     W64 OSFILL2 : " + c.w64});
        }
        const Lines merged = read_lines(dir / "merged.out");
        ASSERT_GE(merged.size(), 3U);
        // Hour 8 of Greenwich time is hour 3 of local time (adjustment 5).
        EXPECT_EQ(Lines(merged.end() - 3, merged.end()),
                  (Lines{"      95        7       14      195        0        0        0        0        1        0",
                         "      95        7       14        3", c.value_line}));

        // Stage 3's reader takes the day back.
        skyvan::State& s = *m.state;
        ASSERT_EQ(fetch_first_day(s, dir / "merged.out"), skyvan::STAGE_GO_ON) << joined(read_lines(dir / "messages2.out"));
        const float ws = std::stof(c.value_line.substr(0, 14)), tt = std::stof(c.value_line.substr(15));
        EXPECT_EQ(s.onsite.OSVOBS(3, 1, skyvan::tower_var(23)), ws);  // WS01 of hour 3
        EXPECT_EQ(s.onsite.OSVOBS(3, 1, skyvan::tower_var(21)), tt);  // TT01
        int st = 0;
        skyvan::fetch(s, st);
        EXPECT_EQ(st, skyvan::STAGE_END);
    }

    // An hour too wide for its field, or a value whose missing code is
    // too wide as well: the merge stops, naming it.
    struct Refusal {
        std::string range, line, e64;
    };
    const std::vector<Refusal> refusals = {
        {"", "95 7 14 100000008 2.0 21.5", "OSHR = 100000008 too wide for the merged file"},
        {"   RANGE TT -30 <= 40 99999999\n", "95 7 14 8 2.0 1E30",
         "TT01 = 1.00000E+30 and its missing code too wide for the merged file"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.line);
        const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR WS01 TT01\n   FORMAT 1 FREE\n   OSHEIGHTS 10\n"
                                "   THRESHOLD 0.5\n" + c.range,
                                "95 7 14 8 2.0 21.5\n");
        ASSERT_EQ(r.status, 0) << joined(r.messages);
        Lines qa = read_lines(dir / "os.qa");
        qa.back() = c.line;
        write_file(dir / "os.qa", joined(qa));
        const SkyvanRun m = merge();
        EXPECT_NE(m.status, 0);
        EXPECT_EQ(m.state->run.PATHSTAT[skyvan::MERGE - 1], -1);
        EXPECT_EQ(holding(read_lines(dir / "messages2.out"), " E64 "),
                  (Lines{"       1 ONSITE     E64 OSFILL2 : ONSITE QAOUT obs. #     1, READ record  1: " + c.e64,
                         "         MERGE      E64 MERGE   : ERROR reading ONSITE observation after 000000; HR  00"}));
    }
}

// A syntax check after a real run leaves the QAOUT file as that run wrote
// it, and makes none where there was none.
TEST_F(OnsiteRunTest, SyntaxCheckLeavesTheQaoutFileAsItWas)
{
    const std::string onsite = "   READ 1 OSYR OSMO OSDY OSHR WS01\n   FORMAT 1 (4I2,F6.1)\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n";
    ASSERT_EQ(run(onsite, "95071408  60.0\n").status, 0);
    const std::string qa = test_files::read_bytes(dir / "os.qa");
    ASSERT_EQ(read_lines(dir / "os.qa").back(), "95 714 8  60.0");
    EXPECT_EQ(run(onsite, "95071408  60.0\n", "   CHK_SYNTAX\n").status, 0);
    EXPECT_EQ(test_files::read_bytes(dir / "os.qa"), qa);
    fs::remove(dir / "os.qa");
    EXPECT_EQ(run(onsite, "95071408  60.0\n", "   CHK_SYNTAX\n").status, 0);
    EXPECT_FALSE(fs::exists(dir / "os.qa"));
}

TEST_F(OnsiteRunTest, AValueTooWideForItsFieldFailsTheStage)
{
    const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR MHGT WS01\n   FORMAT 1 (4I2,2F5.1)\n   OSHEIGHTS 10\n"
                            "   THRESHOLD 0.5\n",
                            "950714089999.  3.0\n95071409 50.0  3.0\n");
    EXPECT_EQ(r.state->run.PATHSTAT[ONSITE - 1], -1);
    EXPECT_EQ(r.state->run.PRCERR, 1);
    EXPECT_NE(r.status, 0);
    // The second line names the READ record, the variable and the field.
    EXPECT_EQ(holding(r.messages, " E53 "),
              (Lines{os(2, "E53", "OSWRTE", " ERROR WRITING ONSITE DATA RECORD #    2"),
                     os(2, "E53", "OSWRTE", " Value of MHGT on READ record  1 too wide for its field F5.1")}));
    const Lines qa = read_lines(dir / "os.qa");
    EXPECT_EQ(qa.back(), "*** EOH: END OF ON-SITE QA HEADERS");  // the line is not written

    // A tower value on the second READ record under a repeated descriptor.
    const SkyvanRun t = run("   READ 1 OSYR OSMO OSDY OSHR\n   READ 2 WS01 TT01 RH01\n   FORMAT 1 (4I2)\n"
                            "   FORMAT 2 (F4.1,2F5.1)\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n",
                            "95071408\n 3.0 21.5 50.0\n95071409\n 3.0 21.51000.\n");
    EXPECT_NE(t.status, 0);
    const Lines e53 = holding(t.messages, " E53 ");
    ASSERT_EQ(e53.size(), 2U);
    EXPECT_EQ(e53[1].substr(8), os(0, "E53", "OSWRTE", " Value of RH01 on READ record  2 too wide for its field F5.1").substr(8));
    // The group's first line stays, as a failed write leaves it.
    EXPECT_EQ(read_lines(dir / "os.qa").back(), "95 714 9");
}

// An hourly value that single precision cannot hold (the square of a
// sigma-A of 1.9e19 or more, a sum of two temperatures of 3e38) is made
// missing with a warning naming the variable: the QAOUT file holds the
// missing code, which the merge's reader takes back.
TEST_F(OnsiteRunTest, AnHourlyValueBeyondSinglePrecisionIsMissing)
{
    struct Case {
        std::string read, obs, data, name;
        int var;
        float missing;
    };
    const std::vector<Case> cases = {
        {"SA01 WS01", "", "95 7 14 1 1.9e19 3.0\n", "SA01", 16, 99.0F},
        {"SA01 WS01", "", "95 7 14 1 -2e19 3.0\n", "SA01", 16, 99.0F},
        {"TT01 WS01", "   OBS/HOUR 2\n", "95 7 14 1 30 3e38 3.0\n95 7 14 2 0 3e38 3.0\n", "TT01", 21, 99.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR" + std::string(c.obs.empty() ? "" : " OSMN") + " " + c.read +
                                    "\n   FORMAT 1 FREE\n   OSHEIGHTS 10\n   THRESHOLD 0.5\n" + c.obs,
                                c.data);
        EXPECT_EQ(r.status, 0) << joined(r.messages);
        const Lines w = holding(r.messages, " W55 OSHRAV  :");
        ASSERT_EQ(w.size(), 1U) << joined(r.messages);
        EXPECT_EQ(w[0].substr(19), " W55 OSHRAV  : Hourly value of " + c.name + " at (Yr,Mn,Dy,Hr)   95   7  14   " +
                                       std::to_string(c.obs.empty() ? 1 : 2) + " beyond single precision; set missing.");
        const Lines qa = read_lines(dir / "os.qa");
        for (const std::string& l : qa) EXPECT_EQ(l.find("nf"), std::string::npos) << l;
        skyvan::State& s = *r.state;
        open_qaout(s);
        int kount = 0, st = -1;
        skyvan::osfill2(s, ONSITE, kount, 32, st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, c.var, 1), c.missing);
        EXPECT_EQ(skyvan::hour_value(s.onsite.buffer, 23, 1), 3.0F);
    }
}

// Tower variables are tested where READ declares them, TT of the default
// audit not at all.
TEST_F(OnsiteRunTest, TowerQaWhereDeclared)
{
    const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR WS01 WS03\n   FORMAT 1 FREE\n   OSHEIGHTS 10 20 30\n"
                            "   THRESHOLD 0.5\n",
                            "95 7 14 1 2.0 99\n");
    EXPECT_EQ(r.state->run.PATHSTAT[ONSITE - 1], 2);
    EXPECT_EQ(holding(r.messages, " Q59 ").size(), 1U);
    EXPECT_TRUE(has_line(r.messages, "  950714 ONSITE     Q59 OSQACK  : WS   missing for HR:  01; LEVEL :  3"));
    const skyvan::QaAudit& q = r.state->qaaudit;
    EXPECT_EQ(q.OSAUD2(1, 9, 1), 1);
    EXPECT_EQ(q.OSAUD2(2, 9, 1) + q.OSAUD2(2, 9, 2), 0);
    EXPECT_EQ(q.OSAUD2(3, 9, 2), 1);
    for (int l = 1; l <= 3; ++l) EXPECT_EQ(q.OSAUD2(l, 7, 2), 0);  // TT
}

TEST_F(OnsiteRunTest, SettingsPage)
{
    const SkyvanRun r = run("   READ 1 OSYR OSMO OSDY OSHR OSMN WS01 WS12 HT01 HT02 HT03 HT04 HT05 HT06 HT07 HT08 HT09 HT10\n"
                            "   READ 1 HT11 HT12\n   FORMAT 1 FREE\n   THRESHOLD 0.5\n   OBS/HOUR 4\n",
                            "95 7 14 1 15 2.0 2.0 1 2 3 4 5 6 7 8 9 10 11 12\n");
    const Lines& p = r.report;
    const auto at = std::find(p.begin(), p.end(), " Number of OBS/HOUR: ");
    ASSERT_NE(at, p.end());
    EXPECT_EQ(*(at + 2), "     4");
    EXPECT_TRUE(has_line(p, " Heights for tower data (m), based on HTnn fields in data file: "));
    EXPECT_TRUE(has_line(p, "    1.00    2.00    3.00    4.00    5.00    6.00    7.00    8.00    9.00   10.00"));
    EXPECT_TRUE(has_line(p, "   11.00   12.00"));
}

TEST_F(OnsiteStageTest, SettingsPageWithoutTowerLevels)
{
    platform::OpenSpec o;
    o.file = (dir / "page.out").string();
    o.status = platform::FileStatus::replace;
    ASSERT_TRUE(platform::ok(s->io.units.open(50, o)));
    skyvan::ossmry(*s, 50);  // nothing for a run without ONSITE
    s->run.PATHSTAT[ONSITE - 1] = -1;
    s->onsite.NDT = 2;
    s->onsite.OSLL = {2.0F, 10.0F, 0.0F};
    s->onsite.OSUL = {10.0F, 50.0F, 0.0F};
    skyvan::ossmry(*s, 50);
    EXPECT_TRUE(platform::ok(s->io.units.close(50)));
    const Lines p = read_lines(dir / "page.out");
    EXPECT_EQ(holding(p, "THE FOLLOWING ON-SITE VALUES ARE IN EFFECT").size(), 1U);
    EXPECT_TRUE(has_line(p, "  No tower heights specified. "));
    EXPECT_TRUE(has_line(p, "        2        10.00     50.00"));
}

// The onsite variable numbers by name against the variable table, and
// the tower variables by position with their onsite numbers.
TEST(OnsiteNumbering, NamesAgreeWithTheVariableTable)
{
    struct Named {
        int v;
        std::string_view name;
    };
    const Named scalars[] = {{skyvan::HFLX, "HFLX"}, {skyvan::USTR, "USTR"}, {skyvan::MHGT, "MHGT"}, {skyvan::ZOHT, "ZOHT"},
                             {skyvan::SAMT, "SAMT"}, {skyvan::PAMT, "PAMT"}, {skyvan::INSO, "INSO"}, {skyvan::NRAD, "NRAD"},
                             {skyvan::DT01, "DT01"}, {skyvan::DT02, "DT02"}, {skyvan::DT03, "DT03"}, {skyvan::US01, "US01"},
                             {skyvan::US02, "US02"}, {skyvan::US03, "US03"}, {skyvan::PRCP, "PRCP"}, {skyvan::SLVP, "SLVP"},
                             {skyvan::PRES, "PRES"}, {skyvan::CLHT, "CLHT"}, {skyvan::TSKC, "TSKC"}};
    const Named dates[] = {{skyvan::OSDY, "OSDY"}, {skyvan::OSMO, "OSMO"}, {skyvan::OSYR, "OSYR"}, {skyvan::OSHR, "OSHR"},
                           {skyvan::OSMN, "OSMN"}};
    const Named tower[] = {{skyvan::HT, "HT  "}, {skyvan::SA, "SA  "}, {skyvan::SE, "SE  "}, {skyvan::SV, "SV  "},
                           {skyvan::SW, "SW  "}, {skyvan::SU, "SU  "}, {skyvan::TT, "TT  "}, {skyvan::WD, "WD  "},
                           {skyvan::WS, "WS  "}, {skyvan::VV, "VV  "}, {skyvan::DP, "DP  "}, {skyvan::RH, "RH  "},
                           {skyvan::V1, "V1  "}, {skyvan::V2, "V2  "}, {skyvan::V3, "V3  "}};
    // The variables of one value an hour, in the order the QA visits them.
    std::vector<int> walked;
    for (int v = skyvan::HFLX; v <= skyvan::TSKC; v = skyvan::next_scalar(v)) walked.push_back(v);
    ASSERT_EQ(walked.size(), std::size(scalars));
    for (std::size_t i = 0; i < std::size(scalars); ++i) {
        EXPECT_EQ(walked[i], scalars[i].v) << scalars[i].name;
        EXPECT_EQ(skyvan::vnames(scalars[i].v), scalars[i].name);
        EXPECT_FALSE(skyvan::is_tower(scalars[i].v) || skyvan::is_date(scalars[i].v)) << scalars[i].name;
    }
    for (const Named& d : dates) {
        EXPECT_EQ(skyvan::vnames(d.v), d.name);
        EXPECT_TRUE(skyvan::is_date(d.v)) << d.name;
    }
    for (std::size_t i = 0; i < std::size(tower); ++i) {
        const Named& t = tower[i];
        EXPECT_EQ(t.v, static_cast<int>(i) + 1) << t.name;  // position in the tower
        const int v = skyvan::qa_number(t.v);
        EXPECT_EQ(skyvan::vnames(v), t.name);
        EXPECT_TRUE(skyvan::is_tower(v)) << t.name;
        EXPECT_EQ(skyvan::tower_var(v), t.v) << t.name;
    }
    EXPECT_FALSE(skyvan::is_tower(skyvan::US03) || skyvan::is_tower(skyvan::PRCP));
}

}  // namespace
}  // namespace skyvan_test
