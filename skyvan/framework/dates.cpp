/*
 * Converts dates by integer arithmetic, without month tables. The chronological day counts from 1
 * January 1900 as day 1 and ties two-digit years to one running number, so days can be compared
 * across a year's end. The hour shift goes through the day of the year and back to month and day.
 */
#include "skyvan/framework/dates.hpp"

#include <algorithm>

#include "common/calendar.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

// The year's length as the chronological count and the date conversions
// take it: every fourth year is a leap year.
int days_in(int year) { return year % 4 == 0 ? 366 : 365; }

// The message is formatted into at most 120 characters and always carries the code E19.
void chrono_error(State& s, std::string_view pathnm, std::string_view modnam, long long key,
                  std::string_view fmt, std::initializer_list<platform::Value> items)
{
    errhdl(s, key, pathnm, "E19", modnam, common::write_text<120>(s.io.formats, fmt, items).view());
}

// Years 100 to 1899 would fit neither the 2-digit nor the 4-digit form
// and are out of range as well.
bool year_in_range(int iyear) { return !(iyear > 2048 || iyear < 0 || (iyear > 99 && iyear < 1900)); }

}  // namespace

int chronological_day(int iyear, int jday)
{
    if (!year_in_range(iyear) || jday < 1 || jday > days_in(iyear)) return -9999;
    int yr = iyear;
    if (yr >= 1900) yr4toyr2(iyear, yr);
    const int y = yr >= 50 ? yr : yr + 100;
    // The term (y + 3) / 4 counts the leap days of the years before y, with year 0 as a leap year.
    // For 1 January 2000, y is 100: 36500 + 25 + 1 = 36526, the number at which ichrnd changes
    // century.
    return 365 * y + (y + 3) / 4 + jday;
}

// A valid count is at least 18264, 1 January 1950, so the sign alone tells failure. The year is
// then tested again only to choose the message.
void chrond(State& s, std::string_view pathnm, int iyear, int jday, int& ichr)
{
    ichr = chronological_day(iyear, jday);
    if (ichr >= 0) return;
    if (!year_in_range(iyear)) {
        chrono_error(s, pathnm, "CHROND", 0, "(' INPUT YEAR (',I4,') OUT OF RANGE')", {iyear});
    } else {
        chrono_error(s, pathnm, "CHROND", 0, "(' INVALID INPUT: JULIAN DAY = ',I6)", {jday});
    }
}

void ichrnd(State& s, std::string_view pathnm, int ichr, int& iyear, int& jday)
{
    if (ichr < 1) {
        chrono_error(s, pathnm, "ICHRND", ichr, "(' CHRONOLOGICAL DAY NOT VALID ',I7)", {ichr});
        iyear = jday = -99;
        return;
    }
    // Days from 36526 on restart at year 0, so 36526 gives year 0, day 1. The last day that
    // converts is 73050; beyond it the loop runs past year 99.
    int d = ichr >= 36526 ? ichr - 36525 : ichr;
    int yr = 0;
    while (yr <= 99 && d > days_in(yr)) {
        d -= days_in(yr);
        ++yr;
    }
    if (yr > 99) {
        chrono_error(s, pathnm, "ICHRND", ichr, "(' YEAR/JULIAN DAY NOT VALID; SET TO -99' )", {});
        iyear = jday = -99;
        return;
    }
    iyear = yr;
    jday = d;
}

int julian(int year, int month, int day)
{
    if (year < 0 || month < 1 || day < 1) return 0;
    if (month > 12 || day > 31) return 999;
    const int m = (month + 9) % 12;  // March 0 ... February 11
    // This is the number of days from 1 March to the start of month m. Counting from March puts
    // the leap day last: 1 March has t = 0 and comes out as day 60, or 61 in a leap year.
    const int t = (153 * m + 2) / 5;
    if (year % 4 != 0) return (day + t + 58) % 365 + 1;
    return (day + t + 59) % 366 + 1;
}

void greg(int year, int jday, int& month, int& day)
{
    const int len = common::leap_year(year) ? 366 : 365;
    const int x = (jday + 305) % len;  // days from 1 March
    // Five months from March or August take 153 days, and the added days stretch them to 5 times
    // 31. Day 61 from 1 March becomes 62, which divides into month 5, day 1.
    const int xs = x + (x % 153) / 61 + 2 * (x / 153);  // every month 31 days
    month = (xs / 31 + 2) % 12 + 1;
    day = xs % 31 + 1;
}

// The shift is done in hours since the start of the year. Hour 3 of 1 January less 5 gives -2,
// hence hour 22 of 31 December. The hour returned after a forward or same-year shift is 0 to 23,
// so an hour 24 moves to the next day.
void gmtlst(int& year, int& month, int& day, int& hour, int iadj)
{
    const int t = 24 * (julian(year, month, day) - 1) + hour - iadj;
    if (t < 0) {
        month = 12;
        day = 31;
        year = year == 0 ? 99 : year - 1;
        hour = hour + 24 - iadj;
        return;
    }
    int jday = t / 24 + 1;
    if (jday > days_in(year)) {
        jday -= days_in(year);
        year = year == 99 ? 0 : year + 1;
    }
    greg(year, jday, month, day);
    hour = t % 24;
}

// The hour is set to 24 without being looked at, so this is to be called for hour 0 only.
void hr0024(int& year, int& jday, int& hour)
{
    hour = 24;
    if (jday > 1) {
        --jday;
    } else if (jday == 1) {
        --year;
        if (year < 0) {
            year = 99;
            jday = 365;
        } else {
            jday = days_in(year);
        }
    }
}

void yr2toyr4(int yr2, int& yr4) { yr4 = yr2 < 50 ? yr2 + 2000 : yr2 + 1900; }

void yr4toyr2(int yr4, int& yr2) { yr2 = yr4 > 1999 ? yr4 - 2000 : yr4 - 1900; }

void fliwk1(State& s) { s.work.IWORK1.fill(-9999); }

void flwrk1(State& s) { s.work.WORK1.fill(-9999.0F); }

void fliwk2(State& s)
{
    for (int j = 1; j <= 50; ++j) std::ranges::fill(s.work.IWORK2.column(j), -9999);
}

void flwrk2(State& s)
{
    for (int j = 1; j <= 50; ++j) std::ranges::fill(s.work.WORK2.column(j), -9999.0F);
}

}  // namespace skyvan
