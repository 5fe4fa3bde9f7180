// The boundary-layer stage over hand-written merged files: the header
// block, the stage's site and time zone, the day reader's checks, the
// XDATES window, the tower-height check and the clock routine.
#include <string>
#include <vector>

#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/state.hpp"
#include "skyvan/metprep/metprep.hpp"
#include "skyvan/metprep/mpout.hpp"
#include "skyvan/onsite/ostest.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::METPREP;
using skyvan::ONSITE;
using skyvan::SURFACE;
using skyvan::UPPERAIR;
using Lines = std::vector<std::string>;

// A message line of METPREP as the MESSAGES file holds it.
std::string mp(const std::string& key, const std::string& code, const std::string& mod, const std::string& text)
{
    // The layout is eight columns of key, ten of METPREP, the code and eight of module name, so
    // the blank in front of names such as " MPMET" counts in the comparison. A test expecting
    // "HTKEY" without that blank is deliberate.
    return common::right(key, 8) + " " + common::fit("METPREP", 10) + " " + code + " " + common::fit(mod, 8) + ":" +
           text;
}

// Integers as the merged file writes them: I8 and a blank each, ten to a
// line.
std::string ints(const std::vector<int>& v)
{
    // A value may take at most eight characters, sign included, because the pad count 8 - n.size()
    // is unsigned.
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string n = std::to_string(v[i]);
        out += std::string(8 - n.size(), ' ') + n + " ";
        // The line ends after the tenth value and after the last one, so 22 values give lines of
        // 10, 10 and 2, and exactly ten values still give one newline. An empty vector gives an
        // empty string.
        if (i % 10 == 9 || i + 1 == v.size()) out += "\n";
    }
    return out;
}

// The "***" line closes the header block; the day records must start right after it. The tests
// over mpmet take their sites from locate(), not from the LOCATION record here.
const std::string HEADER = "*% UPPERAIR\n*@ LOCATION 00013897 36.12N 86.68W 6\n*% SURFACE\n***\n";

// A day's master record.
std::string master(int yr, int mo, int dy, int jdy, int nsdg = 0, int nsfc = 0, int nos = 0, int n1min = 0)
{
    // Ten values make exactly one line. The last five counts announce the records that follow, but
    // nothing here checks that they do, so a test can promise more than it supplies. For example
    // master(8, 1, 5, 5, 0, 0, 0, 1) announces one hour of 1-minute winds.
    return ints({yr, mo, dy, jdy, nsdg, 0, 0, nsfc, nos, n1min});
}

// One surface hour with its 22 values (each value v + the hour).
std::string surface_hour(int yr, int mo, int dy, int hr, const std::string& flag = "N", int v = 100)
{
    std::string head = ints({yr, mo, dy, hr});
    // Dropping the newline puts the flag on the date line, in column 37 after four fields of nine
    // characters.
    head.pop_back();
    std::vector<int> values(22);
    // The hour is added so that a value tells which hour it came from: with v = 100, hour 23 holds
    // 123 in all 22 places.
    for (int i = 0; i < 22; ++i) values[static_cast<std::size_t>(i)] = v + hr;
    return head + flag + "\n" + ints(values);
}

