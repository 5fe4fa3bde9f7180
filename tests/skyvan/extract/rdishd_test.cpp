// The ISHD surface reader: the two public archives read end to end,
// written reports for the cases they lack, and malformed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

// The macro is set when the tests are built. The tests that read the archives first assert that a
// file exists under this folder, so a wrong setting stops them with the folder's name.
const fs::path DATA = ISHD_DATA_DIR;

// Stands for "no width given" in report. It has to be a number that no test passes as a real
// width: MalformedReports passes 999 and -12, and 0 is the true length of an empty add.
constexpr int NO_WIDTH = -99999;

// A full-layout report of station 010230 (elevation elev, data source
// flag src) at date (YYYYMMDD) and time (HHMM), of the given type, with
// the mandatory section mand and the additional data add; columns 1-4
// give the length of add unless a width is given.
std::string report(const std::string& date, const std::string& time, const std::string& type,
                   const std::string& mand, const std::string& add, int elev = 77, char src = '4', int width = NO_WIDTH)
{
    // The full control section is 60 characters: 4 width, 11 station, 8 date, 4 time, 1 source
    // flag, 13 position, 5 type, 5 elevation and 9 fixed ones. With the closing null it fits,
    // provided type has exactly five characters.
    char head[64];
    // Every field has a fixed width, since the tests patch columns by offset. A width of -12
    // prints as "-012" and an elevation of 9999 as "+9999", so these odd values do not move the
    // columns after them.
    std::snprintf(head, sizeof head, "%04d01023099999%s%s%c+69056+018540%s%+05d99999V020",
                  width == NO_WIDTH ? static_cast<int>(add.size()) : width, date.c_str(), time.c_str(), src, type.c_str(),
                  elev);
    // The mandatory section starts at column 61 and the additional data at column 106, because
    // mandatory gives 45 characters.
    return std::string(head) + mand + add;
}

// The mandatory section: direction (degrees), its quality code and the
// observation type, speed (m/s x 10), ceiling (m), visibility (m),
// temperature and dew point (C x 10), sea-level pressure (hPa x 10).
std::string mandatory(int dir, const std::string& qc_type, int spd, int ceil, int vis, int temp, int dew, int slp)
{
    char m[64];
    // FULL comes out as 2701N, 00511, 0120019N, 009000199, +00101, -00201, 101301 without the
    // commas. The 1s behind the numbers are quality codes. A missing value is passed as all 9s of
    // its field width: 99999 for ceiling and pressure, 999999 for visibility, 9999 for speed and
    // temperature.
    std::snprintf(m, sizeof m, "%03d%s%04d1%05d19N%06d199%+05d1%+05d1%05d1", dir, qc_type.c_str(), spd, ceil, vis,
                  temp, dew, slp);
    return m;
}

// A complete mandatory section: 270 degrees at 5.1 m/s, ceiling 1200 m,
// visibility 9000 m, 1.0 C, dew point -2.0 C, 1013.0 hPa.
const std::string FULL = mandatory(270, "1N", 51, 1200, 9000, 10, -20, 10130);

// Runs rdishd on an archive and loads what it wrote into the members below. A test sets up the
// station, calls read or read_lines_as_archive, then compares; for a second archive in the same
// test it calls fresh first.
class RdishdTest : public InFolderTest {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, because station works on the run state. A test
        // that needs another station calls station again, which replaces this one.
        InFolderTest::SetUp();
        station("010230");
    }
    // The SURFACE station, window 2021/1/1 to 2021/12/31, adjustment 0.
    void station(const std::string& id)
    {
        surface_station(id, "ISHD");
        // The window is given as year and day of year; 365 is December 31, as 2021 is not a leap
        // year.
        surface_window(2021, 1, 2021, 365);
    }
    // A new run state, as SetUp leaves it.
    void fresh()
    {
        fresh_state();
        station("010230");
        // read appends to hours but assigns the other vectors, so only hours needs clearing. The
        // counters kount and istat keep their last values here; rdishd is expected to set them
        // itself, as the loop in MalformedReports shows by finding kount 1 each time.
        hours.clear();
    }
    // Reads the archive at path into extract.dat.
    void read(const fs::path& path)
    {
        // A failed open ends read but not the test that called it, so the test goes on with
        // whatever the members held before.
        ASSERT_NO_FATAL_FAILURE(open_extraction(path, platform::Action::read));
        rdishd(*s, kount, istat);
        // Both closes are expected to succeed after any outcome, including a reader stopped by a
        // bad record and a discard file that could not be opened.
        EXPECT_TRUE(platform::ok(s->io.units.close(s->archives.SF_UNIT)));
        EXPECT_TRUE(platform::ok(s->io.units.close(98)));
        // The kept hours go to the end of the list in file order, which lets the tests address
        // them by index.
        for (const auto& h : extracted_hours()) hours.push_back(h);
        extract = read_lines(dir / "extract.dat");
        discard = read_lines(dir / "Discarded_ISHD_Records.dat");
        screen = read_lines(dir / "screen.out");
        msgs = messages();
    }
    // Reads the lines as an archive.
    void read_lines_as_archive(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        write_file(dir / "archive.txt", text);
        read(dir / "archive.txt");
    }
    // The kept hour of day and hour.
    const SurfaceRecord* hour(int mo, int dy, int hr) const
    {
        // The year is not compared, since the window covers one year. The pointer refers into
        // hours, so it is valid only until the next read or fresh changes the vector.
        for (const auto& h : hours) {
            if (h.mo == mo && h.dy == dy && h.hr == hr) return &h;
        }
        // Callers assert the result is not null before they use it; otherwise a dropped hour would
        // crash the test instead of failing it.
        return nullptr;
    }
    // The reader's message lines with code code.
    std::vector<std::string> coded(const std::string& code) const { return holding(msgs, " " + code + " RDISHD  :"); }

    int kount = 0, istat = 0;
    std::vector<SurfaceRecord> hours;
    std::vector<std::string> extract, discard, screen, msgs;
};

