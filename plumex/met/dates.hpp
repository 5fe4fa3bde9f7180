// The date of the met hour and the checks of the date sequence: the full
// date of the hour (set_dates), the surface date against the profile date
// (cmpdat) and the order of the surface hours (chkdat).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Completes the date of the hour from IYEAR, IMONTH, IDAY, IHOUR and the
// profile date: IYR (IYEAR reduced to 2 digits), L_LEAPYEAR, JDAY_PREV and
// JDAY, KURDAT, FULLDATE (2147123124 after E365 for a year above 2147),
// KURPFL; then, also under L_SKIPMESSAGES, the season ISEAS and the day of
// the week IDAY_OF_WEEK, IDAY_OF_WEEK7 (both 1 without a day-of-week input).
void set_dates(State& s);

// E456 and RUNERR when the profile date KURPFL is not the surface date
// KURDAT.
void cmpdat(State& s);

// The hour against the one before it (IPDATE, IPHOUR, IPYEAR, JDAY_PREV):
// a repeated or earlier hour and every kind of gap give message 450, fatal
// with RUNERR unless L_WARNCHKD makes it a warning; a gap of whole years
// gives W450 only. Nothing is checked on the first hour.
void chkdat(State& s);

}  // namespace plumex
