/*
 * Tests the surface pathway's later steps: extraction from an archive, the shift to local time,
 * the QA of the hourly records and its summary in the report. record() builds one hour as the
 * extract file stores it. SfqasmTest feeds such hours to the QA and the shift through files opened
 * on the State's units, while SfextTest runs the extraction on an empty archive, so its checks
 * rest on messages, headers and settings. The data files are closed before they are read back. The
 * last test runs the whole program on both pathways.
 */
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "skyvan/extract/sfpath.hpp"
#include "skyvan/extract/sfqasm.hpp"
#include "skyvan/framework/report.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

using test_files::read_bytes;

// The EOH line ends the headers, and records start on the next line. qa() puts this text before
// its records, and the shift test expects it to survive the rewrite.
const std::string EXTRACT_HEAD = "*  SURFACE OBSERVATION EXTRACTION\n*** EOH: END OF SURFACE EXTRACT HEADERS\n";

// An extract record in the two-line layout: every value its missing code
// (ALC2-ALC6 300) unless given.
std::string record(int yr, int mo, int dy, int hr, const std::map<int, int>& given = {}, char flag = 'N')
{
    // Slot n holds variable 30 + n, so the 22 slots cover variables 30 to 51. The order must stay
    // in step with the variable numbers and with the columns printed below.
    std::array<int, 22> v = {-9, 99999, 99999, 999, 9999, 9999, 300, 300, 300, 300, 300,
                             9999, 9999, 99, 999, 99999, 999, 999, 999, 999, 999, 999};
    // Variable 30 goes to v[0] and 51 to v[21]. The index is unchecked, so callers must keep to
    // that range.
    for (auto [var, value] : given) v[static_cast<std::size_t>(var - 30)] = value;
    char buf[256];
    // The first line is 9 characters of blank and date plus ten 6-character fields, 69 in all, or
    // 70 with its newline; tests cut a record at 70 to keep that line alone. The second line
    // carries the other twelve values and ends in two blanks and the flag.
    std::snprintf(buf, sizeof buf,
                  " %02d%02d%02d%02d %5d %5d %5d %5d %05d %05d %05d %05d %05d %05d\n"
                  "         %05d %05d %05d %05d %05d %5d %5d %5d %5d %5d %5d %5d  %c\n",
                  yr, mo, dy, hr, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                  v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], flag);
    return buf;
}

// Adds to SkyvanTest the files sfqasm works on: the extract it reads, the QAOUT file it extends
// and the runstream copy that takes its summary. The shift tests use the same helpers but open
// their files themselves.
class SfqasmTest : public SkyvanTest {
protected:
    // ASSERT_TRUE needs a void function and leaves only this helper, so after a failed open the
    // test is marked failed but the caller runs on.
    void open(int unit, const std::string& name)
    {
        platform::OpenSpec o;
        o.file = (dir / name).string();
        ASSERT_TRUE(platform::ok(s->io.units.open(unit, o)));
    }
    // sfqasm on the extract text with a QAOUT file of one header record and
    // the runstream copy holding dev70; its status.
    int qa(const std::string& extract, const std::string& dev70 = "")
    {
        // The headers are added here, so callers pass records only.
        write_file(dir / "extract.txt", EXTRACT_HEAD + extract);
        write_file(dir / "qaout.txt", "*  SURFACE\n");
        write_file(dir / "dev70.txt", dev70);
        open(s->units.SF_EXTRACT, "extract.txt");
        open(s->units.SF_QAOUT, "qaout.txt");
        open(s->units.DEV70, "dev70.txt");
        // The summary quotes this name, which SummaryAppendedToTheRunstreamCopy looks for.
        s->job.MSGNAM = "messages.out";
        // The tests expect 0 or 1, so a status that sfqasm never sets shows up as -1.
        int istat = -1;
        sfqasm(*s, istat);
        // Closed here so that callers can read the finished files by name.
        for (int u : {s->units.SF_EXTRACT, s->units.SF_QAOUT, s->units.DEV70})
            EXPECT_TRUE(platform::ok(s->io.units.close(u)));
        return istat;
    }
    // The messages after their key and pathway columns.
    std::vector<std::string> found()
    {
        std::vector<std::string> m;
        // The first 20 columns are an 8-column key, a blank, a 10-column pathway name and a blank.
        // substr throws on a line shorter than that.
        for (const auto& l : messages()) m.push_back(l.substr(20));
        return m;
    }
    // SFAUD is indexed from 0 by sf(), whereas the counters SFAUD1, SFAUD2 and SFAUDT take sf() +
    // 1.
    void audit(int v, bool on = true) { s->qaaudit.SFAUD[QaAudit::sf(v)] = on ? 1 : 0; }
};