// The closing lines of a reading, after the end line.
void summary(const std::vector<std::string>& msgs, const std::string& end, int read, int kept, int discarded,
             int calm, int variable)
{
    // The blanks at the front are the date column, which the closing lines leave empty. Messages
    // about a single report carry its date there, as in "20210105 SURFACE".
    const std::string k = "         SURFACE    ";
    auto n = [](int v) {
        char b[8];
        // Six columns, right aligned, so 195 becomes three blanks and 195. Seven digits are the
        // most the buffer can hold.
        std::snprintf(b, sizeof b, "%6d", v);
        return std::string(b);
    };
    // The code in end picks the wording of the first line: I48 for a file read to its end,
    // otherwise the end of the extract window. The last three lines are W48 in both cases.
    const std::vector<std::string> l = {
        k + end + " RDISHD  :" +
            (end == "I48" ? " End of file after record:                 " : " End of extract window after record:       ") +
            n(read),
        k + end + " RDISHD  : The # of extracted records is:            " + n(kept),
        k + "W48 RDISHD  : The # of discarded records is:            " + n(discarded) +
            ".  See 'Discarded_ISHD_Records.dat' file.",
        k + "W48 RDISHD  : The # of records flagged as calm is:      " + n(calm),
        k + "W48 RDISHD  : The # of records flagged as variable is:  " + n(variable)};
    // Without this check the unsigned subtraction below would wrap around on a short list and
    // index far outside it.
    ASSERT_GE(msgs.size(), 5u);
    // Comparing from the back also proves that the reader writes nothing after these five lines.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(msgs[msgs.size() - 5 + static_cast<std::size_t>(i)], l[i]);
}

TEST_F(RdishdTest, Station010230ReadEndToEnd)
{
    ASSERT_TRUE(fs::exists(DATA / "010230-99999-2021")) << "the ISHD archives are not at " << DATA;
    read(DATA / "010230-99999-2021");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(kount, 195);
    ASSERT_EQ(hours.size(), 195u);
    // Of 500 reports 195 are kept and 110 discarded. The other 195 are in neither count: reports
    // that are dropped outright leave no discard entry.
    summary(msgs, "I48", 500, 195, 110, 47, 71);
    // WBAN 99999 and call 99999 are never taken: no lookup, every hour N.
    EXPECT_FALSE(s->asos.SEARCHED);
    EXPECT_FALSE(s->asos.WBAN_TAKEN);
    EXPECT_FALSE(s->asos.CALL_TAKEN);
    for (const auto& h : hours) EXPECT_EQ(h.flag, 'N');
    // An hour takes two lines. The first starts with year, month, day and hour as 21010101, then
    // precipitation (-9 is missing), sea level pressure 1013.5 hPa, station pressure 1003.9 hPa
    // and the ceiling.
    EXPECT_EQ(extract[0], " 21010101    -9 10135 10039   999 09999 09999 00300 00300 00300 00300");
    EXPECT_EQ(extract[1],
              "         00300 09999 00000 00099 00999 99999     6   999   -44    69    11    54  N");
    // Each :50 routine report is replaced by the FM-12 of the next hour.
    ASSERT_GE(discard.size(), 3u);
    EXPECT_EQ(discard[0], " Discarded ISHD Records for Surface Station: 010230  ");
    EXPECT_EQ(discard[1], "");
    EXPECT_EQ(discard[2], " Discarded records for 00:50 follow:  ");
    const auto heads = holding(discard, " Discarded records for ");
    EXPECT_EQ(heads.size(), 110u);
    // The text " Discarded records for " is 23 characters long, so the hour is at offset 23, the
    // colon at 25 and the minute at 26.
    for (const auto& l : heads) EXPECT_EQ(l.substr(26, 2), "50") << l;
    // Width 129 declared, 127 held: the hour is kept.
    const SurfaceRecord* h = hour(1, 6, 14);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value(TMPD), 16);
    EXPECT_EQ(h->value(DPTP), -16);
    EXPECT_EQ(h->value(SLVP), 10217);
    EXPECT_TRUE(has_line(screen, "+  Stage 1: Extracting surface data for month-day-year 01-01-2021"));
}

