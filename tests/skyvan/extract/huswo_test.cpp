// The HUSWO reader: the header's variable list, the values of an hour,
// the cloud layers of automated hours, the ASOS flags, sequence, station
// and window, and malformed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/sfcfile.hpp"
#include "tests/skyvan/data/text_archives.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using namespace skyvan;

// Holds what the last read produced, so that a test calls read and then looks at the members. A
// test that reads more than once must call fresh in between, because hours grows with each read
// while the other members are overwritten.
class HuswoTest : public SkyvanTest {
protected:
    void SetUp() override
    {
        SkyvanTest::SetUp();
        prepare();
    }
    // The SURFACE station 94849, window 1990/1/1 to 1995/12/31, its
    // elevation given.
    void prepare()
    {
        surface_station("94849", "HUSWO");
        // An elevation is given here so that sethus writes no W46 note. The test of that note
        // takes it away again.
        surface_elevation(210.0F);
        window(1990, 1, 1, 1995, 12, 31);
    }
    void window(int y1, int m1, int d1, int y2, int m2, int d2)
    {
        // Each bound is handed on as a year and the julian day of the date in that year.
        surface_window(y1, julian(y1, m1, d1), y2, julian(y2, m2, d2));
    }
    void fresh()
    {
        // The new state has no station or window, so prepare must follow it. The three status
        // numbers are not reset: after a rejected header nrec and istat still hold the values of
        // the read before, and only set_status can be checked.
        fresh_state();
        prepare();
        hours.clear();
    }
    // Reads the archive of header line head and lines through sethus and
    // rdhusw (rdhusw only when sethus accepted the header).
    void read(const std::string& head, const std::vector<std::string>& lines)
    {
        std::string text = head + "\n";
        for (const auto& l : lines) text += l + "\n";
        write_file(dir / "archive.txt", text);
        open_extraction("archive.txt");
        sethus(*s, set_status);
        if (set_status == 0) rdhusw(*s, nrec, istat);
        // Both units are closed before the extracted hours, the screen file and the messages are
        // read back.
        EXPECT_TRUE(platform::ok(s->io.units.close(s->archives.SF_UNIT)));
        EXPECT_TRUE(platform::ok(s->io.units.close(98)));
        for (const auto& h : extracted_hours()) hours.push_back(h);
        screen = read_lines(dir / "screen.out");
        msgs = messages();
    }
    // Builds the header and the lines from the same variable list, so that the columns agree.
    // Tests of a bad header or a damaged line use the other overload, which takes raw text.
    void read(const std::vector<HuswoHour>& hs, const std::vector<int>& vars = huswo_all())
    {
        std::vector<std::string> lines;
        for (const auto& h : hs) lines.push_back(huswo_line(h, vars));
        read(huswo_header(vars), lines);
    }
    // The message lines of routine modnam with code code.
    std::vector<std::string> coded(const std::string& code, const std::string& modnam = "RDHUSW  ") const
    {
        // The colon follows the routine name directly, so modnam must be padded to eight
        // characters, as in "SETHUS  ". A shorter name matches nothing, and a check for no
        // messages would then pass without meaning.
        return holding(msgs, " " + code + " " + modnam + ":");
    }

    // They start at -1, so a 0 or 1 found after a read was put there by a reader.
    int set_status = -1, nrec = -1, istat = -1;
    std::vector<SurfaceRecord> hours;
    std::vector<std::string> screen, msgs;
};

// Makes one record. The values are keyed by HUSWO variable number, and an indicator of 'A' marks
// the hour as automated. Station, year and month keep the defaults of HuswoHour, which the tests
// see as 94849 and January 1993; other dates are set on the result.
HuswoHour at(int dy, int hr, std::map<int, std::string> values = {}, char indicator = ' ')
{
    HuswoHour h;
    h.dy = dy;
    h.hr = hr;
    h.values = std::move(values);
    h.indicator = indicator;
    return h;
}

