// The readers of card-image and element surface archives: CD-144, VOKSA
// and TD-3280 through getsfc, their value decoders, and malformed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skyvan/extract/sfdecode.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "tests/skyvan/data/surface_archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

// Each test builds an archive as text, sets the run state and calls run(), which writes the file,
// drives getsfc and reads every output back into the members at the end of the class; the
// assertions then look only at those members and the state. Window, station, elevation and
// commissioning settings must be in place before run(). After fresh() they must be set again,
// because prepare() puts back its own. Many expected values are unit conversions of the text put
// on the record, such as 72 F to 222 tenths of a degree C.
class GetsfcTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        prepare();
    }
    // Station 00014735, adjustment 0, window 1990-1999, elevation given,
    // no commissioning date (the table counts as searched).
    void prepare()
    {
        surface_station("00014735", "CD144");
        // The full path is needed here, since the scan report in DEV70 prints this name and one
        // test compares that line with dir / "archive.txt".
        s->path(SURFACE).DATA_FILE = (dir / "archive.txt").string();
        window(1990, 1, 1999, 365);
        surface_elevation(85.0F);
        s->asos.SEARCHED = true;
        flsfc(*s, 24);
    }
    // A new run state, as SetUp leaves it, with its MESSAGES file emptied.
    void fresh()
    {
        // The window is back to 1990-1999 afterwards, so a test that uses another one has to call
        // window() again before its next run().
        fresh_state();
        prepare();
    }
    void window(int y1, int j1, int y2, int j2) { surface_window(y1, j1, y2, j2); }
    // Every hour after the commissioning date ymd is automated.
    void commissioned(int ymd)
    {
        s->asos.FOUND = true;
        s->asos.COMMISSIONED = ymd;
    }
    // getsfc over the archive text in format fmt: CD144 (factor records a
    // block), VOKSA, 3280FB (factor records a block) or 3280VB.
    void run(const std::string& fmt, const std::string& text, int factor = 1)
    {
        // Writes the archive, opens the units and calls getsfc with the lengths that belong to the
        // format. A fixed block is the record length times factor: 20 TD-3280 records make 318 *
        // 20 = 6360 columns and 100 CD-144 cards make 8000. The last argument is 1 for the card
        // images, where a record is one hour, and 24 for the element formats, where the records of
        // a date are gathered into a day.
        s->archives.SF_FORMAT = fmt;
        write_file(dir / "archive.txt", text);
        open_extraction("archive.txt");
        open_file(s->units.DEV70, "dev70.out", platform::FileStatus::replace);
        // A test may call run() more than once, and the record count it checks must belong to the
        // last archive alone.
        nrec = 0;
        if (fmt == "VOKSA") {
            getsfc(*s, istat, 28, nrec, 28, 28, 28, 1);
        } else if (fmt == "CD144") {
            getsfc(*s, istat, 80, nrec, 80, 80 * factor, 80 * factor, 1);
        } else if (fmt == "3280FB") {
            getsfc(*s, istat, 318, nrec, 318, 318 * factor, 318 * factor, 24);
        } else {
            // Variable blocks carry their own lengths, so 0 is passed where the fixed formats give
            // the record and block length.
            getsfc(*s, istat, 1230, nrec, 0, 0, 12000, 24);
        }
        // Closing comes before any reading back, so that the files are complete on disk, and it
        // frees the units for another run() in the same test.
        for (int u : {s->archives.SF_UNIT, 98, s->units.DEV70}) EXPECT_TRUE(platform::ok(s->io.units.close(u)));
        hours = extracted_hours();
        extract = read_lines(dir / "extract.dat");
        screen = read_lines(dir / "screen.out");
        dev70 = read_lines(dir / "dev70.out");
        msgs = messages();
    }
    // The texts of the messages with code code from routine modnam.
    std::vector<std::string> texts(const std::string& code, const std::string& modnam = "GETSFC") const
    {
        // Picks messages by position, not by search. The tag, a blank, the 3-character code, a
        // blank, the name padded to 8 and a colon, is 14 characters and sits at offsets 19 to 32.
        // A line longer than 32 can therefore hold it whole, and the text starts at offset 33.
        // That text keeps its leading blank, which is why the expected strings begin with one.
        std::vector<std::string> out;
        const std::string tag = " " + code + " " + common::fit(modnam, 8) + ":";
        for (const auto& l : msgs) {
            if (l.size() > 32 && l.substr(19, tag.size()) == tag) out.push_back(l.substr(19 + tag.size()));
        }
        return out;
    }
    // The CD-144 values of one record decoded into row 1.
    int cd144_value(const std::vector<std::pair<int, std::string>>& at, int var)
    {
        // Row 1 is reset for every case; otherwise a value decoded by an earlier case could pass
        // for the result of a card that leaves the field blank.
        flsfc(*s, 1);
        int st = 0;
        d144lv(*s, cd144("14735", 95, 1, 2, 5, at), st, 950102);
        EXPECT_EQ(st, 0);
        return s->mrday.SFOBS(1, var);
    }

    // The status starts at -1, which is neither of the values 0 and 1 the tests expect, so a
    // getsfc that never set it would be noticed in a test's first run.
    int istat = -1, nrec = 0;
    std::vector<SurfaceRecord> hours;
    std::vector<std::string> extract, screen, dev70, msgs;
};

// ---- CD-144 ----------------------------------------------------------------