TEST_F(RdishdTest, Station720538ReadEndToEnd)
{
    ASSERT_TRUE(fs::exists(DATA / "010230-99999-2021")) << "the ISHD archives are not at " << DATA;
    // Here the LOCATION id is the archive's own WBAN number, which is why no W47 identity note is
    // expected further down.
    station("00164");
    read(DATA / "720538-00164-2021");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(kount, 166);
    ASSERT_EQ(hours.size(), 166u);
    summary(msgs, "I48", 500, 166, 166, 128, 0);
    // The number is stored as an integer and the text form separately, so the leading zeros
    // survive only in CWBAN.
    EXPECT_EQ(s->asos.ASOS_WBAN, 164);
    EXPECT_EQ(s->asos.CWBAN, "00164");
    EXPECT_TRUE(has_line(msgs, "         SURFACE    I81 FNDCOMDT: ASOS commission date NOT found for WBAN =    164; "
                               "of Call_ID ="));
    EXPECT_TRUE(coded("W47").empty());
    EXPECT_EQ(s->asos.CALL4, "KLMO");  // from report 22, after the lookup
    const auto w49 = coded("W49");
    // There are 318 notes but only 159 automated hours in the extract. AutomatedHours shows one
    // note a report, so reports that were later replaced are noted as well.
    EXPECT_EQ(w49.size(), 318u);
    // The first note is for hour 8, which fits the count below: 166 kept hours less 159 automated
    // ones leaves 7 without the flag.
    EXPECT_EQ(w49[0], "20210101 SURFACE    W49 RDISHD  : Data flag = ASOS but CommissionDate not found; ASOS data "
                      "flag used for hour:  8");
    int automated = 0;
    for (const auto& h : hours) {
        // The comparison adds 1 or 0, so the sum is the number of hours flagged automated.
        automated += h.flag == 'A';
        EXPECT_EQ(h.value(PRCP), 0);
    }
    EXPECT_EQ(automated, 159);
    ASSERT_GE(discard.size(), 3u);
    EXPECT_EQ(discard[2], " Discarded records for 00:35 follow:  ");
    const SurfaceRecord* h = hour(1, 1, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value(CLHT), 33);
    EXPECT_EQ(h->value(TSKC), 9999);
    EXPECT_EQ(h->value(ASKY), 10);
    EXPECT_EQ(h->value(HZVS), 160);
    EXPECT_EQ(h->value(WDIR), 0);
    EXPECT_EQ(h->value(PRES), 8470);
    EXPECT_EQ(h->value(SLVP), 10150);
    h = hour(1, 4, 12);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value(TSKC), 99);
    EXPECT_EQ(h->value(ASKY), 99);
    EXPECT_NE(std::find(extract.begin(), extract.end(), " 21010412     0 10150  8464   300 00099 09999 00300 00300 00300 00300"),
              extract.end());
}

TEST_F(RdishdTest, LocationElevationKeepsTheSeaLevelPressureMissing)
{
    ASSERT_TRUE(fs::exists(DATA / "010230-99999-2021")) << "the ISHD archives are not at " << DATA;
    station("00164");
    surface_elevation(1541.0F);
    read(DATA / "720538-00164-2021");
    const SurfaceRecord* h = hour(1, 1, 1);
    ASSERT_NE(h, nullptr);
    // The same hour gave 10150 at sea level in the test before, without a LOCATION elevation. With
    // one, the station pressure is unchanged but the sea level value is not derived.
    EXPECT_EQ(h->value(PRES), 8470);
    EXPECT_EQ(h->value(SLVP), 99999);
    EXPECT_TRUE(coded("W46").empty());  // 1541 is the archive's elevation
}

// The values written for a report of the written cases.
struct Case {
    // Shown by SCOPED_TRACE, so a failure names the case.
    const char* what;
    std::string mand, add;
    int elev;
    // The variable to look up and its value in the units of the extract, not those of the archive.
    // One case checks one variable, so some reports appear twice.
    int var, expected;
};