// Each test starts with both output files open and the sounding and surface sites set to the same
// place in zone 6. run() drives the whole stage, while first_day() stops after one day so that the
// day's arrays can still be looked at.
class MetprepStageTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        open_new(skyvan::SURFACE_FILE_UNIT, "surface.out");
        open_new(skyvan::PROFILE_FILE_UNIT, "profile.out");
        locate(UPPERAIR, "00013897", "  36.12N", "  86.68W", 6);
        // Zone 6 suits the longitude, as 86.68 / 15 is about 5.8, so the tests that keep these
        // sites see no time zone warning.
        locate(SURFACE, "13897   ", "  36.12N", "  86.68W", 6);
        s->stations.UADATA = s->stations.SFDATA = true;
    }
    void locate(int ipath, const char* site, const char* lat, const char* lon, int adj)
    {
        // The coordinates are kept as text, and eight blanks stand for a site that was not given.
        auto& p = s->path(ipath);
        p.SITEID = site;
        p.LATTXT = lat;
        p.LONTXT = lon;
        p.TADJ = adj;
    }
    // The stage over the merged file text; its status.
    int run(const std::string& text)
    {
        open_merged(text);
        ::testing::internal::CaptureStdout();
        // The expected results use three values: 1 for a failed stage, 2 when the file ended after
        // good days and 3 when the XDATES window ended first.
        int istat = 0;
        skyvan::mpmet(*s, istat);
        screen = split_lines(::testing::internal::GetCapturedStdout());
        return istat;
    }
    // The first day of the merged file text read (the stage reads on to
    // the end of the file, which empties the day); its status.
    int first_day(const std::string& text)
    {
        open_merged(text);
        // fetch starts at a master record, so the header must be read past first. The loop takes
        // the first three characters of each line and stops at "***", or at a failed read if the
        // block is never closed. With HEADER that is four reads.
        for (std::string tag(3, ' '); s->io.read(s->units.MERGED, "(A3)", {tag}) == platform::Status::ok && tag != "***";) {
        }
        int st = 0;
        skyvan::fetch(*s, st);
        return st;
    }
    void open_merged(const std::string& text)
    {
        write_file(dir / "merged.dat", text);
        platform::OpenSpec o;
        o.file = (dir / "merged.dat").string();
        o.status = platform::FileStatus::old_file;
        // A test may call run() several times on one state, so the unit is freed from the earlier
        // file before it is connected again. The close is expected to succeed on the first call
        // too.
        EXPECT_TRUE(platform::ok(s->io.units.close(s->units.MERGED)));
        EXPECT_TRUE(platform::ok(s->io.units.open(s->units.MERGED, o)));
    }
    // The messages other than the ASOS lookup's.
    Lines notes()
    {
        // The order of the remaining messages is kept, since most tests compare the whole list.
        Lines out;
        for (const auto& l : messages()) {
            if (l.find("FNDCOMDT") == std::string::npos) out.push_back(l);
        }
        return out;
    }
    Lines screen;
};

TEST_F(MetprepStageTest, HeaderBlockThatEndsTheFile)
{
    // The text has no "***" line, so the end of the file comes while the header is still being
    // read and the stage stops before it writes anything to the surface file.
    EXPECT_EQ(run("*% UPPERAIR\n*  X\n"), 1);
    EXPECT_EQ(notes(), Lines{mp("2", "E22", " MPMET", " NO DATA IN INPUT FILE: HEADERS FOLLOWED BY EOF")});
    EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
    EXPECT_TRUE(read_lines(dir / "surface.out").empty());
}

TEST_F(MetprepStageTest, HeadersOnlyFailTheStage)
{
    // Here the header block is complete, so the surface file already has its header line when the
    // first fetch finds no day.
    EXPECT_EQ(run(HEADER), 1);
    EXPECT_EQ(notes(), Lines{mp("", "E71", " FETCH", " EOF reached on MERGE file before any data were read!")});
    EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
    EXPECT_EQ(read_lines(dir / "surface.out").size(), 1U);  // the header line
}

TEST_F(MetprepStageTest, OneDayThenTheEnd)
{
    // In leap year 2008, 29 February is day 31 + 29 = 60. The message key is the date as a number
    // without its leading zero, 80229, while the text of the end message keeps it as 080229.
    EXPECT_EQ(run(HEADER + master(8, 2, 29, 60)), 2);
    // A day without onsite or surface hours is left missing.
    EXPECT_EQ(notes(), (Lines{mp("80229", "W71", " MPPBL", " No surf data for BL calcs on Julian day: 060"),
                              mp("1", "I79", " FETCH", " EOF reached on input data file after 080229")}));
    EXPECT_TRUE(has_line(screen, "+  Stage 3: Now processing month/day/year 02/29/08"));
    EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
    // One header line and 24 hours: a day without data still fills its place in the output.
    EXPECT_EQ(read_lines(dir / "surface.out").size(), 25U);
}