// Every record copied unchanged after the QA headers; the audited values
// tested, the two-part ones part by part; calm winds whether audited or
// not; dew point above the dry bulb.
TEST_F(SfqasmTest, HoursCheckedAndCopied)
{
    // TMPD is not switched on here, yet its bound and missing reports appear below, so it is
    // audited by default. Wind is switched off to show that the calm check does not depend on it.
    audit(TSKC);
    audit(WDIR, false);
    audit(WSPD, false);
    // Dew point 160 lies above dry bulb 150, which gives the TDT message; wind 50 from 27 is not
    // calm.
    const std::string r1 = record(96, 1, 2, 1, {{TMPD, 150}, {DPTP, 160}, {WSPD, 50}, {WDIR, 27}});
    // 400 equals the upper bound of TMPD and is reported, so that bound is exclusive. The A flag
    // must come through the copy unchanged.
    const std::string r5 = record(96, 1, 2, 5, {{TMPD, 400}, {WSPD, 0}, {WDIR, 0}}, 'A');
    // TMPD is at its missing code 999, so dew point 160 is not compared with it. TSKC 508 splits
    // into 5 and 8, both accepted.
    const std::string r6 = record(96, 1, 2, 6, {{TMPD, 999}, {DPTP, 160}, {WSPD, 0}, {WDIR, 9}, {TSKC, 508}});
    ASSERT_EQ(qa(r1 + r5 + r6), 0);
    std::vector<std::string> qaout = read_lines(dir / "qaout.txt");
    // One header from qa(), two QA headers and three records of two lines each make nine lines, so
    // the copied records start at index 3.
    ASSERT_EQ(qaout.size(), 9U);
    EXPECT_EQ(qaout[1], "*  SF     SURFACE DATA QUALITY ASSESSMENT");
    EXPECT_EQ(qaout[2], "*** EOH: END OF SURFACE QA HEADERS");
    std::string copied;
    for (std::size_t i = 3; i < qaout.size(); ++i) copied += qaout[i] + "\n";
    EXPECT_EQ(copied, r1 + r5 + r6);
    // TSKC MISSING comes twice for hours 01 and 05, once for each part of the value.
    EXPECT_EQ(found(), (std::vector<std::string>{
                           "Q49 SFQASM  : TSKC MISSING FOR HR 01",
                           "Q49 SFQASM  : TSKC MISSING FOR HR 01",
                           "TDT SFQASM  : DEW POINT > DRY BULB FOR HR 01",
                           "Q49 SFQASM  : TSKC MISSING FOR HR 05",
                           "Q49 SFQASM  : TSKC MISSING FOR HR 05",
                           "Q48 INTEQA  : UB: TMPD=     400 >=      400 FOR HR  05",
                           "CLM SFQASM  : CALM WINDS FOR HR 05",
                           "Q49 SFQASM  : TMPD MISSING FOR HR 06",
                           "WDS SFQASM  : WS .EQ. 0, WD .NE. 0 FOR HR 06",
                           "I49 SFQASM  : END OF FILE AFTER HOURLY OBS #     3"}));
    const QaAudit& q = s->qaaudit;
    const int tskc = static_cast<int>(QaAudit::sf(TSKC)) + 1, tmpd = static_cast<int>(QaAudit::sf(TMPD)) + 1;
    // Column 1 counts accepted values, 2 missing ones and 4 those at or over the upper bound. TSKC
    // is missing in hours 1 and 5, hence 2.
    EXPECT_EQ(q.SFAUD1(tskc, 2), 2);  // missing
    EXPECT_EQ(q.SFAUD1(tskc, 1), 1);  // 5 tenths accepted
    EXPECT_EQ(q.SFAUD2(tskc, 1), 1);  // 8 tenths accepted
    // Each of the three hours falls in a different column for TMPD: 150 accepted, 999 missing, 400
    // over the bound.
    EXPECT_EQ(q.SFAUDT(tmpd, 1), 1);
    EXPECT_EQ(q.SFAUDT(tmpd, 2), 1);
    EXPECT_EQ(q.SFAUDT(tmpd, 4), 1);
    EXPECT_EQ(q.SFAUDT(tskc, 1), 0);  // the two-part counters only
}