TEST_F(RdishdTest, ValuesOfOneReport)
{
    // Ceiling, visibility and pressure are missing here. The pressure cases need that, as a
    // reported sea level pressure would hide the value that is to be derived.
    const std::string none = mandatory(270, "1N", 51, 99999, 999999, 10, -20, 99999);
    // GF1 holds total and opaque cover in eighths: 8 and 6 become 10 and 8 tenths, stored as 10 x
    // 100 + 8 = 1008. A GA layer of 5 eighths gives 6 tenths. A ceiling of 3353 m is cut to 33,
    // not rounded to 34. Rain of 2.5 mm is stored as 250, and a type is given only when there is
    // precipitation. At 77 m, station and sea level pressure differ by 9.0 hPa: 9800 gives 9890,
    // and 10250 gives 10160. At 300 m the standard atmosphere gives 977.73 hPa, stored as 9777.
    const std::vector<Case> cases = {
        {"ceiling unlimited", mandatory(270, "1N", 51, 22000, 16093, 10, -20, 10130), "", 77, CLHT, 300},
        {"ceiling in tenths of km", mandatory(270, "1N", 51, 3353, 16093, 10, -20, 10130), "", 77, CLHT, 33},
        {"visibility in whole km", mandatory(270, "1N", 51, 22000, 16093, 10, -20, 10130), "", 77, HZVS, 160},
        {"visibility missing", none, "", 77, HZVS, 99999},
        {"GF1 8 and 6 oktas", FULL, "ADDGF108061", 77, TSKC, 1008},
        {"GF1 present: no ASKY", FULL, "ADDGF108061GD14991+0335399", 77, ASKY, 99},
        {"GF1 0 and missing", FULL, "ADDGF10099", 77, TSKC, 99},
        {"GF1 0 and missing: no ASKY", FULL, "ADDGF10099GD14991+0335399", 77, ASKY, 99},
        {"GD overcast", FULL, "ADDGD14991+0335399", 77, ASKY, 10},
        {"highest GD counts", FULL, "ADDGD12991+0335399GD21991+0335399", 77, ASKY, 2},
        {"GD obscured", FULL, "ADDGD15991+0335399", 77, ASKY, 10},
        {"largest GA layer", FULL, "ADDGA1021+057911999GA2051+057911999", 77, ASKY, 6},
        {"no sky cover", FULL, "ADDGA199", 77, ASKY, 99},
        {"no AA1", FULL, "ADDMW161", 77, PRCP, 0},
        {"no AA1: no type", FULL, "ADDMW161", 77, PWTH, 0},
        {"AA1 2.5 mm", FULL, "ADDAA101002519MW161MW271", 77, PRCP, 250},
        {"rain with snow", FULL, "ADDAA101002519MW161MW271", 77, PWTH, 3},
        {"rain", FULL, "ADDAA101002519MW161", 77, PWTH, 1},
        {"AA1 missing", FULL, "ADDAA101999999MW161", 77, PRCP, -9},
        {"AA1 missing: no type", FULL, "ADDAA101999999MW161", 77, PWTH, 0},
        {"six-hour AA1 only", FULL, "ADDAA106002519", 77, PRCP, 0},
        {"remarks cut", FULL, "ADDREMGF108061", 77, TSKC, 9999},
        {"relative humidity", FULL, "", 77, RHUM, 80},
        {"calm", mandatory(999, "9C", 0, 99999, 999999, 10, -20, 10130), "", 77, WDIR, 0},
        {"calm by codes 5 and 9", mandatory(999, "59", 0, 99999, 999999, 10, -20, 10130), "", 77, WDIR, 0},
        {"variable", mandatory(999, "9V", 20, 99999, 999999, 10, -20, 10130), "", 77, WDIR, 999},
        {"speed missing", mandatory(999, "9N", 9999, 99999, 999999, 10, -20, 10130), "", 77, WSPD, 999},
        {"direction in tens", FULL, "", 77, WDIR, 27},
        {"temperature missing", mandatory(270, "1N", 51, 99999, 999999, 9999, -20, 10130), "", 77, TMPD, 999},
        {"no humidity without temperature", mandatory(270, "1N", 51, 99999, 999999, 9999, -20, 10130), "", 77,
         RHUM, 999},
        {"altimeter at 0 m", none, "ADDMA1101321999999", 0, PRES, 10130},
        {"altimeter at 0 m: sea level", none, "ADDMA1101321999999", 0, SLVP, 10130},
        {"station pressure kept", none, "ADDMA1999999098001", 77, PRES, 9800},
        {"sea level from station", none, "ADDMA1999999098001", 77, SLVP, 9890},
        {"station from sea level", mandatory(270, "1N", 51, 99999, 999999, 10, -20, 10250), "", 77, PRES, 10160},
        {"standard atmosphere", none, "", 300, PRES, 9777},
        {"standard atmosphere: no sea level", none, "", 300, SLVP, 99999},
        {"missing archive elevation", none, "", 9999, PRES, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new state the hour of the last case would still be in hours, and the size
        // check below would fail.
        fresh();
        read_lines_as_archive({report("20210105", "1200", "FM-15", c.mand, c.add, c.elev)});
        // As an assertion this ends the whole test, so the cases after a failing one are not
        // tried.
        ASSERT_EQ(hours.size(), 1u);
        EXPECT_EQ(hours[0].value(c.var), c.expected);
    }
}

// The result is 0 for none, 1 for rain, 2 for frozen and 3 for both. The two codes are combined:
// 61 with 71 is 3. Code 20 is 3 on its own, and 80 turns the rain of 61 into 3. Codes 19 and 49
// lie just outside the ranges that count, and 87 adds nothing frozen to 25.
TEST_F(RdishdTest, PrecipitationType)
{
    struct {
        int mw1, mw2, type;
    } const cases[] = {{0, 0, 0},   {61, 0, 1},  {0, 71, 2},  {61, 71, 3}, {61, 63, 1}, {71, 73, 2},
                       {21, 22, 3}, {20, 0, 3},  {61, 80, 3}, {19, 49, 0}, {25, 87, 1}, {85, 0, 2}};
    for (const auto& c : cases) EXPECT_EQ(ishwx(c.mw1, c.mw2), c.type) << c.mw1 << " " << c.mw2;
}

// A complete report of 2021-01-05 at time of the given type, temperature
// temp.
std::string at(const std::string& time, const std::string& type, int temp = 10)
{
    // The temperature is the only value that differs between such reports, so the tests use it to
    // tell which report of an hour was kept.
    return report("20210105", time, type, mandatory(270, "1N", 51, 1200, 9000, temp, -20, 10130), "ADDGF108061");
}

// Minutes 30 to 59 count for the next hour and minute 0 for its own, so 12:35, 12:51 and 12:55 all
// compete for hour 13. Each block below is a separate archive.
TEST_F(RdishdTest, OneReportAnHour)
{
    // Both at hour 13: the special report after the routine one is dropped.
    read_lines_as_archive({at("1251", "FM-15", 11), at("1256", "FM-16", 12)});
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].hr, 13);
    EXPECT_EQ(hours[0].value(TMPD), 11);
    // A special report that loses to a routine one is dropped without an entry, which is why the
    // summary has 2 read, 1 kept and 0 discarded.
    EXPECT_TRUE(holding(discard, "Discarded records").empty());
    summary(msgs, "I48", 2, 1, 0, 0, 0);

    // 12:00 and 12:51: hours 12 and 13.
    fresh();
    read_lines_as_archive({at("1200", "FM-15", 11), at("1251", "FM-15", 12)});
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].hr, 12);
    EXPECT_EQ(hours[1].hr, 13);

    // A second complete routine report replaces the first, which goes to
    // the discard file under its own hour and minute, each line cut to 80
    // characters.
    fresh();
    read_lines_as_archive({at("1235", "FM-15", 11), at("1255", "FM-15", 12), at("1400", "FM-15", 13)});
    ASSERT_EQ(hours.size(), 2u);
    // The replaced report is taken out of the count again: three are read, two are kept and one is
    // discarded.
    EXPECT_EQ(kount, 2);
    EXPECT_EQ(hours[0].hr, 13);
    EXPECT_EQ(hours[0].value(TMPD), 12);
    EXPECT_EQ(hours[1].hr, 14);
    // Two heading lines, then for the one replaced report a line with its time and its two extract
    // lines.
    ASSERT_EQ(discard.size(), 5u);
    EXPECT_EQ(discard[2], " Discarded records for 12:35 follow:  ");
    EXPECT_EQ(discard[3], " 21010513     0 10130 10040    12 01008 09999 00300 00300 00300 00300");
    // These are exactly 80 characters. The whole line goes on with two blanks and the flag, so the
    // cut removes the flag. The humidity is 79 at 1.1 C, against 80 at 1.0 C in ValuesOfOneReport.
    EXPECT_EQ(discard[4], "         00300 09999 00000 00099 00999    90    11   999   -20    79    27    51");
    summary(msgs, "I48", 3, 2, 1, 0, 0);

    // One lacking the temperature is skipped.
    fresh();
    read_lines_as_archive({at("1235", "FM-15", 11), at("1255", "FM-15", 9999)});
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].value(TMPD), 11);
    ASSERT_EQ(discard.size(), 3u);
    // Reading by words makes the check independent of the spacing. A number that is absent leaves
    // its variable at 0, and the comparison below then fails.
    std::istringstream skipped(discard[2]);
    std::string w1, w2, w3, w4;
    int yr = 0, mo = 0, dy = 0, hr = 0, moved = 0;
    skipped >> w1 >> w2 >> w3 >> w4 >> yr >> mo >> dy >> hr >> moved;
    EXPECT_EQ(w1 + " " + w2 + " " + w3 + " " + w4, "Skipping NONSPEC record for");
    EXPECT_EQ(std::vector<int>({yr, mo, dy, hr, moved}), std::vector<int>({2021, 1, 5, 13, 1}));

    // A special report after a special one replaces it; other types and
    // minutes 1 to 29 are dropped.
    fresh();
    // All but the last would fall on hour 13. The type "SOD  " is padded to five characters to
    // keep the elevation and what follows in their columns.
    read_lines_as_archive({at("1235", "FM-16", 11), at("1245", "SAOSP", 12), at("1300", "SOD  ", 13),
                           at("1320", "FM-15", 14)});
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].value(TMPD), 12);
}

