/*
 * Turns dates into day numbers using tables of days before each month.
 */
#include "common/calendar.hpp"

#include <cstddef>

namespace common {

bool leap_year(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int day_of_year(int year, int month, int day)
{
    if (month < 1 || month > 12) return 0;
    const std::size_t m = static_cast<std::size_t>(month - 1);
    if (day > IDYMAX[m]) return 0;
    // From March on the leap day counts: 1 March 2024 gives 1 + 59 + 1 = 61.
    if (leap_year(year)) return day + NDAY[m] + (month > 2 ? 1 : 0);
    if (month == 2 && day == 29) return 60;
    return day + NDAY[m];
}

}  // namespace common