// SFNOMS stops only the message: the missing TSKC is still counted, so the summary figures do not
// change with it.
TEST_F(SfqasmTest, NoMissingSilencesTheMissingReports)
{
    audit(TSKC);
    s->qaaudit.SFNOMS[QaAudit::sf(TSKC)] = 1;
    ASSERT_EQ(qa(record(96, 1, 2, 5, {{TMPD, 100}, {WSPD, 30}, {WDIR, 9}})), 0);
    EXPECT_EQ(found(), std::vector<std::string>{"I49 SFQASM  : END OF FILE AFTER HOURLY OBS #     1"});
    EXPECT_EQ(s->qaaudit.SFAUD1(static_cast<int>(QaAudit::sf(TSKC)) + 1, 2), 1);
}

// Precipitation against weather, only with both audited.
TEST_F(SfqasmTest, PrecipitationAndWeather)
{
    struct Case {
        int prcp, pwth;
        // A null message means that no PPT line may appear.
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, 61000, "PPT SFQASM  : WEATHER WITHOUT PRECIP FOR HR 05"},
        {0, 95000, "PPT SFQASM  : WEATHER WITHOUT PRECIP FOR HR 05"},
        {0, 75000, nullptr},
        {0, 9999, nullptr},  // no weather reported
        {25, 9999, "PPT SFQASM  : PRECIP WITHOUT WEATHER FOR HR 05"},
        {25, 61000, nullptr},
        {-9, 61000, nullptr},
        {-9, 9999, nullptr},
    };
    for (const Case& c : cases) {
        // Audit switches do not outlast fresh_state(), so each case sets its own. Dropping it
        // would also mix the messages of one case into the next.
        fresh_state();
        audit(PRCP);
        audit(PWTH);
        for (int v : {TMPD, WDIR, WSPD}) audit(v, false);
        ASSERT_EQ(qa(record(96, 1, 2, 5, {{PRCP, c.prcp}, {PWTH, c.pwth}, {WSPD, 30}, {WDIR, 9}})), 0);
        const auto m = found();
        // Other lines, such as the end-of-file one, are still written, so only the PPT lines are
        // compared.
        const auto ppt = holding(m, "PPT");
        if (c.message == nullptr) {
            EXPECT_TRUE(ppt.empty()) << c.prcp << " " << c.pwth;
        } else {
            EXPECT_EQ(ppt, std::vector<std::string>{c.message}) << c.prcp << " " << c.pwth;
        }
    }
    // Unaudited PWTH: no precipitation check.
    fresh_state();
    // Precipitation 25 with no weather drew a message in the loop above; with PWTH left out of the
    // audit the same hour draws none.
    audit(PRCP);
    ASSERT_EQ(qa(record(96, 1, 2, 5, {{PRCP, 25}, {WSPD, 30}, {WDIR, 9}})), 0);
    EXPECT_TRUE(holding(found(), "PPT").empty());
}