TEST_F(HuswoTest, ValuesOfAnHour)
{
    read({at(1, 1, {{5, "8"}, {6, "3"}, {7, "-12.3"}, {8, "-15.0"}, {9, "77"}, {10, "987"}, {11, "355"}, {12, "5.1"},
                    {13, "16.1"}, {14, "1500"}, {15, "21999999"}, {19, "12 "}}),
          at(1, 2, {{14, "77777"}, {15, "21419999"}, {19, "003M"}}),
          at(1, 3, {{14, "99999"}, {15, "99999999"}, {19, "005A"}}),
          at(1, 4, {{15, "00009999"}})});
    EXPECT_EQ(set_status, 0);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nrec, 4);
    ASSERT_EQ(hours.size(), 4u);
    const SurfaceRecord& h = hours[0];
    EXPECT_EQ(h.yr, 93);
    EXPECT_EQ(h.mo, 1);
    EXPECT_EQ(h.dy, 1);
    EXPECT_EQ(h.hr, 1);
    // Variables 5 and 6 are packed into one number: 8 * 100 + 3 = 803.
    EXPECT_EQ(h.value(TSKC), 803);
    // Temperatures, pressure, wind speed and visibility are kept in tenths as integers, so -12.3
    // becomes -123 and 987 becomes 9870.
    EXPECT_EQ(h.value(TMPD), -123);
    EXPECT_EQ(h.value(DPTP), -150);
    EXPECT_EQ(h.value(RHUM), 77);
    EXPECT_EQ(h.value(PRES), 9870);
    // The direction goes from degrees to tens of degrees, and 355 gives 35, not 36.
    EXPECT_EQ(h.value(WDIR), 35);
    EXPECT_EQ(h.value(WSPD), 51);
    EXPECT_EQ(h.value(HZVS), 161);
    // The height is kept in hundreds: 1500 becomes 15.
    EXPECT_EQ(h.value(CLHT), 15);
    EXPECT_EQ(h.value(PWTH), 1);
    // The amount 12 is stored times 100, and the blank after it is its flag.
    EXPECT_EQ(h.value(PRCP), 1200);
    EXPECT_EQ(h.value(SLVP), 99999);
    EXPECT_EQ(h.value(ASKY), 99);  // not an automated hour
    EXPECT_EQ(h.value(ACHT), 999);
    EXPECT_EQ(h.flag, 'N');
    // Missing codes become the variables' own.
    const SurfaceRecord& m = hours[1];
    // The code 77777 becomes 300, which differs from the 999 that 99999 gives in the third hour.
    EXPECT_EQ(m.value(CLHT), 300);
    EXPECT_EQ(m.value(PWTH), 3);
    // The flag M makes the amount missing, although the digits 003 stand before it.
    EXPECT_EQ(m.value(PRCP), -9);
    EXPECT_EQ(m.value(TSKC), 9999);
    EXPECT_EQ(m.value(TMPD), 999);
    EXPECT_EQ(m.value(DPTP), 999);
    EXPECT_EQ(m.value(RHUM), 999);
    EXPECT_EQ(m.value(PRES), 99999);
    EXPECT_EQ(m.value(WDIR), 999);
    EXPECT_EQ(m.value(WSPD), 999);
    EXPECT_EQ(m.value(HZVS), 99999);
    EXPECT_EQ(hours[2].value(CLHT), 999);
    EXPECT_EQ(hours[2].value(PWTH), 8);
    // With the flag A the amount is still kept, 5 * 100 = 500, but the counts below list it as an
    // accumulation and not as a valid amount.
    EXPECT_EQ(hours[2].value(PRCP), 500);
    EXPECT_EQ(hours[3].value(PWTH), 0);
    EXPECT_EQ(hours[3].value(PRCP), 0);
    // The counts closing the reading.
    const auto notes = coded("I49");
    // One note for the end of the file, with the number of records, and eight counts.
    ASSERT_EQ(notes.size(), 9u);
    EXPECT_EQ(notes[0], std::string("         SURFACE    I49 RDHUSW  :") + " End of file after record:                 " + "    4");
    // The four hours have weather types 1, 3, 8 and 0, which give one liquid, one mixed and one
    // undetermined; type 0 enters none of these counts. The amounts give one valid, one
    // accumulated and one missing, and the fourth hour, without an amount, is in none of the
    // three.
    const std::vector<std::string> counts = {
        " The # of records with none reported for PWTH is:       0",
        " The number of records with liquid precipitation is:     1",
        " The number of records with frozen precipitation is:     0",
        " The # of hours with both liquid and frozen precip is    1",
        " The # of hours with an undetermined PWTH code is:      1",
        " The number of hours with valid non-zero precip is:     1",
        " The number of hours with an accumulation flag is:      1",
        " The # of hours with a deleted or missing flag is:      1"};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(notes[i + 1], "         SURFACE    I49 RDHUSW  :" + counts[i]);
    }
    EXPECT_TRUE(coded("E44").empty());
    // No elevation note when LOCATION gives one.
    EXPECT_TRUE(coded("W46", "SETHUS  ").empty());
}