TEST_F(RdishdTest, WindowAndMidnight)
{
    auto on = [](const std::string& date, const std::string& time, int temp) {
        return report(date, time, "FM-15", mandatory(270, "1N", 51, 1200, 9000, temp, -20, 10130), "");
    };
    // In order: before the window; hour 24 of 2020-12-31, also before it; hour 1 of January 1;
    // hour 24 of December 31; midnight, the same hour 24 again; the first report past the window;
    // and one that is not reached.
    read_lines_as_archive({on("20201231", "2300", 1), on("20210101", "0000", 2), on("20210101", "0030", 3),
                           on("20211231", "2345", 4), on("20220101", "0000", 5), on("20220101", "0100", 6),
                           on("20220101", "0200", 7)});
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(std::vector<int>({hours[0].yr, hours[0].mo, hours[0].dy, hours[0].hr, hours[0].value(TMPD)}),
              std::vector<int>({21, 1, 1, 1, 3}));
    // Midnight is hour 24 of the day before, and replaces 23:45.
    EXPECT_EQ(std::vector<int>({hours[1].yr, hours[1].mo, hours[1].dy, hours[1].hr, hours[1].value(TMPD)}),
              std::vector<int>({21, 12, 31, 24, 5}));
    EXPECT_EQ(discard[2], " Discarded records for 23:45 follow:  ");
    // The report at 01:00 on January 1, 2022 is the sixth. It is counted as read and ends the
    // reading, so the seventh is not counted.
    summary(msgs, "I49", 6, 2, 1, 0, 0);
    EXPECT_TRUE(has_line(screen, "+  Stage 1: Extracting surface data for month-day-year 01-01-2021"));
}