// A bad record stops the QA: a blank flag (an older layout), letters, a
// lone first line.
TEST_F(SfqasmTest, BadRecordsStopTheQa)
{
    // The error text names the last hour read in full, so this record fixes the 03 in the expected
    // messages.
    const std::string good = record(96, 1, 2, 3, {{WSPD, 30}, {WDIR, 9}});
    std::string blank = record(96, 1, 2, 4, {{WSPD, 30}, {WDIR, 9}});
    // The last four characters are two blanks, the flag and the newline; the newline is put back
    // so that only the flag is absent.
    blank.erase(blank.size() - 4);  // the line ends before the flag column
    blank += "\n";
    std::string letters = record(96, 1, 2, 4);
    // Offset 17 lies inside the second value, which spans offsets 16 to 20, so the letter O lands
    // in a numeric field.
    letters.replace(17, 5, "1O132");
    // 70 characters are the first line with its newline, so the file ends where the second line is
    // due.
    const std::string lone = record(96, 1, 2, 4).substr(0, 70);
    struct Case {
        std::string text, message;
    };
    const std::vector<Case> cases = {
        {good + blank,
         "E48 SFQASM  : Invalid/missing ASOS flag ( ) in SURFACE EXTRACT file; If blank, file is likely from old version."},
        {good + letters, "E48 SFQASM  : Error reading hourly obs from SURFACE extract file after hour  03"},
        {good + lone, "E48 SFQASM  : Error reading hourly obs from SURFACE extract file after hour  03"},
    };
    for (const Case& c : cases) {
        fresh_state();
        EXPECT_EQ(qa(c.text), 1);
        // Only the last message is compared, because the good hour before the bad one may report
        // its own findings.
        EXPECT_EQ(found().back(), c.message);
    }
}

// The summary block goes at the end of the runstream copy, after what the
// upper-air QA left there.
TEST_F(SfqasmTest, SummaryAppendedToTheRunstreamCopy)
{
    const std::string dev70 = "$UASCAN$\n scan\n$UASCAN$\n$UAUA$  \n ua summary\n$UAUA$  \n";
    ASSERT_EQ(qa(record(96, 1, 2, 1, {{WSPD, 0}, {WDIR, 0}}), dev70), 0);
    const auto lines = read_lines(dir / "dev70.txt");
    ASSERT_GT(lines.size(), 8U);
    // The text passed in has six lines, so the surface block, fenced by $SFSF$ at both ends, must
    // start at index 6.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), split_lines(dev70));
    EXPECT_EQ(lines[6], "$SFSF$  ");
    EXPECT_EQ(lines[7], "        In addition, for the     1 hourly obs, SKYVAN reports that there are:");
    EXPECT_EQ(lines[9], "              1 CALM WIND CONDITIONS (WS=0, WD=0)");
    EXPECT_EQ(lines.back(), "$SFSF$  ");
    EXPECT_TRUE(has_line(lines, "        the message file  messages.out"));
}

// The shift to local time, by the hour adjustment.
TEST(SurfaceShift, DatesAndHours)
{
    // The adjustment is subtracted: 5 less 8 on 1 March 2001 gives hour 21 of 28 February. Results
    // run from hour 1 to 24, so 5 less 5 becomes hour 24 of the day before, and 24 plus 1 becomes
    // hour 1 of the next day. Two-digit years wrap between 99 and 0.
    struct Case {
        std::array<int, 4> from;
        int iadj;
        std::array<int, 4> to;
    };
    const std::vector<Case> cases = {
        {{1, 3, 1, 5}, 8, {1, 2, 28, 21}},
        {{99, 12, 31, 23}, -2, {0, 1, 1, 1}},
        {{0, 1, 1, 2}, 3, {99, 12, 31, 23}},
        {{96, 1, 1, 3}, 5, {95, 12, 31, 22}},
        {{96, 1, 1, 5}, 5, {95, 12, 31, 24}},
        {{96, 12, 31, 24}, -1, {97, 1, 1, 1}},
        {{96, 3, 1, 2}, 5, {96, 2, 29, 21}},
        {{96, 12, 30, 24}, -1, {96, 12, 31, 1}},  // day 366 of a leap year
        {{96, 6, 30, 0}, 5, {96, 6, 29, 19}},
    };
    for (const Case& c : cases) {
        // The binding names the elements of a copy, so shift_hour can change them in place while
        // c.from keeps its values for the failure text.
        auto [yr, mo, dy, hr] = c.from;
        shift_hour(yr, mo, dy, hr, c.iadj);
        EXPECT_EQ((std::array<int, 4>{yr, mo, dy, hr}), c.to) << c.from[0] << " " << c.from[3] << " by " << c.iadj;
    }
}

