// The background and ozone sector pages, on a state whose value arrays the
// pre-scan sized for six sectors of the longest qualifier; each test sets
// the qualifiers, values and units it needs.
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "common/text.hpp"
#include "page_lines.hpp"
#include "plumex/summary/inpsum.hpp"
#include "plumex/summary/pages.hpp"

namespace {

using plumex_test::StateTest;
using summary_test::blanks;
using summary_test::body;
using summary_test::pages;
using summary_test::V;

// A whole number from 1 to 9999 under E9.4: the point, its digits padded
// with zeros to four, then the exponent of ten that gives it.
std::string e94(int v)
{
    // For 12 the digits become 12000, cut to 1200, and the length 2 gives the exponent: .1200E+02.
    // A number of five digits would lose its last one, hence the limit of 9999.
    const std::string digits = std::to_string(v);
    std::string out = ".";
    out.append((digits + "000").substr(0, 4)).append("E+0").append(std::to_string(digits.size()));
    return out;
}

// Three lines of eight pairs (hour, value), the values first to first + 23.
V eight_pairs(int first)
{
    // Hours below 10 get a blank in front so that the columns line up. With first = 25 the second
    // line opens with hour 9 and the value 33. The three blanks after the last pair are trimmed,
    // as they are in the pages compared.
    V out;
    for (int line = 0; line < 3; ++line) {
        std::string l = "   ";
        for (int h = 8 * line + 1; h <= 8 * line + 8; ++h) {
            l.append(h < 10 ? " " : "").append(std::to_string(h)).append("  ").append(e94(first + h - 1));
            l.append("   ");
        }
        out.emplace_back(common::trimr(l));
    }
    return out;
}

// The state is sized but not fed, so flags, units and values are what the tests put there.
class SectorPageTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        // MHRDOW7 needs the most values: 12 months by 24 hours by 7 days is 2016. Naming it once
        // for background and once for ozone sizes both arrays for any shorter qualifier.
        size("CO STARTING\nCO O3SECTOR 30 90 150 210 270 330\nCO O3VALUES SECT1 MHRDOW7 1\nCO FINISHED\n"
             "SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO BGSECTOR 30 90 150 210 270 330\n"
             "SO BACKGRND SECT1 MHRDOW7 1\nSO FINISHED\nRE STARTING\nRE DISCCART 100 100\nRE FINISHED\n");
        // The tests write to index 2016 and to sector 6, so the extents are checked before any of
        // them does.
        ASSERT_EQ(s->bg.BACKGRND.extent(1), 2016);
        ASSERT_EQ(s->bg.BACKGRND.extent(2), 6);
        ASSERT_EQ(s->o3.O3VARY.extent(1), 2016);
    }
    // Background qualifier flag on sector with the values first, first + 1, ...
    void background(int sector, const std::string& flag, double first = 1.0)
    {
        // Sectors count from 1 here, as in the page titles and the value array, but the flag array
        // counts from 0.
        s->bg.BFLAG[static_cast<std::size_t>(sector - 1)] = flag;
        // The whole column is filled with rising numbers even when the qualifier uses few of them.
        // A page that picks the wrong index then prints a value that gives it away.
        for (int k = 1; k <= 2016; ++k) s->bg.BACKGRND(k, sector) = first + k - 1;
    }
    std::vector<V> background_pages(int from, int to)
    {
        // Both ends are included, and the sectors are printed one call after another, so page
        // breaks between them show as well.
        for (int i = from; i <= to; ++i) plumex::prtbkg(*s, i);
        return pages(report());
    }
};