// The ONSITE records of the merged file's header reach the day's onsite
// settings: the threshold, the first DELTA_TEMP pair and what READ declares.
TEST_F(MetprepStageTest, OnsiteHeaderRecordsReachTheDay)
{
    // The format's four integers and two reals match the six names on READ. The day itself
    // announces no onsite hours, so what is checked below can come only from these header records.
    const std::string onsite = "*% ONSITE\n*$    READ 1 OSYR OSMO OSDY OSHR MHGT WS01\n*$    FORMAT 1 (4I2,2F6.1)\n"
                               "*$    OSHEIGHTS 10\n*$    THRESHOLD 0.7\n*$    DELTA_TEMP 1 2.0 10.0\n";
    write_file(dir / "merged.dat", "*% UPPERAIR\n*% SURFACE\n" + onsite + "***\n" + master(8, 2, 29, 60));
    platform::OpenSpec merged;
    merged.file = (dir / "merged.dat").string();
    merged.status = platform::FileStatus::old_file;
    ASSERT_TRUE(platform::ok(s->io.units.open(s->units.MERGED, merged)));
    // The header records are copied to the runstream copy files, made in
    // the current folder: the scratch folder here.
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    int st = 0;
    // mpproc reads the header and leaves the unit at the first master record, which is why the
    // fetch further down can read the day without skipping the header again.
    skyvan::mpproc(*s, st, 3);
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.DEV70)));
    EXPECT_TRUE(platform::ok(s->io.units.close(s->units.DEV75)));
    // The current folder belongs to the whole test process. It is restored before the ASSERT on
    // st, because a failing ASSERT leaves the test at once and later tests would then run in this
    // scratch folder.
    fs::current_path(home);
    ASSERT_EQ(st, 2);
    int ierr = 0;
    skyvan::ostest(*s, 3, ierr);  // as the checks after setup make it
    ASSERT_EQ(ierr, 0);
    skyvan::fetch(*s, st);
    EXPECT_EQ(st, 2);
    const skyvan::Onsite& o = s->onsite;
    EXPECT_EQ(o.OSCALM, 0.7F);
    EXPECT_EQ(o.OSLL[0], 2.0F);
    EXPECT_EQ(o.OSUL[0], 10.0F);
    EXPECT_TRUE(o.declared(3));  // MHGT
    EXPECT_TRUE(s->stations.OSMIX);
    EXPECT_EQ(o.NLEV, 1);
}

TEST_F(MetprepStageTest, SurfaceHourChecks)
{
    // An empty list of texts means that the day must be read without complaint (status 2);
    // otherwise the stage must fail with exactly these messages.
    struct Case {
        std::string day;
        Lines texts;
    };
    // The cases cover lower-case flags, an unknown flag, hours 0 and 25 outside the clock, and
    // files that end early. Cutting a surface hour to 40 characters keeps its 38-character date
    // line and two blanks of the first value. The sounding announces two levels but supplies one.
    const std::vector<Case> cases = {
        {master(8, 1, 5, 5, 0, 2) + surface_hour(8, 1, 5, 1, "a") + surface_hour(8, 1, 5, 2, "n"), {}},
        {master(8, 1, 5, 5, 0, 1) + surface_hour(8, 1, 5, 1, "X"),
         {mp("1", "E81", " FETCH", " ASOS flag is invalid - check the MERGED data")}},
        {master(8, 1, 5, 5, 0, 1) + surface_hour(8, 1, 5, 0),
         {mp("1", "E74", " FETCH", " SURFACE OBS NOT ON 1-to-24 HOUR CLOCK")}},
        {master(8, 1, 5, 5, 0, 0, 0, 1) + "8 1 5 25 1.5 270.0\n",
         {mp("1", "E74", " FETCH", " 1-MIN ASOS NOT ON 1-to-24 HOUR CLOCK")}},
        {master(8, 1, 5, 5, 0, 1) + surface_hour(8, 1, 5, 1).substr(0, 40),
         {mp("1", "E72", " FETCH", " EOF reading SURFACE data on 080105")}},
        {master(8, 1, 5, 5, 1) + ints({8, 1, 5, 12, 2}) + ints({9800, 100, 150, 100, 270, 50}),
         {mp("1", "E71", " FETCH", " EOF reading UPPERAIR data on 080105")}},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh state and message file. The framework has already called SetUp
        // once and will call TearDown again afterwards, so both must bear being repeated.
        SetUp();
        const int want = c.texts.empty() ? 2 : 1;
        EXPECT_EQ(run(HEADER + c.day), want) << c.day;
        Lines got = notes();
        if (want == 2) {
            ASSERT_EQ(got.size(), 2U);  // surface hours without REFLEVEL SUBNWS (W71), then the end
            // The two messages of a good day are not faults of the reader, so they are dropped to
            // match the empty list.
            got.clear();
        }
        EXPECT_EQ(got, c.texts) << c.day;
        if (want == 2) {
            // run() reads on until the file ends and the day is emptied, so the stored flags have
            // to be checked on a new state with first_day().
            SetUp();
            EXPECT_EQ(first_day(HEADER + c.day), 2);
            EXPECT_EQ(s->mrday.asos(1), 'a');
            EXPECT_EQ(s->mrday.asos(2), 'n');
        }
        TearDown();
    }
}