// sfqatm: the extract rewritten with shifted times, its headers kept, the
// runstream copy untouched; a scratch copy with a bad record leaves the
// extract as it was.
TEST_F(SfqasmTest, ShiftRewritesTheExtract)
{
    const std::string head = "*  SF     runstream\n" + EXTRACT_HEAD;
    const std::string before = record(1, 3, 1, 5, {{TMPD, 100}}, 'A') + record(1, 3, 1, 6);
    write_file(dir / "extract.txt", head + before);
    write_file(dir / "dev70.txt", "$UAUA$  \n");
    open(s->units.SF_EXTRACT, "extract.txt");
    open(s->units.DEV70, "dev70.txt");
    // Set to a good status first, so that the check after the shift shows sfqatm left it alone.
    s->run.PATHSTAT[SURFACE - 1] = 1;
    sfqatm(*s, 8);
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.SF_EXTRACT)));
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.DEV70)));
    EXPECT_EQ(s->run.PATHSTAT[SURFACE - 1], 1);
    // Hours 5 and 6 less 8 fall on hours 21 and 22 of 28 February; values and flags stay as they
    // were.
    std::string expected = record(1, 2, 28, 21, {{TMPD, 100}}, 'A') + record(1, 2, 28, 22);
    EXPECT_EQ(read_bytes(dir / "extract.txt"), head + expected);
    EXPECT_EQ(read_lines(dir / "dev70.txt"), std::vector<std::string>{"$UAUA$  "});
    EXPECT_EQ(found().back(), "I49 SFQATM  : End of file after data record:                 2");

    // The three bad records are a month of 13, a record cut after its first line, and a letter O
    // in the date field.
    for (const std::string& bad : {record(1, 13, 1, 5), record(1, 3, 1, 5).substr(0, 70), std::string(" 01O30105\n x\n")}) {
        // A good record comes first, so the failure is met at record 2, after one hour has already
        // been read, and the extract must still be untouched.
        write_file(dir / "copy.txt", record(1, 3, 1, 5) + bad);
        open(s->units.SF_EXTRACT, "extract.txt");
        open(40, "copy.txt");
        s->run.PATHSTAT[SURFACE - 1] = 1;
        // Unit 40 stands in for the scratch copy that shift_extract reads, which lets the test
        // supply damaged text directly.
        EXPECT_FALSE(shift_extract(*s, 8, 40));
        EXPECT_TRUE(platform::ok(s->io.units.close(40)));
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.SF_EXTRACT)));
        EXPECT_EQ(s->run.PATHSTAT[SURFACE - 1], -1);
        EXPECT_EQ(read_bytes(dir / "extract.txt"), head + expected);
        EXPECT_EQ(found().back(), "E42 SFQATM  : Error reading data record:                     2");
    }
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

using namespace skyvan;

// In the scratch folder, where the ISHD reader leaves its discard file; the
// archive is empty.
class SfextTest : public InFolderTest {
protected:
    // The extract is created by the open, but the archive must be written first because old_file
    // needs an existing file. The dates set a window of 1 to 31 January 1996.
    void SetUp() override
    {
        InFolderTest::SetUp();
        platform::OpenSpec o;
        o.file = (dir / "extract.txt").string();
        o.status = platform::FileStatus::replace;
        ASSERT_TRUE(platform::ok(s->io.units.open(s->units.SF_EXTRACT, o)));
        write_file(dir / "archive.txt", "");
        o.file = (dir / "archive.txt").string();
        o.status = platform::FileStatus::old_file;
        ASSERT_TRUE(platform::ok(s->io.units.open(s->archives.SF_UNIT, o)));
        auto& p = s->path(SURFACE);
        p.YR1 = 1996, p.MO1 = 1, p.DY1 = 1, p.YR2 = 1996, p.MO2 = 1, p.DY2 = 31;
        s->run.STATUS(SURFACE, DATA) = 2;
    }
    // sfext on the format at the longitude with the adjustment: its status.
    int extract(const std::string& format, const std::string& lon, int iadj)
    {
        // The format is filled out to 8 columns, and the longitude is set to the right of 8, which
        // is why the ISHD warning shows extra blanks before 75.0W.
        s->archives.SF_FORMAT = common::fit(format, 8);
        s->path(SURFACE).LONTXT = common::right(lon, 8);
        s->path(SURFACE).TADJ = iadj;
        int istat = -1;
        sfext(*s, istat);
        return istat;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> m;
        for (const auto& l : messages()) m.push_back(l.substr(20));
        return m;
    }
};