TEST_F(RdishdTest, AutomatedHours)
{
    auto flagged = [](const std::string& time, char src) {
        return report("20210105", time, "FM-15", FULL, "", 77, src);
    };
    // The source flag decides: 7 and 6 mark an automated station, 4 does not.
    read_lines_as_archive({flagged("0100", '7'), flagged("0200", '4'), flagged("0300", '6')});
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(std::string({hours[0].flag, hours[1].flag, hours[2].flag}), "ANA");
    EXPECT_EQ(coded("W49").size(), 2u);
    EXPECT_EQ(s->asos.NASOSHR, 0);

    fresh();
    // This has to follow fresh, which makes a new run state. With it set, source flag 4 gives an
    // automated hour too.
    s->archives.ISHD_ASOS = true;
    read_lines_as_archive({flagged("0200", '4')});
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].flag, 'A');
}

TEST_F(RdishdTest, StationElevationNotes)
{
    surface_elevation(100.0F);
    // Two reports with the same difference give one note, so the elevation is checked once a run
    // and not once a report.
    read_lines_as_archive({at("0100", "FM-15"), at("0200", "FM-15")});
    EXPECT_EQ(coded("W46"), std::vector<std::string>({"20210105 SURFACE    W46 RDISHD  : SURFACE elev on LOCATION "
                                                      "keyword (  100.00) differs from elev in ISHD file (   77.00)."}));
    // The LOCATION elevation is not used for pressures.
    EXPECT_EQ(hours[0].value(SLVP), 10130);

    fresh();
    surface_elevation(80.0F);
    // An elevation of +9999 is the missing code. Again two such reports give a single pair of
    // notes.
    const std::string missing = report("20210105", "0100", "FM-15", FULL, "", 9999);
    read_lines_as_archive({missing, missing});
    EXPECT_EQ(coded("W46"),
              std::vector<std::string>({"20210105 SURFACE    W46 RDISHD  : SURFACE station elev in ISHD file is "
                                        "missing for WBAN #  99999",
                                        "20210105 SURFACE    W46 RDISHD  :  However, user specified elev on LOCATION "
                                        "keyword =    80.00m"}));

    // After fresh no LOCATION elevation is set, which leads to the second wording of the note.
    fresh();
    read_lines_as_archive({missing});
    EXPECT_EQ(coded("W46").back(), "20210105 SURFACE    W46 RDISHD  :  SURFACE elev also missing from LOCATION "
                                   "keyword; recommend specifying elev.");
}

