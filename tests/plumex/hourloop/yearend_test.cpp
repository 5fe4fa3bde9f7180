// The year ends: the last hour of each year, the ANNUAL averages and the
// ranked daily values closed into the multi-year sums, and the MXDYBYYR
// records.
#include "plumex/hourloop/yearend.hpp"

#include <string>
#include <vector>

#include "../results/writer_fixture.hpp"

namespace {

using plumex_test::RunSize;
using plumex_test::WriterTest;
using V = std::vector<std::string>;

// The number is part of the message key that a failed write produces, MXDLY601.
constexpr int UNIT = 601;

class YearEndTest : public WriterTest {
protected:
    // A run of rec receptors and one group G1 with the 1-hour average,
    // nyears years of copies and ranks ranked daily values (NO2 1-hour
    // design values when ranks > 0), ANNUAL averages when annual.
    void start(int rec, int ranks, bool annual = false, int nyears = 5)
    {
        // RunSize is given no year count here, so NYEARS goes into the state before size is
        // called.
        s->met.NYEARS = nyears;
        s->opt.NO2AVE = ranks > 0;
        s->sz.NVAL = ranks;
        RunSize r;
        r.rec = rec;
        r.nhival = ranks;
        r.annual = annual;
        size(r);
        s->grp.GRPID(1) = "G1";
        s->out.MXDFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8, 2X,A8)";
        // Two-digit years from 10 on belong to the 2000s. The year matters for the day number in a
        // record, which depends on leap years.
        s->met.ISTRT_CENT = 20;
        s->met.ISTRT_WIND = 10;
        year_end(12, 31, 24);
    }
    void year_end(int month, int day, int hour)
    {
        s->met.IENDMN = month;
        s->met.IENDDY = day;
        s->met.IENDHOUR = hour;
    }
    // The hour (year, month, day, hour) tested.
    void hour(int year, int month, int day, int hr)
    {
        // Each call stands for one modelled hour and runs the year-end check once, so results must
        // be placed in the state beforehand.
        plumex::Met& m = s->met;
        m.IYR = year;
        m.IMONTH = month;
        m.IDAY = day;
        m.IHOUR = hr;
        plumex::chk_endyr(*s, out);
    }
    // The averaging and posting steps are passed in as callbacks. They do nothing by default, and
    // a test may put its own in their place.
    plumex::YearEndOutput out{[](plumex::State&) {}, [](plumex::State&) {}};
};

TEST_F(YearEndTest, TheLastHourOfTheYearClosesIt)
{
    struct Case {
        int end_month, end_day, end_hour;
        int year, month, day, hr;
        bool closes;
    };
    // A year end of 29 February falls on the 28th in years without that day. 1900 and 2100 are
    // such years, while 2000, divisible by 400, is a leap year and must wait for the 29th.
    const std::vector<Case> cases = {
        {2, 29, 24, 1900, 2, 28, 24, true},  // no 29 February in 1900
        {2, 29, 24, 2100, 2, 28, 24, true},
        {2, 29, 24, 2000, 2, 28, 24, false},
        {2, 29, 24, 2000, 2, 29, 24, true},
        {2, 29, 24, 2024, 2, 29, 23, false},
        {12, 31, 24, 2000, 12, 31, 24, true},
        {12, 31, 24, 1900, 12, 31, 24, true},
        {12, 31, 24, 2021, 12, 30, 24, false},
        {3, 1, 1, 1900, 3, 1, 1, true},
        {3, 1, 1, 2021, 4, 1, 1, false},
    };
    for (const Case& c : cases) {
        fresh();
        start(1, 0);
        // start sets the year end to 31 December, hour 24, so this call has to follow it.
        year_end(c.end_month, c.end_day, c.end_hour);
        s->hr.NREMAIN = 5;
        s->met.IHR_NDX = 100;
        hour(c.year, c.month, c.day, c.hr);
        const std::string name = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
        EXPECT_EQ(s->hr.NUMYRS, c.closes ? 1 : 0) << name;
        // An hour that does not close the year adds one to NREMAIN, 5 to 6. The closing hour sets
        // it to 0, since no hours are left over.
        EXPECT_EQ(s->hr.NREMAIN, c.closes ? 0 : 6) << name;
        EXPECT_EQ(s->met.IHR_NDX, c.closes ? 0 : 100) << name;
    }
}

TEST_F(YearEndTest, AnAnnualYearIsAveragedPostedAddedAndCleared)
{
    for (bool post : {true, false}) {
        fresh();
        start(2, 0, true);
        plumex::Results& r = s->res;
        std::vector<std::string> calls;
        double posted = 0;
        // The callbacks refer to variables of this loop pass while out belongs to the fixture, so
        // both are assigned anew before hour is called. Halving stands in for the averaging and
        // makes its effect visible in the sums.
        out.perave = [&](plumex::State& st) {
            calls.push_back("perave");
            for (double& v : st.res.ANNVAL) v /= 2;
        };
        out.pstann = [&](plumex::State& st) {
            calls.push_back("pstann");
            // The value is copied here because ANNVAL is zeroed before chk_endyr returns. A 5
            // shows that posting comes after averaging and before clearing.
            posted = st.res.ANNVAL(2, 1, 1);
        };
        s->out.ANPOST = post;
        r.ANNVAL(1, 1, 1) = 4;
        r.ANNVAL(2, 1, 1) = 10;
        r.SUMANN(2, 1, 1) = 1;
        r.IANHRS = 8760;
        r.IANCLM = r.IANMSG = r.NSKIPTOT = 3;
        r.AMXVAL(1, 1, 1) = 5;
        r.IMXLOC(1, 1, 1) = 2;
        hour(2021, 12, 31, 24);
        EXPECT_EQ(calls, post ? (V{"perave", "pstann"}) : V{"perave"});
        EXPECT_EQ(posted, post ? 5.0 : 0.0);
        EXPECT_EQ(r.SUMANN(1, 1, 1), 2.0);
        // The sum held 1 beforehand and gains the averaged 5, so a year is added to the total and
        // does not replace it.
        EXPECT_EQ(r.SUMANN(2, 1, 1), 6.0);
        EXPECT_EQ(r.ANNVAL(2, 1, 1), 0.0);
        EXPECT_EQ(r.IANHRS + r.IANCLM + r.IANMSG + r.NSKIPTOT, 0);
        EXPECT_EQ(r.AMXVAL(1, 1, 1), 0.0);
        EXPECT_EQ(r.IMXLOC(1, 1, 1), 0);
    }
}

