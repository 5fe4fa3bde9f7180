// Calendar and geometry utilities: day of the year and day of the month,
// point in polygon, and the latitude text of the surface-file header.
#pragma once

#include <array>

#include "plumex/framework/state.hpp"

namespace plumex {

// Days of the year before the first of each month (common year), and the
// largest valid day of each month.
inline constexpr std::array<int, 12> NDAY = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
inline constexpr std::array<int, 12> IDYMAX = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Divisible by 4 and, when by 100, also by 400.
bool leap_year(int year);

// The day of the year without messages: 0 for a month outside 1 to 12 or
// a day above IDYMAX of the month; 29 February of a common year gives 60.
int day_of_year(int year, int month, int day);

// Day of the year (jday) of a date; 0 with E203 for a bad month or day,
// 60 with E370 for 29 February of a common year (each also sets RUNERR).
void julian(State& s, int year, int month, int day, int& jday);

// Day of the month (iday) from the month and the day of the year; E203
// with iday unset for a month outside 1 to 12 or a day outside 1 to 366.
void gregor(State& s, int year, int month, int jday, int& iday);

// Point (x, y) against the polygon of the n vertices (xv, yv), closed
// implicitly: inout -1 outside, 0 on a vertex or side, +1 inside.
void pnpoly(double x, double y, const double* xv, const double* yv, int n, int& inout);

// Reads ALAT into XLAT (unsigned degrees) and TSIGN (+1 north, -1 south);
// W382 for no hemisphere letter or an unreadable number, W381 for a value
// outside 0 to 90.
void dcdlat(State& s);

}  // namespace plumex
