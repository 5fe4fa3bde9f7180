// Calendar and geometry utilities: the dates of the run with their
// messages, point in polygon, and the latitude text of the surface-file header.
#pragma once

#include "common/calendar.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The date arithmetic itself is common (common/calendar.hpp).
using common::day_of_year;
using common::IDYMAX;
using common::leap_year;
using common::NDAY;

// Day of the year (jday) of a date; 0 with E203 for a bad month or day,
// 60 with E370 for 29 February of a common year (each also sets RUNERR).
void julian(State& s, int year, int month, int day, int& jday);

// The hour after date (YYYYMMDDHH, hours 1 to 24): hour 24 is followed by
// hour 1 of the next day, 31 December by 1 January, 28 February by 29
// February only in a leap year.
long long hour_after(long long date);

// Point (x, y) against the polygon of the n vertices (xv, yv), closed
// implicitly: inout -1 outside, 0 on a vertex or side, +1 inside.
void pnpoly(double x, double y, const double* xv, const double* yv, int n, int& inout);

// Reads ALAT into XLAT (unsigned degrees) and TSIGN (+1 north, -1 south);
// W382 for no hemisphere letter or an unreadable number, W381 for a value
// outside 0 to 90.
void dcdlat(State& s);

}  // namespace plumex
