// The day end of the design-value runs: the MAXDAILY records, the ranked
// daily values and the file of a run that saves its state.
#include "plumex/results/maxdaily.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "writer_fixture.hpp"

namespace {

using plumex_test::RunSize;
using plumex_test::WriterTest;
using V = std::vector<std::string>;

constexpr int UNIT = 501;
constexpr const char* MXDFRM = "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8, 2X,A8)";

class MaxdailyTest : public WriterTest {
protected:
    // A 1-hour NO2 run of rec receptors and grp groups (NO2SRC, G2, ...)
    // keeping ranks daily values, with typ output types.
    void start(int rec, int grp, int ranks, int typ = 1)
    {
        s->opt.NO2AVE = true;
        RunSize r;
        r.rec = rec;
        r.grp = grp;
        r.typ = typ;
        r.nhival = ranks;
        size(r);
        s->out.MXDFRM = MXDFRM;
        s->grp.GRPID(1) = "NO2SRC";
        for (int g = 2; g <= grp; ++g) s->grp.GRPID(g) = std::string("G").append(std::to_string(g));
    }
    // Group g writes its MAXDAILY file on unit.
    void daily_file(int g, const std::string& name, int unit = UNIT)
    {
        s->out.IMXDLY(g) = 1;
        s->out.IMDUNT(g) = unit;
        s->out.MAXDLY(g) = in_dir(name);
        if (!s->io.units.is_open(unit)) open_file(unit, name);
    }
    // The end of day date (YYMMDD24, day of the year jday) whose value at
    // receptor 1 of group g was v at hour.
    void day(int date, int jday, const std::vector<double>& v, int hour = 5, int g = 1)
    {
        s->met.KURDAT = date;
        s->met.JDAY = jday;
        for (std::size_t i = 0; i < v.size(); ++i) {
            s->res.MXDVAL(static_cast<int>(i) + 1, g) = v[i];
            s->res.IMXDHR(static_cast<int>(i) + 1, g) = v[i] > 0.0 ? hour : 0;
        }
        plumex::mxdlyfl(*s);
    }
};

TEST_F(MaxdailyTest, RecordOfTheDayAndOfADayWithoutValue)
{
    start(1, 2, 2);
    receptor(1, -1200.5, 300.0, 5.5, 80.0, 0.0);
    daily_file(1, "m.txt");
    daily_file(2, "m.txt");  // the same file and unit
    s->res.MXDVAL(1, 1) = 12.3456789;
    s->res.IMXDHR(1, 1) = 24;
    s->met.KURDAT = 21022824;
    s->met.JDAY = 59;
    plumex::mxdlyfl(*s);
    EXPECT_EQ(message_ids(), V{});
    const V l = lines(UNIT, "m.txt");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "   -1200.50000     300.00000      12.34568     5.50    80.00     0.00    1-HR  "
                    "NO2SRC      59   24  21022824          ");
    EXPECT_EQ(l[0].size(), 118u);
    EXPECT_EQ(l[1], "   -1200.50000     300.00000       0.00000     5.50    80.00     0.00    1-HR  "
                    "G2          59    0  21022800          ");
    const plumex::Results& r = s->res;
    EXPECT_EQ(r.HIMXDLY(1, 1, 1), 12.3456789);
    EXPECT_EQ(r.NHIDATMXD(1, 1, 1), 21022824);
    EXPECT_EQ(r.HIMXDLY(1, 2, 1), 0.0);  // not ranked
    EXPECT_EQ(r.NHIDATMXD(1, 2, 1), 0);
    EXPECT_EQ(r.MXDVAL(1, 1), 0.0);  // cleared for the next day
    EXPECT_EQ(r.IMXDHR(1, 1), 0);
}

TEST_F(MaxdailyTest, DaysAreRankedEarlierDaysFirstWithoutAFile)
{
    start(1, 1, 3);
    const plumex::Results& r = s->res;
    const std::vector<double> values{5, 7, 0, 7, 6};
    for (std::size_t k = 0; k < values.size(); ++k) {
        const int d = static_cast<int>(k) + 1;
        day(21010024 + d * 100, d, {values[k]}, d);
        if (d == 3) {
            EXPECT_EQ(r.NHIDATMXD(1, 1, 3), 0);  // a day of 0 never enters
        }
    }
    EXPECT_EQ(message_ids(), V{});
    EXPECT_EQ(r.HIMXDLY(1, 1, 1), 7.0);
    EXPECT_EQ(r.NHIDATMXD(1, 1, 1), 21010202);
    EXPECT_EQ(r.HIMXDLY(1, 1, 2), 7.0);
    EXPECT_EQ(r.NHIDATMXD(1, 1, 2), 21010404);
    EXPECT_EQ(r.HIMXDLY(1, 1, 3), 6.0);
    EXPECT_EQ(r.NHIDATMXD(1, 1, 3), 21010505);
}

TEST_F(MaxdailyTest, SeveralOutputTypesWriteTheOneValueLayout)
{
    struct Case {
        std::string mxdfrm, value;
    };
    const std::vector<Case> cases = {
        {"(4(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)", "      12.34568"},
        {"(2(1X,F13.5),2(1X,E13.6),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)", "  0.123457E+02"},
    };
    for (const Case& c : cases) {
        fresh();
        start(1, 1, 1, 2);
        s->out.MXDFRM = c.mxdfrm;
        receptor(1, -1200.5, 300.0, 5.5, 80.0, 0.0, "NET1");
        daily_file(1, "m.txt");
        day(21022824, 59, {12.3456789}, 7);
        EXPECT_EQ(message_ids(), V{});
        const V l = lines(UNIT, "m.txt");
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0], "   -1200.50000     300.00000" + c.value +
                            "     5.50    80.00     0.00    1-HR  NO2SRC      59    7  21022807  NET1    ");
        EXPECT_EQ(l[0].substr(100, 8), "21022807");
    }
}

TEST_F(MaxdailyTest, ASavingRunReopensTheFileAfterEachDay)
{
    start(1, 1, 1);
    s->ctl.RSTSAV = true;
    daily_file(1, "m.txt");
    day(21010124, 1, {1.0});
    EXPECT_EQ(on_disk("m.txt").size(), 1u);  // whole on disk, the unit open
    day(21010224, 2, {2.0});
    EXPECT_EQ(message_ids(), V{});
    const V l = lines(UNIT, "m.txt");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].substr(100, 8), "21010205");

    // A file gone from its folder cannot be reopened.
    fresh();
    start(1, 1, 1);
    s->ctl.RSTSAV = true;
    daily_file(1, "m.txt");
    std::filesystem::remove(dir / "m.txt");
    day(21010124, 1, {1.0});
    EXPECT_EQ(message_keys(), V{"E500|MXDLYFL|MXDLY501"});
    EXPECT_TRUE(s->msg.RUNERR);
}

TEST_F(MaxdailyTest, AFailedWriteEndsTheDayThere)
{
    // A full device of the test's own.
    if (!test_files::make_device(dir / "full")) GTEST_SKIP() << "no device nodes may be made here";
    start(1, 2, 1);
    daily_file(1, "full");
    day(21010124, 1, {1.0});
    EXPECT_EQ(message_keys(), V{"E520|MXDLYFL|MXDLY501"});
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(s->res.HIMXDLY(1, 2, 1), 0.0);  // the next group is not ranked
    EXPECT_EQ(s->res.MXDVAL(1, 1), 1.0);      // nor the day cleared
}

}  // namespace
