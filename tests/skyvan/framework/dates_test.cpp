/*
 * Checks the conversions between calendar dates, days of the year and a running day count, the
 * shift from GMT to local hours, and the resetting of the scratch arrays. Routines that report
 * messages or change shared state run on the fixture's s; the others work on plain values and use
 * bare tests. Bad input to the day count is answered with marker values, -9999 for a count and -99
 * for a year and day.
 */
#include <string>
#include <vector>

#include "skyvan/framework/dates.hpp"
#include "tests/skyvan/fixture.hpp"

namespace skyvan_test {
namespace {

using skyvan::chrond;
using skyvan::ichrnd;

// The century of a four-digit year is dropped, so 1949 counts as 49. Years 50 to 99 are window
// years 50 to 99, and 0 to 49 are 100 to 149. For 2000 the sum is 36500 + 25 + 1 = 36526, the
// quarter being cut to a whole number.
TEST_F(SkyvanTest, ChrondCountsFromTheCenturyWindow)
{
    struct Case {
        int year, jday, chr;
    };
    // 1 January of window year Y is 365 Y + (Y + 3) / 4 + 1.
    const std::vector<Case> cases = {
        {1949, 1, 54424}, {49, 1, 54424}, {1950, 1, 18264}, {50, 1, 18264},   {99, 365, 36525},
        {0, 1, 36526},    {2000, 1, 36526}, {1900, 1, 36526}, {1920, 60, 43890}, {20, 60, 43890},
        {2048, 366, 54423}};
    for (const auto& c : cases) {
        int chr = 0;
        chrond(*s, "SURFACE", c.year, c.jday, chr);
        EXPECT_EQ(chr, c.chr) << c.year << " " << c.jday;
    }
    EXPECT_TRUE(messages().empty());

    struct Back {
        int chr, year, jday;
    };
    // The way back yields a two-digit year: 36526 gives year 0, day 1.
    for (const Back& c : std::vector<Back>{{54424, 49, 1}, {36526, 0, 1}, {36525, 99, 365}, {18264, 50, 1}}) {
        int yr = 0, jd = 0;
        ichrnd(*s, "SURFACE", c.chr, yr, jd);
        EXPECT_EQ(yr, c.year) << c.chr;
        EXPECT_EQ(jd, c.jday) << c.chr;
    }
    EXPECT_TRUE(messages().empty());
}

// 2048 is the last four-digit year accepted. The day limit follows the year: 1997 refuses day 366,
// while 96 is a leap year and is tested with 367.
TEST_F(SkyvanTest, ChrondAndIchrndReportBadInput)
{
    const std::string pre = "         UPPERAIR   E19 CHROND  :";
    struct Case {
        int year, jday;
        const char* text;
    };
    const std::vector<Case> cases = {
        {2050, 1, " INPUT YEAR (2050) OUT OF RANGE"},
        {2049, 1, " INPUT YEAR (2049) OUT OF RANGE"},
        {-1, 1, " INPUT YEAR (  -1) OUT OF RANGE"},
        {100, 1, " INPUT YEAR ( 100) OUT OF RANGE"},
        {1899, 1, " INPUT YEAR (1899) OUT OF RANGE"},
        {1997, 0, " INVALID INPUT: JULIAN DAY =      0"},
        {1997, 366, " INVALID INPUT: JULIAN DAY =    366"},
        {96, 367, " INVALID INPUT: JULIAN DAY =    367"}};
    for (const auto& c : cases) {
        int chr = 0;
        chrond(*s, "UPPERAIR", c.year, c.jday, chr);
        EXPECT_EQ(chr, -9999) << c.year;
    }
    int yr = 0, jd = 0;
    ichrnd(*s, "MERGE", 0, yr, jd);
    EXPECT_EQ(yr, -99);
    EXPECT_EQ(jd, -99);
    yr = jd = 0;
    // By the formula for chrond this is day 1 of window year 200: 73000 + 50 + 1.
    ichrnd(*s, "MERGE", 73051, yr, jd);  // past the 100th year of the count from 2000
    EXPECT_EQ(yr, -99);
    EXPECT_EQ(jd, -99);
    const auto m = messages();
    ASSERT_EQ(m.size(), cases.size() + 2);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(m[i], pre + cases[i].text);
    EXPECT_EQ(m[cases.size()], "         MERGE      E19 ICHRND  : CHRONOLOGICAL DAY NOT VALID       0");
    EXPECT_EQ(m[cases.size() + 1], "   73051 MERGE      E19 ICHRND  : YEAR/JULIAN DAY NOT VALID; SET TO -99");
}

TEST(SkyvanDates, JulianAndGreg)
{
    struct J {
        int y, m, d, jday;
    };
    // The day is checked against 31 and not against its month, so 31 June passes as 151 + 31 =
    // 182. A month above 12 or a day above 31 gives 999; a zero month or day gives 0.
    for (const J& c : std::vector<J>{{2001, 3, 1, 60}, {2001, 6, 31, 182}, {1999, 2, 29, 60}, {2000, 2, 29, 60},
                                     {2000, 3, 1, 61}, {2001, 1, 1, 1}, {2001, 12, 31, 365}, {2000, 12, 31, 366},
                                     {1900, 3, 1, 61}, {2001, 4, 31, 121}, {2001, 13, 1, 999}, {2001, 1, 32, 999},
                                     {2001, 0, 1, 0}, {2001, 1, 0, 0}, {-1, 1, 1, 0}}) {
        EXPECT_EQ(skyvan::julian(c.y, c.m, c.d), c.jday) << c.y << "/" << c.m << "/" << c.d;
    }
    struct G {
        int y, jday, m, d;
    };
    // greg follows the century rule: day 60 is 1 March in 1900 and 2100 but 29 February in 2000
    // and in year 0.
    for (const G& c : std::vector<G>{{2000, 366, 12, 31}, {2100, 60, 3, 1}, {1900, 60, 3, 1}, {2000, 60, 2, 29},
                                     {0, 60, 2, 29}, {2001, 1, 1, 1}, {2001, 365, 12, 31}, {2001, 59, 2, 28},
                                     {2001, 182, 7, 1}, {2001, 243, 8, 31}}) {
        int m = 0, d = 0;
        skyvan::greg(c.y, c.jday, m, d);
        EXPECT_EQ(m, c.m) << c.y << " " << c.jday;
        EXPECT_EQ(d, c.d) << c.y << " " << c.jday;
    }
}

TEST(SkyvanDates, GmtlstAndHr0024)
{
    struct Case {
        int y, m, d, h, adj;
        int ey, em, ed, eh;
    };
    // The adjustment is subtracted from the hour, and a result outside the day moves the date.
    // Hour 1 less 6 on 1 January of year 5 is -5, which becomes hour 19 on 31 December of year 4.
    // Years wrap between 0 and 99.
    for (const Case& c : std::vector<Case>{{5, 1, 1, 1, 6, 4, 12, 31, 19},
                                           {99, 12, 31, 22, -5, 0, 1, 1, 3},
                                           {0, 1, 1, 3, 5, 99, 12, 31, 22},
                                           {3, 1, 1, 3, 5, 2, 12, 31, 22},
                                           {3, 12, 31, 23, -2, 4, 1, 1, 1},
                                           {4, 3, 1, 12, 5, 4, 3, 1, 7},
                                           {4, 3, 1, 2, 5, 4, 2, 29, 21},
                                           {4, 3, 1, 24, 5, 4, 3, 1, 19}}) {
        int y = c.y, m = c.m, d = c.d, h = c.h;
        skyvan::gmtlst(y, m, d, h, c.adj);
        EXPECT_EQ(std::vector<int>({y, m, d, h}), std::vector<int>({c.ey, c.em, c.ed, c.eh}))
            << c.y << "/" << c.m << "/" << c.d << " " << c.h;
    }
    struct H {
        int y, jday, ey, ejday;
    };
    // Hour 0 becomes hour 24 of the day before, so day 1 of year 9 turns into day 366 of year 8.
    for (const H& c : std::vector<H>{{8, 1, 7, 365}, {9, 1, 8, 366}, {0, 1, 99, 365}, {4, 1, 3, 365},
                                     {5, 1, 4, 366}, {5, 100, 5, 99}}) {
        int y = c.y, jd = c.jday, h = 0;
        skyvan::hr0024(y, jd, h);
        EXPECT_EQ(y, c.ey) << c.y << " " << c.jday;
        EXPECT_EQ(jd, c.ejday) << c.y << " " << c.jday;
        EXPECT_EQ(h, 24);
    }
    // 49 and 50 lie on either side of the two-digit window's edge.
    int y = 0;
    skyvan::yr2toyr4(49, y);
    EXPECT_EQ(y, 2049);
    skyvan::yr2toyr4(50, y);
    EXPECT_EQ(y, 1950);
    skyvan::yr4toyr2(2000, y);
    EXPECT_EQ(y, 0);
    skyvan::yr4toyr2(1999, y);
    EXPECT_EQ(y, 99);
}

TEST_F(SkyvanTest, ScratchArraysResetToMissing)
{
    auto& w = s->work;
    // Other values go in first, so that finding -9999 afterwards shows the fill reached these
    // elements.
    w.IWORK1[1499] = 3;
    w.WORK1[0] = 2.5F;
    w.IWORK2(300, 50) = 7;
    w.IWORK2(1, 1) = 7;
    w.WORK2(150, 25) = 1.0F;
    skyvan::fliwk1(*s);
    skyvan::flwrk1(*s);
    skyvan::fliwk2(*s);
    skyvan::flwrk2(*s);
    EXPECT_EQ(w.IWORK1[1499], -9999);
    EXPECT_EQ(w.WORK1[0], -9999.0F);
    EXPECT_EQ(w.IWORK2(300, 50), -9999);
    EXPECT_EQ(w.IWORK2(1, 1), -9999);
    EXPECT_EQ(w.WORK2(150, 25), -9999.0F);
}

}  // namespace
}  // namespace skyvan_test