TEST_F(GetsfcTest, Cd144ValuesFollowTheirColumnsAndOverpunches)
{
    // A case places texts at card columns and names the one variable to check; an empty list is a
    // blank card, whose result must be the missing code.
    struct Case {
        std::vector<std::pair<int, std::string>> at;
        int var, want;
    };
    // Pressures, temperatures and winds come out in tenths: 30.02 inches is 1016.6 mb (10166), -5
    // F is -20.6 C (-206), 12 knots is 6.2 m/s (62). A sea level pressure starting with 0 gains
    // 10000, so 0132 is 10132 while 9987 stays. A ceiling of 050 is 5000 ft, 1524 m, stored as 15.
    // J05 reads as -105 F, hence -761. Sky cover is total * 100 + opaque with 99 for an absent
    // part: 5 and 8 give 508, 5 alone gives 599.
    const std::vector<Case> cases = {
        {{{32, "0132"}}, SLVP, 10132},
        {{{32, "9987"}}, SLVP, 9987},
        {{}, SLVP, 99999},
        {{{43, "3002"}}, PRES, 10166},
        {{{47, "-05"}}, TMPD, -206},
        {{{47, "105"}}, TMPD, 406},
        {{{48, "72"}}, TMPD, 222},    // no overpunch: hundreds 0
        {{{47, "J05"}}, TMPD, -761},  // an overpunched letter: below -100 F
        {{{47, "-"}}, TMPD, 999},     // no tens and units
        {{{36, " 60"}}, DPTP, 156},
        {{{50, " 65"}}, TMPW, 183},
        {{{53, " 45"}}, RHUM, 45},
        {{{39, "27"}}, WDIR, 27},
        {{{41, "12"}}, WSPD, 62},
        {{{41, "X2"}}, WSPD, 999},
        {{{14, "888"}}, CLHT, 999},
        {{{14, "X"}}, CLHT, 300},
        {{{14, "050"}}, CLHT, 15},
        {{{14, " 50"}}, CLHT, 15},  // an absent ceiling digit is 0
        {{}, CLHT, 999},
        {{{24, "02000000"}}, PWTH, 1},
        {{{24, "00010000"}}, PWTH, 2},
        {{{24, "02010000"}}, PWTH, 3},
        {{{24, "00000000"}}, PWTH, 0},
        {{{56, "5"}, {79, "8"}}, TSKC, 508},
        {{{56, "X"}, {79, "9"}}, TSKC, 1009},
        {{{56, "5"}}, TSKC, 599},
        {{}, TSKC, 9999},
        {{}, PRCP, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.empty() ? std::string("blank") : c.at.front().second);
        EXPECT_EQ(cd144_value(c.at, c.var), c.want);
    }
}

TEST_F(GetsfcTest, PresentWeatherAndOverpunchDigits)
{
    // The number is the eight weather columns read as one integer, so 02000000 arrives as 2000000.
    // The result is a sum of 1 and 2: 2010000 holds a digit of each kind and gives 3. The digit
    // matters as well as its place, since 400000 gives 1 but 300000 gives 0, and 100 gives 2 but
    // 400 gives 0. A negative number gives 0.
    struct Case {
        int number, want;
    };
    for (const Case c : {Case{2000000, 1}, {10000, 2}, {2010000, 3}, {400000, 1}, {300000, 0}, {1000, 2}, {80000, 2}, {800000, 1},
                         {100, 2}, {400, 0}, {0, 0}, {-5, 0}}) {
        EXPECT_EQ(sfcwxx(c.number), c.want) << c.number;
    }
    // A and J both give 11, so the returned value does not tell the sign of an overpunch; that is
    // in the character itself. A bare sign, a blank and an unknown character have three different
    // negative codes, and lower case letters count as unknown.
    for (const auto& [ch, want] : std::vector<std::pair<char, int>>{
             {'0', 0}, {'9', 9}, {'[', 10}, {'A', 11}, {'I', 19}, {']', 10}, {'J', 11}, {'R', 19},
             {'X', -8888}, {'-', -8888}, {' ', -9999}, {'?', -99999}, {'a', -99999}}) {
        EXPECT_EQ(overpunch_value(ch), want) << ch;
    }
    // Input below a conversion's lowest accepted value returns -9999 instead of being converted.
    // For p2mcen the bound itself is still good: -200 F converts, -201 F does not. In p2mmtr the
    // result is cut, not rounded: 12000 ft is 3657.6 m and gives 3657.
    EXPECT_FLOAT_EQ(p2mmsc(-1.0F), -9999.0F);
    EXPECT_EQ(p2mmtr(-1.0F), -9999);
    EXPECT_FLOAT_EQ(p2mcen(-201.0F), -9999.0F);
    EXPECT_FLOAT_EQ(p2mcen(-200.0F), -232.0F * 0.5555556F);
    EXPECT_FLOAT_EQ(p2mmbr(-0.5F), -9999.0F);
    EXPECT_EQ(p2mmtr(12000.0F), 3657);
}

