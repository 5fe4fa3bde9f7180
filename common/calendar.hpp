// Date arithmetic of the runstream programs: leap years, the day tables and
// the day of the year.
#pragma once

#include <array>

namespace common {

// Days of the year before the first of each month (common year), and the
// largest valid day of each month.
inline constexpr std::array<int, 12> NDAY = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
inline constexpr std::array<int, 12> IDYMAX = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Divisible by 4 and, when by 100, also by 400.
bool leap_year(int year);

// The day of the year without messages: 0 for a month outside 1 to 12 or
// a day above IDYMAX of the month; 29 February of a common year gives 60.
int day_of_year(int year, int month, int day);

}  // namespace common