TEST_F(HuswoTest, PresentWeather)
{
    // The types are 0 for no precipitation, 1 liquid, 2 frozen, 3 both, 8 undetermined and 9 none
    // reported. The cases fit a field of two-digit codes filled up with 99: 21 alone gives 1, 41
    // alone gives 2, and 21 with 41 gives 3. A leading 99 does not end the search, so 99219999
    // gives 1, while 91 counts as frozen.
    struct Case {
        std::string field;
        int type;
    } cases[] = {{"        ", 9}, {"99999999", 8}, {"00009999", 0}, {"00000000", 0}, {"21999999", 1},
                 {"21419999", 3}, {"41999999", 2}, {"29999999", 0},  {"99219999", 1}, {"61919999", 2},
                 {"91999999", 2}, {"30999999", 1}, {"51319999", 3}};
    for (const auto& c : cases) EXPECT_EQ(huswx(c.field), c.type) << '"' << c.field << '"';
}

TEST_F(HuswoTest, CloudLayers)
{
    // A layer is a two-digit cover code and a three-digit height, so 04025 is code 04 at 25. The
    // sky value follows the greatest cover: with 02010, 04020 and 06030 code 06 gives 10, while
    // the height 20 comes from the second layer. When no layer is above 2, the height is 77777, as
    // for 02005.
    struct Case {
        std::string l1, l2, l3;
        int sky, height;
    } cases[] = {
        {"04025", "99999", "99999", 7, 25},   // one scattered layer
        {"99999", "06030", "07040", 99, 77777},  // no first layer: the others are not looked at
        {"00000", "99999", "99999", 0, 77777},
        {"02010", "04020", "06030", 10, 20},  // the first layer above 2 gives the height
        {"06010", "04020", "07030", 10, 10},
        {"04012", "99050", "99999", 7, 12},   // code 99 does not replace
        {"09999", "99999", "99999", 99, 999},
        {"02005", "99999", "99999", 3, 77777},
    };
    for (const auto& c : cases) {
        int sky = 0, height = 0;
        EXPECT_TRUE(doclds(*s, 93, 1, 2, 3, c.l1, c.l2, c.l3, sky, height));
        EXPECT_EQ(sky, c.sky) << c.l1 << ' ' << c.l2 << ' ' << c.l3;
        EXPECT_EQ(height, c.height) << c.l1 << ' ' << c.l2 << ' ' << c.l3;
    }
    EXPECT_TRUE(coded("W49", "DOCLDS  ").empty());
    int sky = 0, height = 0;
    // A cover code that is a number but not a known one, here 05, makes the sky missing and writes
    // a warning, yet the call still succeeds. Only a layer that cannot be read as a number, as in
    // the last check, returns false.
    EXPECT_TRUE(doclds(*s, 93, 1, 2, 3, "05010", "99999", "99999", sky, height));
    EXPECT_EQ(sky, 99);
    // doclds is called directly in this test, so the messages must be fetched here; otherwise read
    // does it.
    msgs = messages();
    const auto w = coded("W49", "DOCLDS  ");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], "  930102 SURFACE    W49 DOCLDS  : DOCLDS: ASOS cloud cover invalid for (yy/mm/dd/hh)  93/ 01/ 02/ 03");
    EXPECT_FALSE(doclds(*s, 93, 1, 2, 3, "0x025", "99999", "99999", sky, height));
}