TEST_F(GetsfcTest, Cd144HoursAreExtractedInTheirLayout)
{
    // The two cards fill different fields, so each hour also shows that nothing is carried over
    // from the other.
    run("CD144", cd144("14735", 95, 1, 2, 1, {{14, "050"}, {32, "0132"}, {47, " 72"}}) + "\n" +
                     cd144("14735", 95, 1, 2, 2, {{39, "27"}, {41, "12"}}) + "\n");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nrec, 2);
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].hr, 1);
    EXPECT_EQ(hours[0].value(CLHT), 15);
    EXPECT_EQ(hours[0].value(SLVP), 10132);
    EXPECT_EQ(hours[0].value(TMPD), 222);
    EXPECT_EQ(hours[0].flag, 'N');
    EXPECT_EQ(hours[1].value(WDIR), 27);
    EXPECT_EQ(hours[1].value(WSPD), 62);
    // The card sets only wind direction and speed, so 300 is what this layer holds without any
    // input.
    EXPECT_EQ(hours[1].value(ALC2), 300);
    EXPECT_EQ(texts("I49"), std::vector<std::string>{" END-OF-FILE encountered"});
    EXPECT_TRUE(has_line(screen, "+  Stage 1: Extracting surface data for month/day/year 01/02/95"));
    // The fixture gives an elevation, so the warning about an assumed 0 m must not appear.
    EXPECT_TRUE(texts("W46").empty());
}

TEST_F(GetsfcTest, Cd144DefaultBlocksWithAShortLastBlock)
{
    // 100 records a block; the archive's last block holds 3.
    std::vector<std::string> recs;
    // A full block is 8000 columns and these cards fill 240 of them. If the 97 empty slots were
    // taken for records, their blank station would raise E46, so the checks below ask for neither
    // that nor a read error.
    for (int h = 1; h <= 3; ++h) recs.push_back(cd144("14735", 95, 1, 2, h, {{48, "50"}}));
    run("CD144", fixed_blocks(recs, 100), 100);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nrec, 3);
    EXPECT_TRUE(texts("W42").empty());
    EXPECT_TRUE(texts("E46", "D144HD").empty());
}

TEST_F(GetsfcTest, Cd144OrderAndStationErrorsStopTheExtraction)
{
    // An equal hour counts as out of sequence, not just an earlier one. The extraction stops at
    // the second card: the count stays 1, hour 6 is not reached and no end-of-file message
    // follows.
    run("CD144", cd144("14735", 95, 1, 2, 5) + "\n" + cd144("14735", 95, 1, 2, 5) + "\n" + cd144("14735", 95, 1, 2, 6) + "\n");
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(nrec, 1);
    EXPECT_EQ(texts("E44"), std::vector<std::string>{" CD144    data is out-of-sequence at (Yr,Mn,Dy,Hr):   95   1   2   5"});
    EXPECT_TRUE(texts("I49").empty());

    fresh();
    s->path(SURFACE).SITEID = "00014739";
    run("CD144", cd144("14735", 95, 1, 2, 5) + "\n");
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(nrec, 0);
    EXPECT_EQ(texts("E46", "D144HD"),
              std::vector<std::string>{
                  " Site ID mismatch between data file and LOCATION keyword. LOCATION = 14739; SURFACE file = 14735"});

    // A later record of another station, a blank station first.
    for (const std::string& second : {cd144("14739", 95, 1, 2, 6), std::string()}) {
        fresh();
        run("CD144", second.empty() ? cd144("     ", 95, 1, 2, 5) + "\n"
                                    : cd144("14735", 95, 1, 2, 5) + "\n" + second + "\n");
        EXPECT_EQ(istat, 1);
        EXPECT_EQ(nrec, second.empty() ? 0 : 1);
        EXPECT_EQ(texts("E46", "D144HD"),
                  std::vector<std::string>{second.empty() ? " Site ID mismatch between data file and LOCATION keyword. "
                                                            "LOCATION = 14735; SURFACE file ="
                                                          : " Site ID mismatch within SURFACE data file: 14735 / 14739"});
        EXPECT_TRUE(texts("E44").empty());
    }
}

TEST_F(GetsfcTest, LocationMatchesOnItsLastFiveCharacters)
{
    // The fixture's LOCATION is 00014735 while the card has only five columns for the station. The
    // number taken over for the ASOS lookup is 14735.
    run("CD144", cd144("14735", 95, 1, 2, 5) + "\n");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nrec, 1);
    EXPECT_EQ(s->asos.ASOS_WBAN, 14735);
}

TEST_F(GetsfcTest, DatesOutsideTheFormatAndNoElevationAreReportedOnce)
{
    // The path numbers start at 1 and this array at 0, hence the subtraction.
    s->stations.elevation_given[SURFACE - 1] = false;
    // Both cards are dated after 19951231, the last date the format allows, yet each warning
    // appears once, as a pair of lines. They are warnings only, so the status remains 0.
    run("CD144", cd144("14735", 96, 1, 2, 5) + "\n" + cd144("14735", 96, 1, 2, 6) + "\n");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(texts("W40", "D144HD"),
              (std::vector<std::string>{" SURFACE observations are outside range of valid dates for CD144    format:"
                                        "        0-19951231",
                                        "  Cloud cover will be set to missing for ASOS records!"}));
    EXPECT_EQ(texts("W46"), (std::vector<std::string>{" NO SURFACE elev specified on LOCATION keyword or from CD144    "
                                                      "file, default of 0m assumed;",
                                                      "  Recommend specifying station elevation."}));
}

TEST_F(GetsfcTest, WindowSkipsEarlierRecordsAndEndsAtTheFirstLater)
{
    // One day, 2 January 1995. The card of 1 January is passed over, the one of 3 January ends the
    // run, and the one of 4 January is there because the record after the first late one is looked
    // at too.
    window(1995, 2, 1995, 2);
    run("CD144", cd144("14735", 95, 1, 1, 23) + "\n" + cd144("14735", 95, 1, 2, 1) + "\n" + cd144("14735", 95, 1, 3, 1) +
                     "\n" + cd144("14735", 95, 1, 4, 1) + "\n");
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].dy, 2);
    EXPECT_EQ(texts("I49"), std::vector<std::string>{" END-OF-DATA window encountered"});
}

