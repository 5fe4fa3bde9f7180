/*
 * Checks the program's command line and clock readings. The command-line tests build argument
 * lists by hand and look at the returned Status as well as the output string, which a missing
 * argument must leave untouched. The clock tests format fixed readings against known texts, then
 * take one live reading and check its ranges.
 */
#include "platform/system.hpp"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(CommandLine, ArgumentsCountFromOneWithoutTheProgramName)
{
    char prog[] = "plumex", a1[] = "run1.inp", a2[] = "run 1.out";
    char* argv[] = {prog, a1, a2, nullptr};
    const CommandLine cl(3, argv);
    EXPECT_EQ(cl.count(), 2);
    std::string v = "unchanged";
    ASSERT_EQ(cl.get(1, v), Status::ok);
    EXPECT_EQ(v, "run1.inp");
    ASSERT_EQ(cl.get(2, v), Status::ok);
    EXPECT_EQ(v, "run 1.out");
    v = "unchanged";
    EXPECT_EQ(cl.get(0, v), Status::not_found);
    EXPECT_EQ(cl.get(3, v), Status::not_found);
    EXPECT_EQ(v, "unchanged");

    char* none[] = {prog, nullptr};
    EXPECT_EQ(CommandLine(1, none).count(), 0);
    EXPECT_EQ(CommandLine(1, none).get(1, v), Status::not_found);
}

TEST(CommandLine, ArgumentLongerThanItsRoomIsCut)
{
    // The room is 300 characters. The first argument fills it exactly and is ok; the second has
    // 301, so it loses one character and returns end_of_record, though v still receives the 300
    // that fit.
    const CommandLine cl(std::vector<std::string>{std::string(300, 'a'), std::string(301, 'b')});
    std::string v;
    EXPECT_EQ(cl.get(1, v, 300), Status::ok);
    EXPECT_EQ(v.size(), 300u);
    EXPECT_EQ(cl.get(2, v, 300), Status::end_of_record);
    EXPECT_EQ(v, std::string(300, 'b'));
    EXPECT_EQ(cl.get(3, v, 300), Status::not_found);
}

TEST(Clock, TextsOfAReading)
{
    struct Case {
        ClockReading c;
        const char *date, *time, *dstamp, *tstamp;
    } cases[] = {
        {{2024, 3, 5, 7, 8, 9, 42}, "03/05/24", "07:08:09", "20240305", "070809.042"},
        {{2000, 12, 31, 23, 59, 59, 999}, "12/31/00", "23:59:59", "20001231", "235959.999"},
        {{1999, 1, 1, 0, 0, 0, 0}, "01/01/99", "00:00:00", "19990101", "000000.000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.date);
        EXPECT_EQ(run_date_text(k.c), k.date);
        EXPECT_EQ(run_time_text(k.c), k.time);
        EXPECT_EQ(date_stamp(k.c), k.dstamp);
        EXPECT_EQ(time_stamp(k.c), k.tstamp);
    }
}

TEST(Clock, ReadingIsACalendarDateAndTime)
{
    const ClockReading c = read_clock();
    EXPECT_GE(c.year, 2020);
    EXPECT_GE(c.month, 1);
    EXPECT_LE(c.month, 12);
    EXPECT_GE(c.day, 1);
    EXPECT_LE(c.day, 31);
    EXPECT_GE(c.hour, 0);
    EXPECT_LE(c.hour, 23);
    EXPECT_GE(c.minute, 0);
    EXPECT_LE(c.minute, 59);
    EXPECT_GE(c.second, 0);
    // Sixty is allowed because a calendar time can carry a leap second.
    EXPECT_LE(c.second, 60);
    EXPECT_GE(c.millisecond, 0);
    EXPECT_LE(c.millisecond, 999);
}

}  // namespace