TEST_F(RdishdTest, StationIdentity)
{
    std::string other = at("0100", "FM-15");
    // Columns 11 to 15 hold the WBAN number, behind the four of the width and the six of 010230.
    other.replace(10, 5, "00164");
    std::string third = at("0200", "FM-15");
    third.replace(10, 5, "00165");
    read_lines_as_archive({other, third});
    EXPECT_EQ(coded("W47"), std::vector<std::string>(
                                {"20210105 SURFACE    W47 RDISHD  : UserID (010230) matches WMO, not WBAN (00164). Use "
                                 "WBAN to allow Stage 3 anem hgt check.",
                                 "20210105 SURFACE    W47 RDISHD  : Site ID mismatch within SURFACE data file:   164 "
                                 "/   165"}));
    // A real WBAN number starts the commission date lookup; with 99999, as in the first archive
    // test, it is not made.
    EXPECT_TRUE(s->asos.SEARCHED);

    fresh();
    // This must come after fresh, which sets the station back to 010230.
    station("KXYZ");
    read_lines_as_archive({other});
    EXPECT_EQ(coded("W47"), std::vector<std::string>({"20210105 SURFACE    W47 RDISHD  : Site ID mismatch between data "
                                                      "file and LOCATION keyword. LOCATION = KXYZ; SURFACE file =   164"}));
}

TEST_F(RdishdTest, MalformedReports)
{
    // A width beyond the line reads what the line holds; a negative one
    // reads no groups; a group cut at the end decodes what it holds.
    read_lines_as_archive({report("20210105", "0100", "FM-15", FULL, "ADDGF108061", 77, '4', 999),
                           report("20210105", "0200", "FM-15", FULL, "ADDGF108061", 77, '4', -12),
                           report("20210105", "0300", "FM-15", FULL, "ADDGF108061MA11013")});
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(hours[0].value(TSKC), 1008);
    EXPECT_EQ(hours[1].value(TSKC), 9999);
    EXPECT_EQ(hours[2].value(TSKC), 1008);

    // An unreadable width, a line too short for its sections and a field
    // that does not read stop the reader with E42; what was written stays.
    const std::string good = at("0100", "FM-15");
    std::string letters = at("0200", "FM-15");
    letters.replace(0, 4, "ABCD");
    std::string bad_temp = at("0200", "FM-15");
    // The temperature starts at offset 87: 60 characters of control section and 27 of the
    // mandatory section before it.
    bad_temp.replace(87, 5, "+00X1");
    // Forty characters end inside the control section, one short of the end of the longitude.
    for (const std::string& bad : {letters, good.substr(0, 40), bad_temp}) {
        fresh();
        // The third report is a valid one. With kount at 1 it is clear that the reader stopped at
        // the second and did not skip it.
        read_lines_as_archive({good, bad, at("0300", "FM-15")});
        EXPECT_EQ(istat, 1);
        EXPECT_EQ(kount, 1);
        EXPECT_EQ(hours.size(), 1u);
        // The error is the last message, so a stopped reading has no summary lines.
        EXPECT_EQ(msgs.back(), "         SURFACE    E42 RDISHD  : Error reading record number:                   2");
    }
}

TEST_F(RdishdTest, ShortLayout)
{
    // Control section of 33 columns: no elevation in the archive; the
    // altimeter is moved over the LOCATION elevation, the sea level
    // pressure is not derived.
    surface_elevation(1541.0F);
    // The width 0018 is the length of the additional data: ADD, MA1 and 12 characters of values.
    // The mandatory section begins at column 34, directly after the type.
    const std::string line = "0018010230999992021010512004FM-15" +
                             mandatory(270, "1N", 51, 1200, 9000, 10, -20, 99999) + "ADDMA1101321999999";
    read_lines_as_archive({line});
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].hr, 12);
    EXPECT_EQ(hours[0].value(TMPD), 10);
    EXPECT_EQ(hours[0].value(WDIR), 27);
    EXPECT_EQ(hours[0].value(PRES), 8450);
    EXPECT_EQ(hours[0].value(SLVP), 99999);
    EXPECT_EQ(coded("W46").size(), 2u);
    EXPECT_EQ(s->asos.CALL4, "2701");  // columns 34-37, whatever they hold
}