// The record after the first one past the window decides: one of the
// station dated on or before the window's last day (before its first day
// too) is E44 and fails the extraction; the end of the archive, a record
// that does not read, one of another station or one after the window end
// it there, with the window's hours.
TEST_F(GetsfcTest, TheRecordAfterTheFirstPastTheWindowDecides)
{
    struct Case {
        std::string next;
        bool fails;
    };
    // The card of 4 January is the first past the window, and the text here follows it. A date of
    // letters ends the run normally at this point, while inside the window the same kind of card
    // is an E43.
    const std::vector<Case> cases = {
        {"", false},
        {"14735XXXXXXXX\n", false},
        {cd144("14739", 95, 1, 2, 3) + "\n", false},
        {cd144("14735", 95, 1, 5, 1) + "\n", false},
        {cd144("14735", 95, 1, 2, 3) + "\n", true},
        {cd144("14735", 94, 12, 31, 3) + "\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        fresh();
        window(1995, 2, 1995, 2);
        run("CD144", cd144("14735", 95, 1, 2, 1) + "\n" + cd144("14735", 95, 1, 2, 2) + "\n" + cd144("14735", 95, 1, 4, 1) +
                         "\n" + c.next);
        EXPECT_EQ(istat, c.fails ? 1 : 0);
        // The hours of the window are in the extract even when the run fails, because they were
        // written before the late record was met.
        EXPECT_EQ(hours.size(), 2u);
        // Exactly one of the two messages is expected: the end of the window where the run
        // succeeds, E44 where it fails.
        EXPECT_EQ(texts("I49"), c.fails ? std::vector<std::string>{} : std::vector<std::string>{" END-OF-DATA window encountered"});
        EXPECT_EQ(texts("E44").size(), c.fails ? 1u : 0u);
    }
}

TEST_F(GetsfcTest, AsosHoursAreCountedOnlyWhenWritten)
{
    // All three cards are dated after the commissioning date, but the first lies before the
    // window. The ASOS count must therefore be 2, equal to the hours written, and not 3.
    commissioned(19950101);
    window(1995, 2, 1995, 2);
    run("CD144", cd144("14735", 95, 1, 1, 23) + "\n" + cd144("14735", 95, 1, 2, 1) + "\n" + cd144("14735", 95, 1, 2, 2) +
                     "\n");
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].flag, 'A');
    EXPECT_EQ(s->asos.NASOSHR, 2);
}

// ---- VOKSA -----------------------------------------------------------------

TEST_F(GetsfcTest, VoksaValuesAndSkyCover)
{
    // The VOKSA cards are dated 1985, which the fixture's 1990-1999 window would leave out.
    window(1985, 1, 1985, 365);
    run("VOKSA", voksa("14735", 85, 3, 1, 1, "050", "27", " 12", " 72", "  ", "  ") + "\n" +
                     voksa("14735", 85, 3, 1, 2, "---", "  ", "   ", "-05", "10", "  ") + "\n" +
                     voksa("14735", 85, 3, 1, 3, "120", "09", "  5", "   ", "05", "02") + "\n" +
                     "    " + voksa("14735", 85, 3, 1, 4, "888", "09", "  5", "   ", "  ", "  ") + "\n");
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 4u);
    // Sky cover is total * 100 + opaque here too. The first card has neither, so the total is 99,
    // and its ceiling of 050 lies below 070, which makes the opaque part 7: 9907. Where both are
    // on the card, as 05 and 02 in the third, they are used as they stand and the ceiling of 120
    // has no part in it: 502.
    const SurfaceRecord& h1 = hours[0];
    EXPECT_EQ(h1.value(TSKC) % 100, 7);  // opaque from a ceiling below 070
    EXPECT_EQ(h1.value(TSKC), 9907);
    EXPECT_EQ(h1.value(CLHT), 15);
    EXPECT_EQ(h1.value(WDIR), 27);
    EXPECT_EQ(h1.value(WSPD), 62);
    EXPECT_EQ(h1.value(TMPD), 222);
    EXPECT_EQ(h1.value(PWTH), 0);
    EXPECT_EQ(h1.value(SLVP), 99999);
    EXPECT_EQ(hours[1].value(TSKC), 1010);  // total 10 as "--", opaque taken from it
    EXPECT_EQ(hours[1].value(CLHT), 300);
    EXPECT_EQ(hours[1].value(TMPD), -206);
    EXPECT_EQ(hours[1].value(WDIR), 999);
    EXPECT_EQ(hours[2].value(TSKC), 502);
    EXPECT_EQ(hours[2].value(TMPD), 999);
    EXPECT_EQ(hours[3].value(CLHT), 999);  // leading blanks removed; 888 missing
    EXPECT_EQ(hours[3].value(TSKC), 9900);  // no total; opaque 00 from a ceiling not below 070
}