TEST_F(MetprepStageTest, HourTwentyThreeStandsForHourTwentyFour)
{
    // The day stops at hour 23, whose values are 123 and whose flag differs from the others, so a
    // copy into hour 24 can be told from any other hour.
    std::string day = master(7, 12, 31, 365, 0, 23);
    for (int h = 1; h <= 23; ++h) day += surface_hour(7, 12, 31, h, h == 23 ? "A" : "N");
    EXPECT_EQ(first_day(HEADER + day), 2);
    // Places 30 to 51 are the 22 values of a surface hour; checking both ends shows that the whole
    // record was copied, and the flag goes with it.
    EXPECT_EQ(s->mrday.SFOBS(24, 30), 123);
    EXPECT_EQ(s->mrday.SFOBS(24, 51), 123);
    EXPECT_EQ(s->mrday.asos(24), 'A');
    EXPECT_EQ(notes(), Lines{mp("1", "I70", " FETCH", " SWAPPED HR 23 INTO HR 24 FOR SURFACE OBS")});

    // Hours 1 to 22: hours 23 and 24 stay missing.
    SetUp();
    day = master(7, 12, 31, 365, 0, 22);
    for (int h = 1; h <= 22; ++h) day += surface_hour(7, 12, 31, h);
    EXPECT_EQ(first_day(HEADER + day), 2);
    // Hours 23 and 24 are equal because both hold the missing value; the next check rules out a
    // copy of hour 22, which would be 122.
    EXPECT_EQ(s->mrday.SFOBS(23, 30), s->mrday.SFOBS(24, 30));
    EXPECT_NE(s->mrday.SFOBS(24, 30), 122);
    EXPECT_TRUE(holding(messages(), "SWAPPED").empty());
}

TEST_F(MetprepStageTest, OneMinuteWindsReachTheHourlyArrays)
{
    // The wind record holds the date, the hour, the speed and the direction. Hour 4 has no record
    // and must keep the missing value -999.
    EXPECT_EQ(first_day(HEADER + master(8, 1, 5, 5, 0, 0, 0, 1) + "8 1 5 3 1.5 270.0\n"), 2);
    EXPECT_EQ(s->mrday.MNSPD(3), 1.5F);
    EXPECT_EQ(s->mrday.MNDIR(3), 270.0F);
    EXPECT_EQ(s->mrday.MNSPD(4), -999.0F);
}