// Non-ISHD data are in local time: an adjustment of more than an hour
// toward the longitude's own zone is refused before any reader runs; ISHD
// data are in GMT and the adjustment is only checked against the zone.
TEST_F(SfextTest, TimeAdjustmentAgainstTheLongitude)
{
    const std::string none = "I49 SFEXT   :     0 SURFACE records extracted";
    const std::string head = "I40 SFEXT   : *** SURFACE OBSERVATION EXTRACTION ***";
    struct Case {
        std::string format, lon;
        int iadj;
        std::vector<std::string> messages;
    };
    // 75 degrees is five zones of 15, so 5 fits 75.0W for ISHD and 2 draws only a warning. For
    // CD144 the same 5 is an error, while 1 is within the allowed hour. The status is 1 in each
    // case, since the archive yields no records.
    const std::vector<Case> cases = {
        {"CD144", "75.0W", 5,
         {head, "E06 SFEXT   : Time adjustment for hrly SURFACE obs > 1hr (= 5); non-ISHD data in local time; up to 1hr allowed.",
          none}},
        {"CD144", "75.0E", -5,
         {head, "E06 SFEXT   : Time adjustment for hrly SURFACE obs > 1hr (=-5); non-ISHD data in local time; up to 1hr allowed.",
          none}},
        {"CD144", "75.0W", 1, {head, none}},
        {"SAMSON", "75.0E", 0, {head}},  // no archive, so no header: setsam stops the extraction
        {"ISHD", "75.0W", 5, {head, none}},
        {"ISHD", "75.0W", 2,
         {head, "W06 SFEXT   : ISHD time adjustment may be incorrect for Longitude    75.0W; ISHD data are reported in GMT.",
          none}},
    };
    for (const Case& c : cases) {
        // Rewinding makes each case write its headers over the last ones, which is why the file
        // holds a single pair at the end.
        EXPECT_TRUE(platform::ok(s->io.units.rewind(s->units.SF_EXTRACT)));
        platform::OpenSpec o;
        o.file = (dir / "messages.out").string();
        o.status = platform::FileStatus::replace;
        // The message file is replaced for each case, as the whole list of SFEXT lines is
        // compared.
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.IMSG)));
        ASSERT_TRUE(platform::ok(s->io.units.open(s->units.IMSG, o)));
        EXPECT_EQ(extract(c.format, c.lon, c.iadj), 1) << c.format << c.lon;
        EXPECT_EQ(holding(texts(), "SFEXT"), c.messages) << c.format << " " << c.lon << " " << c.iadj;
    }
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.SF_EXTRACT)));
    EXPECT_EQ(read_lines(dir / "extract.txt"),
              (std::vector<std::string>{"*  SURFACE OBSERVATION EXTRACTION", "*** EOH: END OF SURFACE EXTRACT HEADERS"}));
}

TEST_F(SfextTest, LayoutsByFormatAndTheAsosCount)
{
    struct Case {
        std::string format;
        int option, reclen, blksiz;
        std::string blktyp;
        int hours;
    };
    // With option 0 the block size is the format's own, such as 8000 for CD144; a positive option
    // is the number of records in a block, so CD144 with 2 gives 2 x 80 = 160 and 3280FB with 3
    // gives 3 x 318 = 954.
    const std::vector<Case> cases = {
        {"VOKSA", 0, 28, 28, "FB", 1},      {"CD144", 0, 80, 8000, "FB", 1},   {"CD144", 2, 80, 160, "FB", 1},
        {"HUSWO", 0, 140, 140, "FB", 1},    {"SAMSON", 0, 140, 140, "FB", 1}, {"3280FB", 0, 318, 6360, "FB", 24},
        {"3280FB", 3, 318, 954, "FB", 24}, {"3280VB", 0, 1230, 12000, "VB", 24},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a flag such as HUSWO set by one format cannot carry over to
        // the next.
        s->surface = Surface{};
        s->archives.SF_BLKF = c.option;
        // The status is ignored: the archive is empty and only the layout settings matter here.
        extract(c.format, "75.0W", 0);
        const Surface& f = s->surface;
        EXPECT_EQ(f.RECLEN, c.reclen) << c.format;
        EXPECT_EQ(f.BLKSIZ, c.blksiz) << c.format;
        EXPECT_EQ(f.BLKTYP, c.blktyp) << c.format;
        EXPECT_EQ(f.HRSREC, c.hours) << c.format;
        EXPECT_EQ(f.HUSWO, c.format == "HUSWO");
    }
    s->asos.NASOSHR = 7;
    extract("ISHD", "75.0W", 5);
    EXPECT_TRUE(s->surface.ISHD);
    EXPECT_EQ(texts().back(), "I48 SFEXT   : # ASOS wind data records based on commission date:      7");
    // 31 January less 1 January is 30, so the window limits are day numbers.
    EXPECT_EQ(s->surface.WINDOW_END - s->surface.WINDOW_START, 30);
}