TEST_F(HuswoTest, LayersOnlyOnAutomatedRecords)
{
    // The two records carry the same values and differ only in the indicator, so the layer 04025
    // must show in the first hour alone.
    read({at(1, 1, {{5, "4"}, {6, "2"}, {16, "04025"}}, 'A'), at(1, 2, {{5, "4"}, {6, "2"}, {16, "04025"}})});
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].value(ASKY), 7);
    EXPECT_EQ(hours[0].value(ACHT), 25);
    // The layers do not replace the observed cover: variables 5 and 6 still give 4 * 100 + 2.
    EXPECT_EQ(hours[0].value(TSKC), 402);
    EXPECT_EQ(hours[0].flag, 'A');  // the record's indicator, the table's date not reached
    EXPECT_EQ(hours[1].value(ASKY), 99);
    EXPECT_EQ(hours[1].value(ACHT), 999);
    EXPECT_EQ(hours[1].flag, 'N');
}

TEST_F(HuswoTest, AsosFlagAgainstTheCommissioningDate)
{
    // 94849 was commissioned on 1995-06-14.
    std::vector<HuswoHour> hs;
    // Hours 1 to 24 fall on the 10th, and numbers 25 and 26 become hours 1 and 2 of the 11th. That
    // is just enough to pass the 24 warnings after which the messages change their code.
    for (int hr = 1; hr <= 26; ++hr) {
        HuswoHour h = at(10 + (hr - 1) / 24, (hr - 1) % 24 + 1, {}, 'A');
        h.yr = 1995, h.mo = 6;
        hs.push_back(h);
    }
    // This record has a blank indicator but lies after the commissioning date, the opposite
    // mismatch.
    HuswoHour after = at(20, 5);
    after.yr = 1995, after.mo = 6;
    hs.push_back(after);
    read(hs);
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 27u);
    for (const auto& h : hours) EXPECT_EQ(h.flag, 'A');
    const std::string prior = " Data flag = ASOS prior to the Commission Date;  ASOS data flag used for hour: ";
    const auto w = coded("W49");
    // 24 warnings and the closing note. Later mismatches are written with code I49 instead.
    ASSERT_EQ(w.size(), 25u);
    EXPECT_EQ(w[0], "  950610 SURFACE    W49 RDHUSW  :" + prior + " 1");
    EXPECT_EQ(w[23], "  950610 SURFACE    W49 RDHUSW  :" + prior + "24");
    EXPECT_EQ(w[24], "  950610 SURFACE    W49 RDHUSW  :  NOTE: Additional messages regarding ASOS flag/CommDate "
                     "mismatches included in message file.");
    // The counts that close the reading are I49 messages too, so the text is needed to pick out
    // the mismatches: two from the 11th and one from the 20th.
    const auto i = holding(coded("I49"), "Data flag");
    ASSERT_EQ(i.size(), 3u);
    EXPECT_EQ(i[0], "  950611 SURFACE    I49 RDHUSW  :" + prior + " 1");
    EXPECT_EQ(i[2], "  950620 SURFACE    I49 RDHUSW  : Data flag does NOT = ASOS but Commission Date DOES; ASOS is "
                    "assumed for hour:  5");

    // A station the table does not hold.
    fresh();
    // The station of the records is changed below to match, since a difference would stop the
    // reading with E47.
    s->path(SURFACE).SITEID = common::fit("12345", 8);
    HuswoHour h = at(1, 1, {}, 'A');
    h.wban = "12345";
    read({h});
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].flag, 'A');
    EXPECT_EQ(coded("W49").at(0), "  930101 SURFACE    W49 RDHUSW  : Data flag = ASOS but CommissionDate not found; "
                                  "ASOS data flag used for hour:  1");
}

TEST_F(HuswoTest, DatesOutsideTheFormatsYears)
{
    HuswoHour early = at(31, 23, {{5, "4"}, {6, "2"}, {16, "04025"}}, 'A');
    early.yr = 1989, early.mo = 12;
    window(1989, 12, 31, 1990, 12, 31);
    std::vector<HuswoHour> hs = {early, at(1, 1, {{5, "4"}, {6, "2"}, {16, "04025"}}, 'A'), at(1, 2, {{5, "4"}, {6, "2"}})};
    // The default year would put these two hours outside the window.
    hs[1].yr = hs[2].yr = 1990;
    read(hs);
    EXPECT_EQ(istat, 0);
    const auto w = coded("W40");
    // The pair of warnings is written once, with the date of the first record.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "  891231 SURFACE    W40 RDHUSW  : SURFACE observations are outside range of valid dates for "
                    "HUSWO format: 19900101-19951231");
    EXPECT_EQ(w[1], "  891231 SURFACE    W40 RDHUSW  :  Cloud cover will be set to missing for ASOS records!");
    ASSERT_EQ(hours.size(), 3u);
    // The two hours of 1990 lie within the valid dates but lose their cloud values as well, and so
    // does the one without the automated indicator.
    for (const auto& h : hours) {
        EXPECT_EQ(h.value(TSKC), 9999);
        EXPECT_EQ(h.value(ASKY), 99);
        EXPECT_EQ(h.value(ACHT), 999);
    }
}