TEST_F(SectorPageTest, AnnualAndSeasonPagesCarryTheirSectorAndUnits)
{
    s->bg.BACKUNITS = "PPB";
    background(1, "ANNUAL", 7.0);
    background(3, "ANNUAL", 12.5);
    std::vector<V> got = background_pages(1, 3);
    // Sector 2 has no flag, so the second page found is that of sector 3.
    ASSERT_EQ(got.size(), 2u);  // the blank sector 2: no page, no page break
    EXPECT_EQ(body(got[1]), (V{"", blanks(31) + "* SECT3 ANNUAL (NON-VARYING) BACKGROUND CONCENTRATION (PPB  ) *", "",
                               blanks(38) + ".12500E+02"}));

    fresh();
    SetUp();
    s->bg.BACKUNITS = "UG/M3";
    // Four seasons starting at 1.5 give 1.5, 2.5, 3.5 and 4.5, which print as .15000E+01 and so
    // on.
    background(2, "SEASON", 1.5);
    got = background_pages(2, 2);
    ASSERT_EQ(got.size(), 1u);
    std::string rule = blanks(20);
    for (int k = 0; k < 40; ++k) rule += "- ";
    // A six-letter heading and nine blanks span 15 columns, the same as a ten-character value and
    // five blanks. FALL gets a blank in front to fill its six.
    const std::string gap = blanks(9);
    EXPECT_EQ(body(got[0]),
              (V{"", blanks(31) + "* SECT2 BACKGROUND CONCENTRATIONS WHICH VARY SEASONALLY (UG/M3) *", "",
                 blanks(40) + "WINTER" + gap + "SPRING" + gap + "SUMMER" + gap + " FALL", std::string(common::trimr(rule)),
                 "", blanks(38) + ".15000E+01" + blanks(5) + ".25000E+01" + blanks(5) + ".35000E+01" + blanks(5) +
                         ".45000E+01"}));
}

TEST_F(SectorPageTest, MonthPageUnderItsMonthNames)
{
    s->bg.BACKUNITS = "PPB";
    background(6, "MONTH");
    std::string rule = " ";
    for (int k = 0; k < 65; ++k) rule += "- ";
    std::string values = blanks(5);
    // Months 1 to 9 share the exponent 01, so the loop can put the digit straight into the text.
    // From 10 on the exponent is 02, so those three are written out.
    for (int m = 1; m <= 9; ++m) values.append("0.").append(std::to_string(m)).append("00E+01 ");
    values += "0.100E+02 0.110E+02 0.120E+02";
    EXPECT_EQ(body(background_pages(6, 6).at(0)),
              (V{"", blanks(33) + "* SECT6 BACKGROUND CONCENTRATIONS WHICH VARY MONTHLY (PPB  ) *", "",
                 "       JANUARY  FEBRUARY   MARCH     APRIL      MAY       JUNE      JULY     AUGUST   SEPTEMBER  "
                 "OCTOBER  NOVEMBER  DECEMBER",
                 "", std::string(common::trimr(rule)), "", values}));
}

TEST_F(SectorPageTest, WindSpeedAndUnknownQualifiersGiveNoPage)
{
    background(1, "WSPEED");
    background(2, "HOURLY");
    background(3, "");
    // Pages start at a form feed, and lines before the first one are dropped in the split. Hence
    // the second check on the raw report, which would also catch a stray line without a page.
    EXPECT_TRUE(background_pages(1, 3).empty());
    EXPECT_TRUE(report().empty());
}

TEST_F(SectorPageTest, SeasonByDayTypeBlocksRunDayOuterSeasonInner)
{
    s->bg.BACKUNITS = "PPM";
    background(4, "SHRDOW");
    const std::vector<V> got = background_pages(4, 4);
    ASSERT_EQ(got.size(), 1u);
    const V b = body(got[0]);
    std::string heading = "  ";
    for (int k = 0; k < 8; ++k) heading += "HOUR   BKGRND   ";
    std::string rule = " ";
    for (int k = 0; k < 65; ++k) rule += "- ";
    V want = {"",
              blanks(9) + "* SECT4 BACKGROUND CONCENTRATIONS WHICH VARY SEASONALLY, DIURNALLY AND BY DAY OF WEEK "
                          "(SHRDOW) (PPM  ) *",
              "", std::string(common::trimr(heading)), std::string(common::trimr(rule))};
    const char* days[] = {"WEEKDAY", "SATURDAY", "SUNDAY"};
    const char* seasons[] = {"WINTER", "SPRING", "SUMMER", " FALL "};
    int first = 1;
    for (const char* d : days) {
        // Each block takes the next 24 values, with seasons changing faster than days: WINTER on
        // SUNDAY comes after two days of 96 values and starts at 193.
        for (const char* e : seasons) {
            want.push_back(blanks(46) + "SEASON = " + e + ";  DAY OF WEEK = " + d);
            for (const std::string& l : eight_pairs(first)) want.push_back(l);
            first += 24;
        }
    }
    // Three days by four seasons by 24 hours use 288 values, so this confirms the count made by
    // the loops of the test itself.
    ASSERT_EQ(first, 289);
    EXPECT_EQ(b, want);
}

