// The date of the met hour and the checks of the date sequence.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "met_fixture.hpp"
#include "plumex/met/dates.hpp"

namespace {

using plumex_test::MetHourTest;
using V = std::vector<std::string>;

// Plain values without any range check, because the tests also pass two-digit, four-digit and
// negative years, a month 13 and huge hours.
struct Date {
    int year, month, day, hour;
};

class DatesTest : public MetHourTest {
protected:
    void SetUp() override
    {
        MetHourTest::SetUp();
        // The window places two-digit years: those from ISTRT_WIND on fall in century ISTRT_CENT,
        // lower ones in the next. With 20 and 9, year 12 becomes 2012 and year 8 becomes 2108.
        s->met.ISTRT_CENT = 20;  // the window of a SURFDATA year 2010
        s->met.ISTRT_WIND = 9;
        // Cleared so that no earlier hour shows through: KURDAT is what sequence copies as the
        // previous date, and set_dates hands JDAY on as the previous day of the year.
        s->met.KURDAT = 0;
        s->met.JDAY = 0;
    }
    // The hour's surface date d, with the same profile date, completed.
    void hour(const Date& d)
    {
        plumex::Met& m = s->met;
        // Surface and profile fields get the same values before set_dates builds both keys, so
        // KURDAT and KURPFL agree until a test changes one side.
        m.IYEAR = m.KYEAR = d.year;
        m.IMONTH = m.KMONTH = d.month;
        m.IDAY = m.KDAY = d.day;
        m.IHOUR = m.KHOUR = d.hour;
        plumex::set_dates(*s);
    }
    // The hour cur after the hour prev, as the reader keeps the previous
    // hour; the 450 messages of chkdat as "Tccc|detail", the detail in its
    // 12 columns as recorded (right-aligned).
    V sequence(const Date& prev, const Date& cur)
    {
        plumex::Met& m = s->met;
        hour(prev);
        // These copies must be taken between the two calls of hour, as the second overwrites
        // KURDAT, IHOUR and IYR. JDAY_PREV needs no copy here because set_dates saves it.
        m.IPDATE = m.KURDAT;
        m.IPHOUR = m.IHOUR;
        m.IPYEAR = m.IYR;
        hour(cur);
        // Messages pile up over the cases of a test, so the count is taken just before chkdat and
        // the loop below starts from it. Anything set_dates reported is thereby left out.
        const std::size_t before = messages().size();
        plumex::chkdat(*s);
        V out;
        const auto all = message_records();
        for (std::size_t i = before; i < all.size(); ++i) {
            out.push_back(all[i].type + all[i].code + "|" + all[i].detail);
        }
        return out;
    }
};

TEST_F(DatesTest, CompletesTheDateOfTheHour)
{
    plumex::Met& m = s->met;
    struct Case {
        int cent, wind, year, iyr, iyear, jday;
        bool leap;
    };
    // 1 March is day 60, or 61 in a leap year such as 2012 or 2108; 1900 is not one, being a
    // century year not divisible by 400. A four-digit year bypasses the window and is cut to its
    // last two digits for IYEAR, so 2005 leaves 5 and 1900 leaves 0.
    const Case cases[] = {
        {19, 50, 99, 1999, 99, 60, false},
        {19, 50, 5, 2005, 5, 60, false},
        {19, 50, 2005, 2005, 5, 60, false},
        {20, 9, 8, 2108, 8, 61, true},
        {20, 9, 12, 2012, 12, 61, true},
        {20, 9, 1900, 1900, 0, 60, false},
    };
    for (const Case& c : cases) {
        m.ISTRT_CENT = c.cent;
        m.ISTRT_WIND = c.wind;
        hour({c.year, 3, 1, 7});
        EXPECT_EQ(m.IYR, c.iyr) << c.year;
        EXPECT_EQ(m.IYEAR, c.iyear) << c.year;
        EXPECT_EQ(m.L_LEAPYEAR, c.leap) << c.year;
        EXPECT_EQ(m.JDAY, c.jday) << c.year;
        // The key packs year, month, day and hour in two digits each: 1 March 1999, hour 7, gives
        // 99030107. FULLDATE does the same with the full year, 1999030107.
        EXPECT_EQ(m.KURDAT, c.iyear * 1000000 + 30107) << c.year;
        EXPECT_EQ(m.FULLDATE, c.iyr * 1000000 + 30107) << c.year;
        EXPECT_EQ(m.KURPFL, m.KURDAT) << c.year;
        EXPECT_EQ(m.ISEAS, 2) << c.year;
    }
    // The day of the year before is kept.
    hour({10, 12, 31, 24});
    // set_dates moves the old JDAY, 365, to JDAY_PREV before it computes the new one.
    hour({11, 1, 1, 1});
    EXPECT_EQ(m.JDAY_PREV, 365);
    EXPECT_EQ(m.JDAY, 1);
    EXPECT_EQ(m.ISEAS, 1);
    EXPECT_EQ(message_ids(), V{});
}

TEST_F(DatesTest, SeasonsOfTheMonths)
{
    // December shares season 1 with January and February, so the seasons do not follow the
    // calendar year.
    const int season[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1};
    for (int mo = 1; mo <= 12; ++mo) {
        hour({10, mo, 1, 1});
        EXPECT_EQ(s->met.ISEAS, season[mo - 1]) << mo;
    }
}

TEST_F(DatesTest, YearBeyond2147)
{
    // 2148010101 would not fit a 32-bit int, whose limit is 2147483647. FULLDATE is therefore held
    // at the last hour of 2147, while the two-digit key still fits and carries the year as 48.
    hour({2148, 1, 1, 1});
    EXPECT_EQ(message_ids(), V{"E365 YR= 2148"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(s->met.FULLDATE, 2147123124);
    EXPECT_EQ(s->met.KURDAT, 48010101);
}

// Date fields far outside their ranges: julian reports the month, and no
// key wraps around the integer range.
TEST_F(DatesTest, DateFieldsOutOfRange)
{
    hour({10, 13, 1, 1});
    EXPECT_EQ(message_ids(), V{"E203 MONTH = 13"});
    EXPECT_TRUE(s->msg.RUNERR);
    // A year of -2000000 times a million is far below the int range, so both keys stop at the
    // lowest int. The hour below does the same at the upper end.
    hour({-2000000, 1, 1, 1});
    EXPECT_EQ(s->met.KURDAT, std::numeric_limits<int>::min());
    EXPECT_EQ(s->met.FULLDATE, std::numeric_limits<int>::min());
    hour({10, 1, 1, std::numeric_limits<int>::max()});
    EXPECT_EQ(s->met.KURDAT, std::numeric_limits<int>::max());
    EXPECT_EQ(s->met.FULLDATE, std::numeric_limits<int>::max());
}

TEST_F(DatesTest, DayOfTheWeek)
{
    plumex::Met& m = s->met;
    hour({23, 3, 15, 1});
    EXPECT_EQ(m.IDAY_OF_WEEK, 1);  // without a day-of-week input
    EXPECT_EQ(m.IDAY_OF_WEEK7, 1);
    s->out.L_DAYOFWEEKOPTS = true;
    // With the option on, IDAY_OF_WEEK groups the days as 1 for Monday to Friday, 2 for Saturday
    // and 3 for Sunday, while IDAY_OF_WEEK7 counts from Monday as 1 to Sunday as 7.
    struct Case {
        int day, dow, dow7;
    };
    // 13 March 2023 was a Monday.
    for (const Case c : {Case{13, 1, 1}, Case{15, 1, 3}, Case{17, 1, 5}, Case{18, 2, 6}, Case{19, 3, 7}}) {
        hour({23, 3, c.day, 1});
        EXPECT_EQ(m.IDAY_OF_WEEK, c.dow) << c.day;
        EXPECT_EQ(m.IDAY_OF_WEEK7, c.dow7) << c.day;
    }
    // January and February count with the year before.
    hour({24, 1, 1, 1});  // a Monday
    EXPECT_EQ(m.IDAY_OF_WEEK7, 1);
    hour({24, 2, 29, 1});  // a Thursday
    EXPECT_EQ(m.IDAY_OF_WEEK7, 4);
}

// The MAXDCONT replay supplies the dates: only the season and the day of
// the week are derived.
TEST_F(DatesTest, ReplayDerivesOnlySeasonAndWeekDay)
{
    plumex::Met& m = s->met;
    hour({10, 1, 1, 1});
    s->out.L_SKIPMESSAGES = true;
    s->out.L_DAYOFWEEKOPTS = true;
    m.IYR = 2023;
    // The normal path would report 2148 with E365 and shorten KYEAR 555, so finding both unchanged
    // shows that the replay skips the completion. The week day comes from IYR: 19 March 2023 was a
    // Sunday, hence 3.
    m.IYEAR = 2148;
    m.IMONTH = 3;
    m.IDAY = 19;
    m.KYEAR = 555;
    plumex::set_dates(*s);
    EXPECT_EQ(m.ISEAS, 2);
    EXPECT_EQ(m.IDAY_OF_WEEK, 3);
    EXPECT_EQ(m.IYR, 2023);
    EXPECT_EQ(m.IYEAR, 2148);
    EXPECT_EQ(m.KYEAR, 555);
    EXPECT_EQ(m.KURDAT, 10010101);
    EXPECT_EQ(message_ids(), V{});
}

TEST_F(DatesTest, ProfileDateAgainstSurfaceDate)
{
    plumex::Met& m = s->met;
    hour({10, 1, 1, 5});
    plumex::cmpdat(*s);
    EXPECT_EQ(message_ids(), V{});
    // Moves the profile one hour ahead. set_dates has to run again to rebuild KURPFL, as cmpdat
    // compares the finished keys; its message carries the surface key, ending in 05, not the
    // profile's 06.
    m.KHOUR = 6;
    m.KYEAR = 2010;
    plumex::set_dates(*s);
    EXPECT_EQ(m.KYEAR, 10);
    EXPECT_EQ(m.KURPFL, 10010106);
    plumex::cmpdat(*s);
    EXPECT_EQ(message_keys(), V{"E456|CMPDAT|10010105"});
    EXPECT_TRUE(s->msg.RUNERR);
}

// A finding starts with the key of the current hour, followed by the size of the gap where chkdat
// can state one. Repeated or earlier hours, and some short breaks, give the key alone.
TEST_F(DatesTest, SequenceOfTheHours)
{
    struct Case {
        const char* name;
        Date prev, cur;
        V found;
    };
    // Gaps count what lies between the two hours: hour 1 to 3 is 1 hour, day 7 to 10 is 2 days. If
    // the old day stopped at hour 20, its 4 missing hours are added. Across a new year the length
    // of the old year counts, so day 365 of 2012 leaves 1 day. From 10 March 2010, day 69, to 5
    // March 2011, day 64, it is 365 - 69 + 64 - 1 = 359 days. Whole years skipped after a complete
    // year are a mere warning.
    const Case cases[] = {
        {"next hour", {10, 1, 1, 1}, {10, 1, 1, 2}, {}},
        {"next day", {10, 1, 1, 24}, {10, 1, 2, 1}, {}},
        {"one hour skipped", {10, 1, 1, 1}, {10, 1, 1, 3}, {"E450|    10010103", "E450|  1 hour gap"}},
        {"22 hours on", {10, 1, 1, 1}, {10, 1, 1, 23}, {"E450|    10010123", "E450| 21 hour gap"}},
        {"23 hours on", {10, 1, 1, 1}, {10, 1, 1, 24}, {"E450|    10010124"}},
        {"the same hour", {10, 1, 1, 3}, {10, 1, 1, 3}, {"E450|    10010103"}},
        {"an earlier hour", {10, 1, 2, 3}, {10, 1, 1, 3}, {"E450|    10010103"}},
        {"days skipped", {10, 1, 7, 24}, {10, 1, 10, 1}, {"E450|    10011001", "E450|   2 day gap"}},
        {"day ended early", {10, 1, 5, 20}, {10, 1, 7, 1}, {"E450|    10010701", "E450| 4hr &   1dy"}},
        {"day ended early, next day", {10, 1, 5, 20}, {10, 1, 6, 1}, {"E450|    10010601"}},
        {"a year and days on", {10, 1, 5, 24}, {11, 1, 8, 1}, {"E450|    11010801", "E450| 1 yr;  2 dy"}},
        {"a year less days on", {10, 3, 10, 24}, {11, 3, 5, 1}, {"E450|    11030501", "E450| 0 yr;359 dy"}},
        {"a later day of an earlier year", {11, 3, 10, 24}, {10, 3, 12, 1}, {"E450|    10031201"}},
        {"new year", {10, 12, 31, 24}, {11, 1, 1, 1}, {}},
        {"new year, last day skipped", {10, 12, 30, 24}, {11, 1, 1, 1}, {"E450|    11010101", "E450|   1 day gap"}},
        {"new year after a leap year", {12, 12, 31, 24}, {13, 1, 1, 1}, {}},
        {"day 365 of a leap year", {12, 12, 30, 24}, {13, 1, 1, 1}, {"E450|    13010101", "E450|   1 day gap"}},
        {"new year, old year ended early", {10, 12, 31, 20}, {11, 1, 1, 1},
         {"E450|    11010101", "E450| 4hr &   0dy"}},
        {"years skipped", {9, 12, 31, 24}, {12, 1, 1, 1}, {"W450|    12010101", "W450|  2 year gap"}},
        {"years skipped after an incomplete year", {9, 12, 30, 24}, {12, 1, 1, 1},
         {"E450|    12010101", "E450|   1 day gap", "W450|    12010101", "W450|  2 year gap"}},
        {"hour 0", {10, 1, 1, 24}, {10, 1, 3, 0}, {}},
    };
    for (const Case& c : cases) {
        // RUNERR stays set once an error is recorded, so it must be cleared or one fatal case
        // would spoil those after it.
        s->msg.RUNERR = false;
        const V found = sequence(c.prev, c.cur);
        EXPECT_EQ(found, c.found) << c.name;
        // Looking at the first message is enough, because in the case that mixes both types the
        // error comes before the warning.
        const bool fatal = !found.empty() && found.front()[0] == 'E';
        EXPECT_EQ(s->msg.RUNERR, fatal) << c.name;
    }
}

TEST_F(DatesTest, CenturyTurnInTwoDigitKeys)
{
    // This window reads 99 as 1999 and 0 as 2000. The key drops from 99123124 to 10101 although
    // time moves on, so the order of two hours cannot be judged by the two-digit keys alone.
    s->met.ISTRT_CENT = 19;
    s->met.ISTRT_WIND = 50;
    EXPECT_EQ(sequence({99, 12, 31, 24}, {0, 1, 1, 1}), V{});
    EXPECT_EQ(s->met.IPDATE, 99123124);
    EXPECT_EQ(s->met.KURDAT, 10101);
    EXPECT_FALSE(s->msg.RUNERR);
}

TEST_F(DatesTest, SequenceFindingsAsWarnings)
{
    // The same gap as in the sequence cases, but the option turns its messages into type W and
    // leaves RUNERR clear.
    s->opt.L_WARNCHKD = true;
    EXPECT_EQ(sequence({10, 1, 1, 1}, {10, 1, 1, 3}), (V{"W450|    10010103", "W450|  1 hour gap"}));
    EXPECT_FALSE(s->msg.RUNERR);
    // Nothing while the MAXDCONT pass replays its hours.
    s->out.L_SKIPMESSAGES = true;
    plumex::chkdat(*s);
    // The fields are set by hand because set_dates completes no dates during a replay. They
    // describe a jump from the end of 2009 to 2012, which would give a 2 year gap if the replay
    // did not silence chkdat.
    s->met.IPYEAR = 2009;
    s->met.JDAY_PREV = 365;
    s->met.IPHOUR = 24;
    s->met.IPDATE = 9123124;
    s->met.IYR = 2012;
    s->met.JDAY = 1;
    s->met.IHOUR = 1;
    s->met.KURDAT = 12010101;
    plumex::chkdat(*s);
    EXPECT_EQ(message_ids(), (V{"W450 10010103", "W450 1 hour gap"}));
    // Nothing before the first hour.
    s->opt.L_WARNCHKD = false;
    s->out.L_SKIPMESSAGES = false;
    // A previous date of 0 means there is no hour to compare with. Both flags are off again and
    // the year gap is still in the fields, so the zero alone keeps the count at 2.
    s->met.IPDATE = 0;
    plumex::chkdat(*s);
    EXPECT_EQ(message_ids().size(), 2u);
}

}  // namespace