TEST_F(GetsfcTest, VoksaAsosHoursLoseTheirSkyCover)
{
    window(1985, 1, 1985, 365);
    commissioned(19850101);
    std::string text;
    // i / 24 moves the day and i % 24 the hour, so the 26 cards are hours 1 to 24 of 1 March and
    // hours 1 and 2 of 2 March. Each carries cover 05 and 02, which would give 502 if it were
    // kept.
    for (int i = 0; i < 26; ++i) text += voksa("14735", 85, 3, 1 + i / 24, 1 + i % 24, "050", "27", " 12", " 72", "05", "02") + "\n";
    run("VOKSA", text);
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 26u);
    for (const SurfaceRecord& h : hours) EXPECT_EQ(h.value(TSKC), 9999);
    const auto w41 = texts("W41", "D028LV");
    // The first 24 hours are warned of one by one and the 25th entry is the note that more follow.
    // The remaining two hours, 1 and 2 of the second day, are then logged under I41 instead.
    ASSERT_EQ(w41.size(), 25u);
    EXPECT_EQ(w41[0], " Cloud cover set to missing for reformatted ASOS HR  1");
    EXPECT_EQ(w41[24], "  NOTE: Additional messages regarding ASOS clouds for reformatted data included in message file.");
    EXPECT_EQ(texts("I41", "D028LV"),
              (std::vector<std::string>{" Cloud cover set to missing for reformatted ASOS HR  1",
                                        " Cloud cover set to missing for reformatted ASOS HR  2"}));
}

// ---- TD-3280 ---------------------------------------------------------------

TEST_F(GetsfcTest, Td3280ElementsMakeADayOfHours00To23)
{
    window(1995, 1, 1995, 365);
    // Each record holds one element for one date as pairs of hour and value, and the reader has to
    // merge the records of a date into hours. The second date has a single value at hour 23, yet
    // it too must yield 24 hours, so 48 in all.
    const std::vector<std::string> recs = {
        td3280("14735", "CLHT", 1995, 1, 2, {{0, 120}, {1, 0, 'U'}, {2, 999}, {3, 99999}}),
        td3280("14735", "WIND", 1995, 1, 2, {{0, 27015}, {1, 99000}, {2, 27950}}),
        td3280("14735", "ALC1", 1995, 1, 2, {{4, 4025}, {5, 9999}}),
        td3280("14735", "ALC2", 1995, 1, 2, {{4, 7010}}),
        td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}, {1, 999}}),
        td3280("14735", "PRES", 1995, 1, 2, {{0, 29921}, {1, 99999}}),
        td3280("14735", "HZVS", 1995, 1, 2, {{0, 1000}}),
        td3280("14735", "SLVP", 1995, 1, 2, {{0, 10132}, {1, 99999}}),
        td3280("14735", "TSKC", 1995, 1, 2, {{0, 508}}),
        td3280("14735", "DRAD", 1995, 1, 2, {{0, 5}}),
        td3280("14735", "TMPD", 1995, 1, 3, {{23, 50}}),
    };
    run("3280FB", fixed_blocks(recs, 20), 20);
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 48u);
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(hours[static_cast<std::size_t>(h)].hr, h);
        EXPECT_EQ(hours[static_cast<std::size_t>(h)].dy, 2);
    }
    const SurfaceRecord& h0 = hours[0];
    // 120 is 12000 ft, about 3658 m, stored as 37 hundreds of metres. Hour 1 is a 0 with flag U
    // and hour 3 is 99999, and both become 300, while 999 remains the missing code.
    EXPECT_EQ(h0.value(CLHT), 37);
    EXPECT_EQ(hours[1].value(CLHT), 300);
    EXPECT_EQ(hours[2].value(CLHT), 999);
    EXPECT_EQ(hours[3].value(CLHT), 300);
    // A wind value is direction * 1000 + speed: 27015 is direction 27 at 15 knots, 7.7 m/s or 77.
    // In 99000 the direction is missing but the speed is a good 0. In 27950 the speed is above 900
    // and so missing.
    EXPECT_EQ(h0.value(WDIR), 27);
    EXPECT_EQ(h0.value(WSPD), 77);
    EXPECT_EQ(hours[1].value(WDIR), 999);
    EXPECT_EQ(hours[1].value(WSPD), 0);
    EXPECT_EQ(hours[2].value(WSPD), 999);
    EXPECT_EQ(hours[4].value(ALC1), 4025);
    EXPECT_EQ(hours[4].value(ALC2), 7010);
    // Cover and height follow from the ALC2 layer 7010, not from 4025: code 7 becomes 10 tenths,
    // and 010 is 1000 ft, about 305 m, stored as 3.
    EXPECT_EQ(hours[4].value(ASKY), 10);
    EXPECT_EQ(hours[4].value(ACHT), 3);
    EXPECT_EQ(hours[5].value(ASKY), 99);  // 9999 skipped
    // 41 F is exactly 5.0 C. Further down, 29921 is 29.921 inches or 1013.2 mb, and a visibility
    // of 1000 is 10.00 miles, 16.1 km or 161.
    EXPECT_EQ(h0.value(TMPD), 50);
    EXPECT_EQ(hours[1].value(TMPD), 999);
    EXPECT_EQ(h0.value(PRES), 10132);
    EXPECT_EQ(hours[1].value(PRES), 99999);
    EXPECT_EQ(h0.value(HZVS), 161);
    EXPECT_EQ(h0.value(SLVP), 10132);
    EXPECT_EQ(hours[1].value(SLVP), 99999);
    EXPECT_EQ(h0.value(TSKC), 508);
    // Index 30 is hour 6 of the second day, since the first day takes 0 to 23. It must be missing
    // and not keep a value of the day before.
    EXPECT_EQ(hours[30].value(TMPD), 999);
    EXPECT_EQ(hours[47].value(TMPD), 100);
    EXPECT_EQ(hours[47].dy, 3);
    EXPECT_EQ(nrec, 48);

    // The same records in variable blocks give the same extract.
    const std::vector<std::string> fb = extract;
    fresh();
    window(1995, 1, 1995, 365);
    run("3280VB", variable_blocks(recs, 4));
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(extract, fb);
}

