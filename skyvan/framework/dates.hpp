// skyvan's dates: conversions among calendar dates, days of the year
// (Julian days), the running chronological day and 2- and 4-digit years,
// Greenwich to local standard time, hour 0 to hour 24 of the day before;
// and the resets of the scratch arrays to missing.
#pragma once

#include <array>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

inline constexpr std::array<std::string_view, 12> MONTHS = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The abbreviation of month 1 to 12, "???" for any other.
inline std::string_view month_abbr(int month)
{
    return month >= 1 && month <= 12 ? MONTHS[static_cast<std::size_t>(month - 1)] : "???";
}

// Chronological day of a 2-digit (0 to 99) or 4-digit (1900 to 2048) year
// and its Julian day; -9999 and an E19 message under pathnm for a year
// out of range or a day not in the year.
void chrond(State& s, std::string_view pathnm, int iyear, int jday, int& ichr);
// The same count without a message: -9999 for a year or a Julian day out
// of range.
int chronological_day(int iyear, int jday);

// 2-digit year and Julian day of a chronological day; -99 in both and an
// E19 message under pathnm when it is not valid.
void ichrnd(State& s, std::string_view pathnm, int ichr, int& iyear, int& jday);

// Julian day of a date, with no check of the day against the month: 0 for
// a negative year, a month or day below 1, 999 for a month above 12 or a
// day above 31.
int julian(int year, int month, int day);

// Month and day of a Julian day of year.
void greg(int year, int jday, int& month, int& day);

// The date and hour moved from Greenwich time to local standard time by the
// hour adjustment iadj (hours subtracted); 2-digit years wrap 0 <-> 99.
void gmtlst(int& year, int& month, int& day, int& hour, int iadj);

// An hour 0 as hour 24 of the day before (2-digit year, Julian day).
void hr0024(int& year, int& jday, int& hour);

void yr2toyr4(int yr2, int& yr4);
void yr4toyr2(int yr4, int& yr2);

// The scratch arrays set to missing.
void fliwk1(State& s);
void fliwk2(State& s);
void flwrk1(State& s);
void flwrk2(State& s);

}  // namespace skyvan