TEST_F(YearEndTest, DesignValueYearsPastNyearsAreSummedAndRefused)
{
    start(1, 2, false, 3);
    plumex::Output& u = s->out;
    u.NHIAVE(1, 1) = 1;  // rank 2 not requested: no MXDYBYYR records
    u.MXDAILY_BYYR = true;
    u.IMXDLY_BYYR(1) = 1;
    u.IMDUNT_BYYR(1) = UNIT;
    open_file(UNIT, "y.txt");
    plumex::Results& r = s->res;
    for (int year = 1; year <= 4; ++year) {
        r.HIMXDLY(1, 1, 1) = 10.0 * year;
        // The dates run from 21070112 to 21070412. They do not follow the year passed to hour, so
        // a record shows the stored date.
        r.NHIDATMXD(1, 1, 1) = 21070000 + year * 100 + 12;
        r.HIMXDLY(1, 1, 2) = year;
        // The year's values are needed for the sums, the yearly copies and the records, so
        // chk_endyr must clear them last.
        hour(2020 + year, 12, 31, 24);
        EXPECT_EQ(r.HIMXDLY(1, 1, 1), 0.0) << year;  // the next year starts empty
        EXPECT_EQ(r.NHIDATMXD(1, 1, 1), 0) << year;
        EXPECT_EQ(s->msg.RUNERR, year == 4) << year;
    }
    EXPECT_EQ(message_keys(), (V{"E482|CHK_ENDYR|NYR=   3", "E482|CHK_ENDYR|NYR=   3"}));
    // The sum is 10 + 20 + 30 + 40. The copies by year end at NYEARS, so the fourth year has a sum
    // and a record but no copy.
    EXPECT_EQ(r.SUMHNH(1, 1, 1), 100.0);  // the fourth year too
    EXPECT_EQ(r.SUMHNH(1, 1, 2), 10.0);
    for (int year = 1; year <= 3; ++year) {
        EXPECT_EQ(r.HIMXDLY_BYYR(1, 1, 1, year), 10.0 * year);
        EXPECT_EQ(r.NHIDATMXD_BYYR(1, 1, 1, year), 21070012 + year * 100);
        EXPECT_EQ(r.HIMXDLY_BYYR(1, 1, 2, year), year);
    }
    const V l = lines(UNIT, "y.txt");
    ASSERT_EQ(l.size(), 4u);  // rank 1 of each year, the fourth included
    // The first 69 characters are the three F13.5 and three F8.2 fields. 4 July is day 181 + 4 =
    // 185 of 2021.
    EXPECT_EQ(l[3].substr(69), "     1ST  G1         185   12  21070412          ");
}

TEST_F(YearEndTest, MxdybyyrRecordsOfARank)
{
    start(2, 2);
    // With the window starting at 1950, the two-digit year 05 falls in 2005.
    s->met.ISTRT_CENT = 19;
    s->met.ISTRT_WIND = 50;
    s->out.IMXDLY_BYYR(1) = 1;
    s->out.IMDUNT_BYYR(1) = UNIT;
    open_file(UNIT, "y.txt");
    receptor(1, 10.0, 20.0, 1.0, 2.0, 3.0);
    receptor(2, 10.0, 20.0, 1.0, 2.0, 3.0, "NET1");
    s->res.HIMXDLY(1, 1, 2) = 7.25;
    // The leading zero of the date is left off because C++ would read the literal as octal. I8.8
    // puts it back in the record.
    s->res.NHIDATMXD(1, 1, 2) = 5031524;  // 2005
    plumex::mxdybyyr(*s, 2);
    EXPECT_EQ(message_ids(), V{});
    const V l = lines(UNIT, "y.txt");
    ASSERT_EQ(l.size(), 2u);
    // The day number is 31 + 28 + 15 = 74, and the hour 24 is the last two digits of the date.
    EXPECT_EQ(l[0], "      10.00000      20.00000       7.25000     1.00     2.00     3.00     2ND  G1          "
                    "74   24  05031524          ");
    // Receptor 2 has no ranked value. Its record is still written, with date 0 giving day 0 and
    // hour 0.
    EXPECT_EQ(l[1].substr(42), "     1.00     2.00     3.00     2ND  G1           0    0  00000000  NET1    ");
}

TEST_F(YearEndTest, MxdybyyrFailedWriteIsARunError)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    start(2, 2);
    s->out.IMXDLY_BYYR(1) = 1;
    s->out.IMDUNT_BYYR(1) = UNIT;
    open_file(UNIT, "full");
    plumex::mxdybyyr(*s, 1);
    // There are two receptors to write but one message, so the pass ends at the first failure.
    EXPECT_EQ(message_keys(), V{"E520|MXDYBYYR|MXDLY601"});
    EXPECT_TRUE(s->msg.RUNERR);
}

}  // namespace