TEST_F(GetsfcTest, Td3280AsosFlagsComeFromValidWindsInAnyElementOrder)
{
    window(1995, 1, 1995, 365);
    commissioned(19950102);
    // Hour 3 is in both wind elements, with 10 knots here and 12 in WND2. The expected 62 is 12
    // knots; 10 knots would be 51.
    const std::string wind = td3280("14735", "WIND", 1995, 1, 2, {{1, 27015}, {2, 27950}, {3, 18010}}, 'A');
    const std::string wnd2 = td3280("14735", "WND2", 1995, 1, 2, {{3, 18012}}, 'A');
    const std::string temp = td3280("14735", "TMPD", 1995, 1, 2, {{1, 41}});
    const std::string before = td3280("14735", "WIND", 1995, 1, 1, {{5, 9005}}, 'A');
    run("3280FB", fixed_blocks({before, temp, wind, wnd2}, 20), 20);
    ASSERT_EQ(hours.size(), 48u);
    // The lambda reads the member by reference, so the same call after the second run describes
    // the new hours.
    auto flags = [&] {
        std::string f;
        for (const SurfaceRecord& h : hours) f += h.flag;
        return f;
    };
    const std::string first = flags();
    EXPECT_EQ(hours[24 + 1].flag, 'A');
    EXPECT_EQ(hours[24 + 2].flag, 'N');  // S > 900: no ASOS test
    EXPECT_EQ(hours[24 + 0].flag, 'N');  // no wind
    EXPECT_EQ(hours[24 + 3].flag, 'A');
    EXPECT_EQ(hours[24 + 3].value(WSPD), 62);
    EXPECT_EQ(hours[5].flag, 'A');  // flagged by the record before the commissioning date
    // Three hours carry the flag A, but hour 5 of 1 January lies before the commissioning date: it
    // is reported with W49 and left out of the count.
    EXPECT_EQ(s->asos.NASOSHR, 2);
    EXPECT_EQ(texts("W49", "D3280L"),
              std::vector<std::string>{" Data flag = ASOS prior to the Commission Date;  ASOS data flag used for hour:  5"});

    fresh();
    window(1995, 1, 1995, 365);
    commissioned(19950102);
    // WND2 now comes first and WIND last, with another element between them. The flags must not
    // depend on which wind record is met first.
    run("3280FB", fixed_blocks({before, wnd2, temp, wind}, 20), 20);
    ASSERT_EQ(hours.size(), 48u);
    EXPECT_EQ(flags(), first);
}

TEST_F(GetsfcTest, Td3280DaysBeforeTheWindowGiveNoHoursAndTheScan)
{
    window(1996, 1, 1996, 366);
    // The archive reads well but has nothing from 1996. Getting no hours at all is a failure, and
    // the scan of the archive's contents is written to DEV70 to show which dates it does hold.
    run("3280FB", fixed_blocks({td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}}),
                                td3280("14735", "TMPD", 1995, 1, 3, {{0, 41}})},
                               20),
        20);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(nrec, 0);
    EXPECT_EQ(texts("E41"), std::vector<std::string>{" NO hourly observations retrieved"});
    ASSERT_EQ(dev70.size(), 8u);
    EXPECT_EQ(dev70[0], "$SFSCAN$");
    EXPECT_EQ(dev70[3], "     File contents for " + (dir / "archive.txt").string() + ", Unit= 20");
    EXPECT_EQ(dev70[4], std::string(35, ' ') + " from               to");
    EXPECT_EQ(dev70[5], std::string(18, ' ') + " Station  YR MO DA HR JDAY     MO DA HR JDAY");
    // The row runs from the first record to the last, 2 January to 3 January at hour 0, with days
    // of the year 2 and 3. Trailing blanks are trimmed before comparing.
    EXPECT_EQ(common::trimr(dev70[6]), std::string(18, ' ') + "14735     95  1  2  0    2      1  3  0    3");
    EXPECT_EQ(dev70[7], "$SFSCAN$");
}

TEST_F(GetsfcTest, Td3280AnotherStationFailsTheExtraction)
{
    window(1995, 1, 1995, 365);
    run("3280FB", fixed_blocks({td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}}),
                                td3280("14739", "TMPD", 1995, 1, 3, {{0, 41}})},
                               20),
        20);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(texts("E46", "D3280H"), std::vector<std::string>{" Site ID mismatch within SURFACE data file: 14735 / 14739"});
}

TEST_F(GetsfcTest, Td3280RecordsOutsideTheLayoutStopWithTheEarlierDaysKept)
{
    window(1995, 1, 1995, 365);
    std::vector<Value3280> many(31, {0, 41});
    // The hours wrap after 23, so entries 24 to 30 are hours 0 to 6 again. Every hour is valid,
    // and the number of values, 31, is what breaks the layout. The second bad record is the
    // reverse: one value, at an hour 24 that the element format does not have.
    for (std::size_t i = 0; i < many.size(); ++i) many[i].hour = static_cast<int>(i % 24);
    for (const std::string& bad : {td3280("14735", "TMPD", 1995, 1, 3, many, ' ', -1, 0),
                                   td3280("14735", "TMPD", 1995, 1, 3, {{24, 41}})}) {
        fresh();
        window(1995, 1, 1995, 365);
        run("3280VB", variable_blocks({td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}}), bad}, 4));
        EXPECT_EQ(istat, 1);
        // The 24 hours of 2 January were complete before the bad record of 3 January and are kept.
        EXPECT_EQ(nrec, 24);
        // The failure is reported twice: by the decoder, which names the date, and by getsfc,
        // which gives up the extraction.
        EXPECT_EQ(texts("E43", "D3280L"),
                  std::vector<std::string>{" Internal read error for TD-3280 data for YR/MO/DY:   950103"});
        EXPECT_EQ(texts("E43"), std::vector<std::string>{" ERROR decoding weather data"});
    }
}