TEST_F(HuswoTest, SequenceStationAndWindow)
{
    read({at(1, 1), at(1, 2), at(1, 2), at(1, 3)});
    EXPECT_EQ(istat, 1);
    // The repeated hour 2 is the third record. An equal time counts as out of sequence just as an
    // earlier one does, and nrec stays at the two records before it.
    EXPECT_EQ(nrec, 2);
    EXPECT_EQ(hours.size(), 2u);  // what was written stays
    ASSERT_EQ(coded("E44").size(), 1u);
    EXPECT_EQ(coded("E44")[0], "  930101 SURFACE    E44 RDHUSW  : HUSWO data is out-of-sequence at (Yr,Mn,Dy,Hr):   93   1   1   2");

    fresh();
    read({at(1, 2), at(1, 1)});
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(coded("E44").size(), 1u);

    // Another station on LOCATION, then within the file.
    fresh();
    // Only the LOCATION side changes; the record keeps 94849, so the very first one fails and no
    // hour is written.
    s->path(SURFACE).SITEID = common::fit("14732", 8);
    read({at(1, 1)});
    EXPECT_EQ(istat, 1);
    EXPECT_TRUE(hours.empty());
    EXPECT_EQ(coded("E47").at(0), "  930101 SURFACE    E47 RDHUSW  : Site ID mismatch between data file and LOCATION "
                                  "keyword. LOCATION = 14732; SURFACE file = 94849");
    fresh();
    HuswoHour other = at(1, 2);
    other.wban = "14732";
    read({at(1, 1), other});
    EXPECT_EQ(istat, 1);
    // The first record is compared with LOCATION and passes; the second then differs from it, and
    // the hour already written stays.
    EXPECT_EQ(hours.size(), 1u);
    EXPECT_EQ(coded("E47").at(0), "  930101 SURFACE    E47 RDHUSW  : Site ID mismatch within SURFACE data file: 94849 / 14732");

    // The window: hours before it are passed over, the first after it ends
    // the reading.
    fresh();
    window(1993, 1, 2, 1993, 1, 2);
    read({at(1, 24), at(2, 1), at(2, 2), at(3, 1), at(3, 2)});
    EXPECT_EQ(istat, 0);
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].dy, 2);
    EXPECT_EQ(hours[0].hr, 1);
    // The fourth record, hour 1 of the 3rd, is the one that ends the reading, and it is included
    // in the count.
    EXPECT_EQ(coded("I49").at(0), "         SURFACE    I49 RDHUSW  : End of extract window after record:           4");
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0], "+  Stage 1: Extracting surface data for month-day-year 01-02-1993");

    fresh();
    window(1994, 1, 1, 1994, 12, 31);
    read({at(1, 1), at(1, 2)});
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nrec, 0);
    // Finding nothing is reported with E44, the code of the sequence error, but istat stays 0. The
    // code alone therefore does not tell that the reading failed.
    EXPECT_EQ(coded("E44").at(0), "         SURFACE    E44 RDHUSW  : No records extracted!  Check extract dates.");
}