// sfpath: nothing under CHK_SYNTAX; a failed extraction fails the pathway
// and the run's processing.
TEST_F(SfextTest, SfpathRunsTheSteps)
{
    s->run.PATHSTAT[SURFACE - 1] = 3;
    s->run.STATUS(JOB, CHK_SYNTAX) = 2;
    sfpath(*s);
    // PROCESSED is set even when only the syntax is checked.
    EXPECT_EQ(s->pos.PROCESSED, SURFACE);
    EXPECT_TRUE(messages().empty());
    s->run.STATUS(JOB, CHK_SYNTAX) = 0;
    // CD144 on the empty archive extracts nothing, which counts as a failure, so the QA must not
    // start and no SFQASM line may appear.
    s->archives.SF_FORMAT = "CD144   ";
    sfpath(*s);
    EXPECT_EQ(s->run.PATHSTAT[SURFACE - 1], -1);
    EXPECT_EQ(s->run.PRCERR, 1);
    EXPECT_TRUE(holding(messages(), "SFQASM").empty());
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

// A QA-only run of both pathways: each QA's summary reaches the report
// through the runstream copy, the upper-air one first, and the surface
// QAOUT file holds the extract's hours.
TEST(SurfaceRun, QaOfBothPathwaysReportsBothSummaries)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    write_file(dir / "ua.ext", "*** EOH: END OF UPPERAIR EXTRACT HEADERS\n 96010212    2\n  10000    100    150    100    270     50\n"
                               "   9000   1000     50      0    280     60\n");
    const std::string hour = record(96, 1, 2, 1, {{TMPD, 150}, {DPTP, 100}, {WSPD, 0}, {WDIR, 0}});
    write_file(dir / "sf.ext", EXTRACT_HEAD + hour);
    // Neither pathway has a DATA card, so the run starts from the two extracts written above.
    const SkyvanRun run = run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n"
                                          "UPPERAIR\n   EXTRACT ua.ext\n   QAOUT ua.qa\n   AUDIT UATT\n   LOCATION 72518 42.75N 73.80W 5\n"
                                          "SURFACE\n   EXTRACT sf.ext\n   QAOUT sf.qa\n   LOCATION 14735 42.75N 73.80W 5\n");
    const auto qa = read_lines(dir / "sf.qa");
    ASSERT_GE(qa.size(), 2U);
    // A record takes two lines, so the last two lines of the QAOUT file must be the one hour of
    // the extract.
    EXPECT_EQ(qa[qa.size() - 2] + "\n" + qa.back() + "\n", hour);
    const auto ua = holding(run.report, "soundings, SKYVAN reports");
    const auto sf = holding(run.report, "In addition, for the     1 hourly obs, SKYVAN reports that there are:");
    ASSERT_EQ(ua.size(), 1U);
    ASSERT_EQ(sf.size(), 1U);
    const auto at = [&](const std::string& line) { return std::find(run.report.begin(), run.report.end(), line); };
    // Each summary line was found exactly once, so comparing their positions in the report proves
    // the order.
    EXPECT_LT(at(ua[0]), at(sf[0]));
    // The key column reads 201 for hour 1 of day 2.
    EXPECT_TRUE(has_line(run.messages, "     201 SURFACE    CLM SFQASM  : CALM WINDS FOR HR 01"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