TEST_F(MetprepStageTest, CountsBeyondTheDayArrays)
{
    // Each count is one above its limit, such as 49 soundings against 48. The records it announces
    // are left out, so the expected message shows that the count is refused before reading starts;
    // otherwise the end of the file would be reported.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {master(8, 1, 5, 5, 49), mp("1", "E71", " FETCH", " Too many soundings (      49) on 080105; the limit is  48")},
        {master(8, 1, 5, 5, 1) + ints({8, 1, 5, 12, 301}),
         mp("1", "E71", " FETCH", " Too many UPPERAIR levels (     301) on 080105; the limit is 300")},
        {master(8, 1, 5, 5, 0, 25), mp("1", "E72", " FETCH", " Too many SURFACE hours (      25) on 080105; the limit is  24")},
        {master(8, 1, 5, 5, 0, 0, 0, 25),
         mp("1", "E72", " FETCH", " Too many 1-MIN ASOS hours (      25) on 080105; the limit is  24")},
        {master(8, 1, 5, 5, 0, 0, 25), mp("1", "E73", " FETCH", " Too many ONSITE hours (      25) on 080105; the limit is  24")},
    };
    for (const auto& [day, text] : cases) {
        SetUp();
        EXPECT_EQ(run(HEADER + day), 1) << text;
        EXPECT_EQ(notes(), Lines{text});
        TearDown();
    }
}

// A day that fails after a day that went well fails the stage as the first
// day would, with the good day written; so does a day that repeats the day
// before or goes back in time.
TEST_F(MetprepStageTest, ADamagedLaterDayFailsTheStage)
{
    const std::string good = master(8, 1, 5, 5);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {master(8, 1, 6, 6, 0, 1) + surface_hour(8, 1, 6, 1, "X"),
         mp("2", "E81", " FETCH", " ASOS flag is invalid - check the MERGED data")},
        {master(8, 1, 6, 6, 0, 1) + surface_hour(8, 1, 6, 25),
         mp("2", "E74", " FETCH", " SURFACE OBS NOT ON 1-to-24 HOUR CLOCK")},
        {master(8, 1, 6, 6, 0, 30), mp("2", "E72", " FETCH", " Too many SURFACE hours (      30) on 080106; the limit is  24")},
        {master(8, 1, 6, 6, 0, 1) + surface_hour(8, 1, 6, 1).substr(0, 40),
         mp("2", "E72", " FETCH", " EOF reading SURFACE data on 080106")},
        {master(8, 1, 5, 5), mp("2", "E70", " MPMET", " Day 080105 of the MERGE file does not follow the day before it, 080105")},
        {master(8, 1, 4, 4), mp("2", "E70", " MPMET", " Day 080104 of the MERGE file does not follow the day before it, 080105")},
    };
    for (const auto& [day, text] : cases) {
        SetUp();
        EXPECT_EQ(run(HEADER + good + day), 1) << text;
        // The good day adds its own W71 from MPPBL, so only FETCH and MPMET messages are counted.
        // A single one means that the failure is not followed by an end-of-file note.
        EXPECT_EQ(holding(notes(), "FETCH").size() + holding(notes(), "MPMET").size(), 1U) << text;
        EXPECT_TRUE(has_line(notes(), text)) << text;
        EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
        EXPECT_EQ(read_lines(dir / "surface.out").size(), 1U + 24U) << text;  // the header line and the good day
        TearDown();
    }
    // A day skipped in between is no repeat: both days are written.
    SetUp();
    // Days need to go forward, not to be consecutive: 5 and 7 January give 48 hours, and nothing
    // is written for the 6th.
    EXPECT_EQ(run(HEADER + good + master(8, 1, 7, 7)), 2);
    EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
    EXPECT_EQ(read_lines(dir / "surface.out").size(), 1U + 48U);
}

