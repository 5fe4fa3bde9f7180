// Date arithmetic: leap years and the day of the year.
#include "common/calendar.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Calendar, LeapYearsAndDayOfTheYear)
{
    // A century year is leap only when 400 divides it: 1600 and 2000 are, while 1700, 1900 and
    // 2100 below are not.
    for (int y : {1600, 2000, 2016, 2024}) EXPECT_TRUE(common::leap_year(y)) << y;
    for (int y : {1700, 1900, 2015, 2100}) EXPECT_FALSE(common::leap_year(y)) << y;
    struct Case {
        int y, m, d, jday;
    };
    // A day or month out of range gives 0, but 29 February counts as 31 + 29 = 60 even in 2015.
    for (const Case c : {Case{2016, 3, 1, 61}, Case{2015, 3, 1, 60}, Case{2000, 12, 31, 366},
                         Case{1900, 12, 31, 365}, Case{2016, 2, 29, 60}, Case{2015, 2, 29, 60},
                         Case{2016, 1, 1, 1}, Case{2015, 4, 31, 0}, Case{2015, 13, 1, 0},
                         Case{2015, 0, 1, 0}}) {
        EXPECT_EQ(common::day_of_year(c.y, c.m, c.d), c.jday) << c.y << "-" << c.m << "-" << c.d;
    }
}

}  // namespace