TEST_F(RdishdTest, DiscardFileThatCannotBeOpened)
{
    // A folder with the name of the discard file makes the open fail on each platform.
    fs::create_directory(dir / "Discarded_ISHD_Records.dat");
    read_lines_as_archive({at("0100", "FM-15")});
    EXPECT_EQ(kount, 0);
    // The reader gives up without an error status, so a caller has to look at kount or the message
    // to notice.
    EXPECT_EQ(istat, 0);
    EXPECT_TRUE(hours.empty());
    EXPECT_EQ(msgs, std::vector<std::string>({"         SURFACE    W48 RDISHD  :Error opening discarded ISHD record file!"}));
}

// A whole run of the SURFACE stage 1 (extraction, then QA) on a copy of
// the archive file with the LOCATION record's fields location.
SkyvanRun surface_stage(const fs::path& dir, const std::string& file, const std::string& location)
{
    // The copy gives the run a file name without a path, and the output files stay in the test's
    // folder.
    fs::copy_file(DATA / file, dir / "archive.isd");
    return run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n"
                           "SURFACE\n   DATA archive.isd ISHD\n   EXTRACT sf.ext\n   QAOUT sf.qa\n"
                           "   XDATES 2021/1/1 TO 2021/12/31\n   LOCATION " + location + "\n");
}

// The data records of a stage file, after its header records ending with
// eoh; empty when there is no such record.
std::vector<std::string> data_records(const fs::path& file, const std::string& eoh)
{
    const auto lines = read_lines(file);
    const auto at = std::find(lines.begin(), lines.end(), eoh);
    // The result starts one line after the marker. If the marker is absent the list is empty,
    // which the tests catch by its size.
    return at == lines.end() ? std::vector<std::string>() : std::vector<std::string>(at + 1, lines.end());
}

TEST_F(SkyvanTest, SurfaceStageOfAnIshdArchive)
{
    ASSERT_TRUE(fs::exists(DATA / "010230-99999-2021")) << "the ISHD archives are not at " << DATA;
    const SkyvanRun run = surface_stage(dir, "010230-99999-2021", "010230 69.056N 18.540E 0");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(has_line(run.messages, "         SURFACE    I49 SFEXT   :   195 SURFACE records extracted"));
    EXPECT_TRUE(has_line(run.messages, "         SURFACE    W48 RDISHD  : The # of discarded records is:               "
                                       "110.  See 'Discarded_ISHD_Records.dat' file."));
    EXPECT_TRUE(has_line(read_lines(dir / "sf.ext"), "*  SURFACE OBSERVATION EXTRACTION"));
    const auto ext = data_records(dir / "sf.ext", "*** EOH: END OF SURFACE EXTRACT HEADERS");
    ASSERT_EQ(ext.size(), 2u * 195);
    EXPECT_EQ(ext[0], " 21010101    -9 10135 10039   999 09999 09999 00300 00300 00300 00300");
    EXPECT_EQ(ext[1], "         00300 09999 00000 00099 00999 99999     6   999   -44    69    11    54  N");
    // The QA step must hand on these hours unchanged, so both files are compared record by record.
    EXPECT_EQ(data_records(dir / "sf.qa", "*** EOH: END OF SURFACE QA HEADERS"), ext);
    EXPECT_EQ(read_lines(dir / "Discarded_ISHD_Records.dat").at(2), " Discarded records for 00:50 follow:  ");
}

// An archive in GMT of a station seven hours west: the extract is shifted
// to local standard time.
TEST_F(SkyvanTest, SurfaceStageOfAnIshdArchiveShiftedToLocalTime)
{
    ASSERT_TRUE(fs::exists(DATA / "010230-99999-2021")) << "the ISHD archives are not at " << DATA;
    const SkyvanRun run = surface_stage(dir, "720538-00164-2021", "00164 40.167N 105.167W 7");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(holding(run.messages, " W06 ").empty());
    EXPECT_TRUE(has_line(run.messages, "         SURFACE    I49 SFEXT   :   166 SURFACE records extracted"));
    const auto ext = data_records(dir / "sf.ext", "*** EOH: END OF SURFACE EXTRACT HEADERS");
    ASSERT_EQ(ext.size(), 2u * 166);
    // The first hour kept is 1 on January 1, 2021 in GMT. Seven hours less is hour 18 of the day
    // before, which also changes the year to 20.
    EXPECT_EQ(ext[0].substr(0, 9), " 20123118");
}

}  // namespace
}  // namespace skyvan_test