TEST_F(MetprepStageTest, XdatesWindow)
{
    // Status 2 marks the keyword as given and accepted, which makes the stage apply the window set
    // below.
    s->run.STATUS(METPREP, skyvan::XDATES) = 2;
    auto& m = s->metprep;
    // The window is stored as running day numbers: days 59 and 60 of 2008 are 28 and 29 February.
    skyvan::chrond(*s, "METPREP", 2008, 59, m.MPCDY1);
    skyvan::chrond(*s, "METPREP", 2008, 60, m.MPCDY2);
    // One day lies before the window, two inside and one after. The first is passed over without a
    // message; reading day 61 ends the stage with status 3 and gives the last message its key.
    const std::string days = master(8, 2, 27, 58) + master(8, 2, 28, 59) + master(8, 2, 29, 60) + master(8, 3, 1, 61);
    EXPECT_EQ(run(HEADER + days), 3);
    EXPECT_EQ(holding(screen, "Stage 3"),
              (Lines{"+  Stage 3: Now processing month/day/year 02/28/08",
                     "+  Stage 3: Now processing month/day/year 02/29/08"}));
    EXPECT_EQ(notes(), (Lines{mp("80228", "W71", " MPPBL", " No surf data for BL calcs on Julian day: 059"),
                              mp("80229", "W71", " MPPBL", " No surf data for BL calcs on Julian day: 060"),
                              mp("61", "I79", " MPMET", " End of user-specified processing window")}));
    EXPECT_TRUE(platform::ok(s->io.units.flush(skyvan::SURFACE_FILE_UNIT)));
    EXPECT_EQ(read_lines(dir / "surface.out").size(), 1U + 48U);
}

TEST_F(MetprepStageTest, TimeZoneCheck)
{
    // The longitude 82.55 / 15 is about 5.5 hours, so an adjustment of 5 fits while 3 and 9 are
    // far enough off to be reported.
    locate(SURFACE, "03860   ", "  38.37N", "  82.55W", 5);
    for (auto [adj, warned] : {std::pair{3, true}, std::pair{5, false}, std::pair{9, true}}) {
        s->path(UPPERAIR).TADJ = adj;
        // The state is shared by the three runs and the messages pile up, so each check looks only
        // at the lines added since this count.
        const std::size_t before = notes().size();
        run(HEADER + master(8, 1, 5, 5));
        const Lines lines = notes();
        const Lines w70 = holding(Lines(lines.begin() + static_cast<long>(before), lines.end()), "W70");
        EXPECT_EQ(w70, warned ? Lines{mp("", "W70", " MPMET", " GMT-to-LST conversion looks suspect:   " +
                                                               std::to_string(adj))}
                              : Lines{});
    }
    // West longitude is held as a positive number.
    EXPECT_FLOAT_EQ(s->metprep.MPLON, 82.55F);
    EXPECT_FLOAT_EQ(s->metprep.MPLAT, 38.37F);
}

TEST_F(MetprepStageTest, SiteFromOnsiteThenSurface)
{
    // The surface site from SetUp is still there, so this shows that an onsite location goes
    // before it. The second half has no onsite site and falls back to the surface one.
    locate(ONSITE, "OS1     ", "  40.00N", "  80.00W", 5);
    run(HEADER + master(8, 1, 5, 5));
    EXPECT_EQ(s->path(METPREP).LATTXT, "  40.00N");
    SetUp();
    locate(SURFACE, "03860   ", "  38.37N", "  82.55W", 5);
    run(HEADER + master(8, 1, 5, 5));
    EXPECT_EQ(s->path(METPREP).LONTXT, "  82.55W");
}

TEST_F(MetprepStageTest, NoSiteAtAll)
{
    // The sounding site stays set, so the expected failure shows that it does not stand in for the
    // missing surface or onsite site.
    locate(SURFACE, "        ", "        ", "        ", 0);
    EXPECT_EQ(run(HEADER + master(8, 1, 5, 5)), 1);
    EXPECT_EQ(notes(), (Lines{mp("", "E89", " MPMET",
                                 " ERROR assigning STAGE3 LAT/LON!!! OSLON:           SFLON:           MPLON:"),
                              mp("", "E00", " MPMET",
                                 " ERROR assigning STAGE3 LAT/LON!!!  Possible programming flaw in sub.MPMET!")}));
    EXPECT_EQ(screen, (Lines{" ERROR ASSIGNING STAGE3 LAT/LON!!!", " Possible programming flaw in sub.MPMET!"}));
}