// ---- Malformed records -----------------------------------------------------

TEST_F(GetsfcTest, MalformedCardImages)
{
    // Letters in a number of the values, a bad overpunch, a short line.
    run("CD144", cd144("14735", 95, 1, 2, 5, {{14, "?50"}}) + "\n" + cd144("14735", 95, 1, 2, 6, {{47, " 72"}, {56, "5"}}).substr(0, 60) +
                     "\n" + cd144("14735", 95, 1, 2, 7, {{32, "1A32"}}) + "\n");
    // Only the third card causes the failure. The bad overpunch on the first costs its ceiling
    // alone. The second is cut at column 60, so its temperature and total cover are still there
    // while the opaque cover in column 79 is absent, hence 599. The letter in the third card's
    // pressure stops the run with two hours written.
    EXPECT_EQ(istat, 1);
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(texts("W43", "D144LV"), std::vector<std::string>{" OVERPUNCH #  1 NOT PROPERLY DECODED FOR HR 05"});
    EXPECT_EQ(hours[0].value(CLHT), 999);
    EXPECT_EQ(hours[1].value(TMPD), 222);
    EXPECT_EQ(hours[1].value(TSKC), 599);
    EXPECT_EQ(texts("E43", "D144LV"), std::vector<std::string>{" Internal read error for CD144 data for HR:  7"});
    EXPECT_EQ(texts("E43"), std::vector<std::string>{" ERROR decoding weather data"});

    // Letters in the date.
    fresh();
    // The month holds a letter O in place of a zero; 12 characters and 68 blanks make a full
    // 80-column card. The message gives the last date that did read, that of the first card.
    run("CD144", cd144("14735", 95, 1, 2, 5) + "\n" + "1473595O1020" + std::string(68, ' ') + "\n");
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(nrec, 1);
    EXPECT_EQ(texts("E43"),
              std::vector<std::string>{" Error decoding file header information after (YYMMDD) 950102; hour  5"});

    // VOKSA letters in the temperature.
    fresh();
    window(1985, 1, 1985, 365);
    run("VOKSA", voksa("14735", 85, 3, 1, 1, "050", "27", " 12", " 7A", "  ", "  ") + "\n");
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(texts("E43", "D028LV"), std::vector<std::string>{" Internal read error for VOKSA data for HR:  1"});
}

TEST_F(GetsfcTest, Td3280DatesThatDoNotReadAreCopiedToTheMessages)
{
    window(1995, 1, 1995, 365);
    std::string bad = td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}});
    // Offset 21 counts from 0.
    bad.replace(21, 2, "X1");  // the month
    run("3280FB", bad + "\n", 1);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(nrec, 0);
    // The first 32 characters of the record go into the message file as they were read. As no
    // record was read before it, the date in the error is all zeros.
    EXPECT_TRUE(has_line(msgs, bad.substr(0, 32)));
    EXPECT_EQ(texts("E43"),
              std::vector<std::string>{" Error decoding file header information after (YYMMDD) 000000; hour  0"});
}

TEST_F(GetsfcTest, LongLinesAreCutToTheBlock)
{
    window(1995, 1, 1995, 365);
    const std::string rec = td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}});
    // With one record a block, everything after column 318 must be dropped. Taken as further
    // records, the nines would break the run or add hours.
    run("3280FB", rec + std::string(100000, '9') + "\n", 1);
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours[0].value(TMPD), 50);

    fresh();
    window(1995, 1, 1995, 365);
    // The cut keeps the four length columns and the record but not the line end, so the blanks
    // lengthen the same line instead of forming a second one. They must end the block without an
    // error.
    run("3280VB", variable_blocks({rec}, 1).substr(0, rec.size() + 4) + std::string(100000, ' ') + "\n");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(hours.size(), 24u);
}

TEST_F(GetsfcTest, ReadErrorsAreCountedToTheirLimit)
{
    window(1995, 1, 1995, 365);
    std::string text;
    const std::string rec = td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}});
    // Unreadable variable-block lengths.
    text = "00X0" + rec + "\n" + "00X0" + rec + "\n" + "00X0" + rec + "\n" + "00X0" + rec + "\n";
    run("3280VB", text);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(texts("W42").size(), 3u);
    EXPECT_EQ(texts("W42")[0], " ERROR #  1 reading SURFACE file (MAX. # =  3)");
    EXPECT_EQ(texts("E42"), std::vector<std::string>{" MAX # ERRORS reading SURFACE file after (YYMMDD) 000000; hour  0"});
}

}  // namespace
}  // namespace skyvan_test