TEST_F(HuswoTest, HeaderVariableNumbers)
{
    // A short list: only the variables named are read.
    read({at(1, 1, {{7, "1.5"}, {11, "90"}, {12, "2.0"}})}, {7, 11, 12});
    EXPECT_EQ(set_status, 0);
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].value(TMPD), 15);
    EXPECT_EQ(hours[0].value(WDIR), 9);
    EXPECT_EQ(hours[0].value(WSPD), 20);
    // Variables 5 and 6 are not in the list, so the cover takes its missing value.
    EXPECT_EQ(hours[0].value(TSKC), 9999);

    // Accepted numbers are whole and run from 3 to 20, so 21 and 0 lie just outside or below. Each
    // header has five fields, enough to get past the check for too few.
    struct Case {
        std::string header, field;  // the field as the message shows it (A5, trailing blanks dropped)
    } cases[] = {
        {"WBAN YYYYMMDDHH 3 4 21", "21"},
        {"WBAN YYYYMMDDHH 3 0 5", "0"},
        {"WBAN YYYYMMDDHH 3 X4 5", "X4"},
        {"WBAN YYYYMMDDHH 3 4.5 5", "4.5"},
    };
    for (const auto& c : cases) {
        fresh();
        // No data lines are needed, because rdhusw is not called after a rejected header.
        read(c.header, {});
        EXPECT_EQ(set_status, 1) << c.header;
        EXPECT_EQ(coded("E47", "SETHUS  ").at(0), "         SURFACE    E47 SETHUS  : Error converting HUSWO variable ID: " + c.field)
            << c.header;
    }
    // More variables than the list holds.
    fresh();
    std::string many = "WBAN YYYYMMDDHH";
    for (int i = 0; i < 40; ++i) {
        // The numbers cycle through 3 to 20, so each one is valid by itself and only their count
        // of 40 can be refused.
        many += ' ';
        many += std::to_string(3 + i % 18);
    }
    read(many, {});
    EXPECT_EQ(set_status, 1);
    EXPECT_EQ(coded("E47", "SETHUS  ").size(), 1u);
    // Four fields.
    fresh();
    read("WBAN YYYYMMDDHH 3 4", {});
    EXPECT_EQ(set_status, 1);
    // The message comes from DEF256 and names SAMSON, although the header is a HUSWO one.
    EXPECT_EQ(holding(msgs, " E45 DEF256  : NO DATA FIELDS DEFINED FOR SAMSON FILE").size(), 1u);
    // The elevation note when LOCATION gives none.
    fresh();
    // This must come after fresh, whose prepare gives an elevation. Pathway numbers start at 1,
    // hence the index.
    s->stations.elevation_given[SURFACE - 1] = false;
    read({at(1, 1)});
    const auto w = coded("W46", "SETHUS  ");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "         SURFACE    W46 SETHUS  : NO SURFACE elev specified on LOCATION keyword or from HUSWO "
                    "file, default of 0m assumed;");
    EXPECT_EQ(w[1], "         SURFACE    W46 SETHUS  :  Recommend specifying station elevation.");
}

TEST_F(HuswoTest, MalformedLinesStopTheReading)
{
    std::string good = huswo_line(at(1, 1), huswo_all());
    std::string letters = huswo_line(at(1, 2, {{7, "1x.5"}}), huswo_all());
    read(huswo_header(huswo_all()), {good, letters});
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(hours.size(), 1u);
    // The message names the variable by its HUSWO number, 7, and the record by its place in the
    // file.
    EXPECT_EQ(coded("E43").at(0), "  930101 SURFACE    E43 RDHUSW  : Error decoding  variable #   7  REC #    2");

    // The station, a blank and the ten-digit date fill the first 16 characters, so substr(16)
    // keeps the rest of a good line behind a damaged date. Errors in the date give E42, those in
    // the values E43. The bad cloud layer needs the indicator 'A', since layers are used only on
    // automated records.
    struct Case {
        std::string what, line, code;
    } cases[] = {
        {"a short record", good.substr(0, 60), "E43"},
        {"letters in the date", "94849 1993O10101" + good.substr(16), "E42"},
        {"a month 13", "94849 1993130101" + good.substr(16), "E42"},
        {"an hour 25", "94849 1993010125" + good.substr(16), "E42"},
        {"a bad cloud layer", huswo_line(at(1, 1, {{16, "0x025"}}, 'A'), huswo_all()), "E43"},
        {"letters in the precipitation", huswo_line(at(1, 1, {{19, "1x "}}), huswo_all()), "E43"},
    };
    for (const auto& c : cases) {
        fresh();
        read(huswo_header(huswo_all()), {c.line});
        EXPECT_EQ(istat, 1) << c.what;
        EXPECT_TRUE(hours.empty()) << c.what;
        EXPECT_EQ(coded(c.code).size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace skyvan_test