TEST_F(MetprepStageTest, NoSoundingSiteWithoutOnsiteMixingHeights)
{
    // The surface site still passes the latitude and longitude check, so the run gets as far as
    // the sounding site. The LOCATION record in HEADER does not fill the blank.
    locate(UPPERAIR, "        ", "        ", "        ", 0);
    EXPECT_EQ(run(HEADER + master(8, 1, 5, 5)), 1);
    EXPECT_EQ(notes(), Lines{mp("", "E78", " MPMET", " Upper air station location is blank and no OSMIX")});
}

TEST_F(MetprepStageTest, OnsiteMixingHeightsTakeTheMetprepZone)
{
    locate(UPPERAIR, "        ", "        ", "        ", 0);
    s->stations.UADATA = false;
    s->stations.OSMIX = true;
    // The surface zone is 6, so finding 5 in MPTZ proves that the adjustment came from the METPREP
    // path.
    s->path(METPREP).TADJ = 5;
    EXPECT_EQ(run(HEADER + master(8, 1, 5, 5)), 2);
    EXPECT_EQ(holding(notes(), "W03"),
              Lines{mp("", "W03", " MPMET", " OSMIX only and no METPREP LOCATION keyword; time zone adjustment (  5) may be erroneous.")});
    EXPECT_EQ(s->metprep.MPTZ, 5);
    // With no sounding site, its longitude is taken from the stage's own site.
    EXPECT_FLOAT_EQ(s->metprep.UALON, s->metprep.MPLON);
}

TEST_F(MetprepStageTest, TowerLevelBelowTheOneUnder)
{
    auto& o = s->onsite;
    o.NLEV = 3;
    // Hour 7 of the day read: heights 10, 60, 40; the others in order.
    s->day.MPYR = 8;
    s->day.MPMO = 1;
    s->day.MPDY = 5;
    for (int h = 1; h <= 24; ++h) {
        // Only level 3 of hour 7 breaks the rising order, 40 m above a level at 60 m.
        const float hts[3] = {10.0F, 60.0F, h == 7 ? 40.0F : 100.0F};
        for (int l = 1; l <= 3; ++l) {
            o.OSVOBS(h, l, skyvan::HT) = hts[l - 1];
            o.OSVOBS(h, l, skyvan::WS) = 3.0F;
        }
    }
    int st = 0;
    skyvan::htkey(*s, st);
    // A tower out of order is a warning, so the status stays 2.
    EXPECT_EQ(st, 2);
    EXPECT_EQ(messages(), (Lines{mp("80105", "W50", "HTKEY", " ONSITE height level  3 is lower than level  2;   40.00 vs.   60.00 meters:"),
                                 mp("80105", "W50", "HTKEY", "  All heights and data will be set to missing for this hour!")}));
    for (int l = 1; l <= 3; ++l) {
        // All three levels of hour 7 lose their data, including the two in order, while hour 8
        // keeps its own.
        EXPECT_FLOAT_EQ(o.OSVOBS(7, l, skyvan::HT), 9999.0F);
        EXPECT_FLOAT_EQ(o.OSVOBS(7, l, skyvan::WS), 99.0F);
        EXPECT_FLOAT_EQ(o.OSVOBS(8, l, skyvan::WS), 3.0F);
    }
    // With OSHEIGHTS the data stay and a note says so.
    o.OSVOBS(7, 3, skyvan::HT) = 40.0F;
    // The first call left 9999 at all levels of hour 7, which is no longer out of order, so 10, 60
    // and 40 have to be put back for the check to find them again.
    o.OSVOBS(7, 2, skyvan::HT) = 60.0F;
    o.OSVOBS(7, 1, skyvan::HT) = 10.0F;
    // Index 16 is the OSHEIGHTS keyword in the ONSITE path.
    s->run.STATUS(ONSITE, 16) = 2;
    skyvan::htkey(*s, st);
    EXPECT_EQ(messages().back(), mp("80105", "I27", "HTKEY",
                                    " ONSITE hgt lvl HT03 lower than lvl HT02 for HR 07; however, OSHEIGHTS will be used to set ONSITE heights."));
    EXPECT_FLOAT_EQ(o.OSVOBS(7, 3, skyvan::HT), 40.0F);
}

}  // namespace
}  // namespace skyvan_test