namespace skyvan_test {
namespace {

// A stage-1 run of a CD-144 archive: the extract after its headers, the
// QAOUT file with the same hours, the count reported.
TEST(SurfaceArchiveRun, Cd144ExtractionAndQa)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    // The first card is before the window and the last after it, so the two of 2 January are the
    // ones extracted.
    write_file(dir / "archive.txt", cd144("14735", 95, 1, 1, 23, {{47, " 40"}, {39, "27"}, {41, "12"}}) + "\n" +
                                        cd144("14735", 95, 1, 2, 1, {{47, " 41"}, {39, "28"}, {41, "10"}}) + "\n" +
                                        cd144("14735", 95, 1, 2, 2, {{47, " 42"}, {39, "29"}, {41, "08"}}) + "\n" +
                                        cd144("14735", 95, 1, 3, 1, {{47, " 43"}}) + "\n");
    const SkyvanRun run = run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n"
                                          "SURFACE\n   DATA archive.txt CD144 1\n   EXTRACT sf.ext\n   QAOUT sf.qa\n"
                                          "   XDATES 95/1/2 TO 95/1/2\n   LOCATION 00014735 42.75N 73.80W 0 85\n");
    EXPECT_EQ(run.status, 0);
    const auto ext = read_lines(dir / "sf.ext");
    const auto eoh = std::find(ext.begin(), ext.end(), "*** EOH: END OF SURFACE EXTRACT HEADERS");
    ASSERT_NE(eoh, ext.end());
    // The end-of-headers line plus two lines for each of the two hours makes 5, which is why the
    // dates are looked for at eoh[1] and eoh[3].
    ASSERT_EQ(ext.end() - eoh, 5);
    EXPECT_EQ(eoh[1].substr(0, 9), " 95010201");
    EXPECT_EQ(eoh[3].substr(0, 9), " 95010202");
    const auto qa = read_lines(dir / "sf.qa");
    // Guards the step of four lines back from the end in the next check.
    ASSERT_GE(qa.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(qa.end() - 4, qa.end()), std::vector<std::string>(eoh + 1, ext.end()));
    EXPECT_TRUE(has_line(run.messages, "         SURFACE    I49 SFEXT   :     2 SURFACE records extracted"));
    EXPECT_TRUE(has_line(run.messages, "         SURFACE    I49 GETSFC  : END-OF-DATA window encountered"));
    fs::remove_all(dir);
}

// The LOCATION station of a card-image archive given as the station
// number, right-justified to 8 characters, or with its leading zeros: each
// matches the archive's 5-character station; another station is E46.
TEST(SurfaceArchiveRun, LocationStationInAnyFormMatchesTheArchive)
{
    const fs::path dir = test_files::scratch_dir("skyvan");
    struct Archive {
        std::string format, text, modnam;
    };
    // Each archive names the header routine expected to report a mismatch; VOKSA shares that of
    // CD-144. The dates are from 1985 and 1995, so the window in the run's input spans both.
    const std::vector<Archive> archives = {
        {"CD144 1", cd144("14735", 95, 1, 2, 1, {{47, " 41"}}) + "\n" + cd144("14735", 95, 1, 2, 2) + "\n", "D144HD"},
        {"VOKSA", voksa("14735", 85, 3, 1, 1, "050", "27", " 12", " 72", "  ", "  ") + "\n" +
                      voksa("14735", 85, 3, 1, 2, "050", "27", " 12", " 72", "  ", "  ") + "\n",
         "D144HD"},
        {"3280FB",
         fixed_blocks({td3280("14735", "TMPD", 1995, 1, 2, {{0, 41}, {1, 42}}),
                       td3280("14735", "TMPD", 1995, 1, 3, {{0, 43}})},
                      1),
         "D3280H"},
    };
    struct Case {
        std::string station;
        bool matches;
    };
    const std::vector<Case> cases = {{"14735", true}, {"014735", true}, {"00014735", true}, {"14739", false},
                                     {"00014739", false}};
    for (const Archive& a : archives) {
        for (const Case& c : cases) {
            SCOPED_TRACE(a.format + " LOCATION " + c.station);
            write_file(dir / "archive.txt", a.text);
            // Without this, the extract of the previous case could be read back if a run wrote
            // none.
            fs::remove(dir / "sf.ext");
            const SkyvanRun run = run_skyvan(dir, "JOB\n   REPORT report.out\n   MESSAGES messages.out\n"
                                                  "SURFACE\n   DATA archive.txt " + a.format + "\n   EXTRACT sf.ext\n"
                                                  "   XDATES 85/1/1 TO 95/1/31\n   LOCATION " + c.station +
                                                  " 42.75N 73.80W 0 85\n");
            const auto mismatch = holding(run.messages, " E46 " + a.modnam + "  : Site ID mismatch between data file");
            const auto ext = read_lines(dir / "sf.ext");
            const auto eoh = std::find(ext.begin(), ext.end(), "*** EOH: END OF SURFACE EXTRACT HEADERS");
            ASSERT_NE(eoh, ext.end());
            if (c.matches) {
                EXPECT_EQ(run.status, 0);
                EXPECT_TRUE(mismatch.empty());
                // Two hours, or two days of 24 hours for the element
                // archive, each hour two lines.
                EXPECT_EQ(ext.end() - eoh - 1, a.modnam == "D3280H" ? 96 : 4);
            } else {
                EXPECT_NE(run.status, 0);
                ASSERT_EQ(mismatch.size(), 1U);
                // The message shows the station cut to its last five characters, so 14739 and
                // 00014739 give the same text.
                EXPECT_TRUE(mismatch[0].ends_with("LOCATION = 14739; SURFACE file = 14735")) << mismatch[0];
                // The headers are still written, but no hour follows them.
                EXPECT_EQ(ext.end() - eoh, 1);
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace skyvan_test