TEST_F(SectorPageTest, HourOfDayPageInSixPairs)
{
    s->bg.BACKUNITS = "PPB";
    background(1, "HROFDY", 100.0);
    const V b = body(background_pages(1, 1).at(0));
    // Three lines around the title, three of heading, four of values with six pairs each, and one
    // empty line at the end make 11, so index 10 is the last.
    ASSERT_EQ(b.size(), 3u + 3 + 4 + 1);
    EXPECT_EQ(b[1], blanks(20) + "* SECT1 BACKGROUND CONCENTRATIONS WHICH VARY FOR EACH HOUR OF THE DAY (PPB  ) *");
    EXPECT_EQ(b[3], "     HOUR    BKGRND      HOUR    BKGRND      HOUR    BKGRND      HOUR    BKGRND      HOUR    "
                    "BKGRND      HOUR    BKGRND");
    // Hours 19 to 24 hold 118 to 123.
    EXPECT_EQ(b[9], "      19   .11800E+03     20   .11900E+03     21   .12000E+03     22   .12100E+03     23   "
                    ".12200E+03     24   .12300E+03");
    EXPECT_EQ(b[10], "");
}

TEST_F(SectorPageTest, MonthByWeekdayOzoneGivesAPagePerDay)
{
    plumex::Ozone& z = s->o3;
    z.OZONEUNITS = "PPB";
    z.O3FLAG[1] = "MHRDOW7";
    // Value k is k itself, so each number on a page tells its place in the array.
    for (int k = 1; k <= 2016; ++k) z.O3VARY(k, 2) = k;
    plumex::prto3vals(*s, 2);
    const std::vector<V> got = pages(report());
    ASSERT_EQ(got.size(), 7u);
    const char* days[] = {"MONDAY", "TUESDAY", "WEDNESDY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    const char* months[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE",
                            "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    for (int d = 0; d < 7; ++d) {
        const V b = body(got[static_cast<std::size_t>(d)]);
        ASSERT_EQ(b.size(), 5u + 12 * 4) << d;
        EXPECT_EQ(b[1], blanks(19) + "* SECT2 OZONE CONCENTRATIONS (PPB  )  WHICH VARY MONTHLY, DIURNALLY AND BY DAY "
                                     "OF WEEK (MHRDOW7) *");
        EXPECT_TRUE(b[3].starts_with("  HOUR   O3VALS   HOUR   O3VALS"));
        for (int m = 0; m < 12; ++m) {
            // A month takes four lines, its heading and three of values, after five lines at the
            // top of the page.
            const std::size_t at = 5 + 4 * static_cast<std::size_t>(m);
            EXPECT_EQ(b[at], blanks(46) + "MONTH = " + common::fit(months[m], 9) + ";  DAY OF WEEK = " + days[d]);
            // The month changes faster than the day: July on Tuesday has d = 1 and m = 6 and
            // starts at 288 + 144 + 1 = 433.
            EXPECT_EQ(V(b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at) + 4),
                      eight_pairs(288 * d + 24 * m + 1));
        }
    }
}

TEST_F(SectorPageTest, DriverPrintsOnlyTheSectorsWithOzoneValues)
{
    plumex::Ozone& z = s->o3;
    z.OZONEUNITS = "PPB";
    for (int i : {1, 2, 5}) z.O3FLAG[static_cast<std::size_t>(i - 1)] = "ANNUAL";
    // All three sectors have a qualifier, but the driver goes by L_O3VALUES, set here for sectors
    // 2 and 5.
    z.L_O3VALUES[1] = z.L_O3VALUES[4] = true;  // sector 1 takes an hourly file
    plumex::inpsum(*s);
    // The driver writes its other pages too, so only the ozone titles are collected, in the order
    // printed.
    V titles;
    for (const std::string& l : report()) {
        if (l.find("ANNUAL (NON-VARYING) OZONE") != std::string::npos) titles.emplace_back(common::trimr(l));
    }
    EXPECT_EQ(titles, (V{blanks(40) + "* SECT2 ANNUAL (NON-VARYING) OZONE CONCENTRATION (PPB  ) *",
                         blanks(40) + "* SECT5 ANNUAL (NON-VARYING) OZONE CONCENTRATION (PPB  ) *"}));
}

}  // namespace
