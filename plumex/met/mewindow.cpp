// ME STARTEND and DAYRANGE: the processing window, and the days of the
// year to process in a common year (IPROC) and in a leap year (IPROCL).
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/date_key.hpp"
#include "common/nint.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/fsplit.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

constexpr int NO_DATE = 2147123124;  // a date beyond every hour

// YYYYMMDDHH of a date; NO_DATE after E365 for a year above 2147.
int full_date(Record& r, int year, int month, int day, int hour)
{
    if (year > 2147) {
        r.error("365");
        return NO_DATE;
    }
    // Out-of-range months and days have been refused already; the date
    // stays within the integer range all the same.
    return common::date_key(year, month, day, hour);
}

// The month, day and hour checks of one end of the window.
void check_date(Record& r, int month, int day, int hour, bool with_hour)
{
    if (month < 1 || month > 12) r.error("203", "MONTH");
    else if (day < 1 || day > IDYMAX[static_cast<std::size_t>(month - 1)]) r.error("203", "DAY");
    if (with_hour && (hour < 1 || hour > 24)) r.error("203", "HOUR");
}

// Whether the window covers at least a whole year.
bool whole_year(const Met& m)
{
    if (m.IEYR == m.ISYR) {
        return m.ISMN == 1 && m.ISDY == 1 && m.ISHR == 1 && m.IEMN == 12 && m.IEDY == 31 &&
               m.IEHR == 24;
    }
    if (m.IEYR == m.ISYR + 1) {
        const int end[3] = {m.IEMN, m.IEDY, m.IEHR};
        const int year_end[3] = {m.IENDMN, m.IENDDY, m.IENDHOUR};
        return !std::lexicographical_compare(end, end + 3, year_end, year_end + 3);
    }
    return true;
}

// ---------------------------------------------------------------------
// Day specifications of DAYRANGE.

void flag(Met& m, int day, bool common, bool leap)
{
    const auto i = static_cast<std::size_t>(day - 1);
    if (common) m.IPROC[i] = 1;
    if (leap) m.IPROCL[i] = 1;
}

// The days a to b (1 to 366), in both years.
void flag_days(Met& m, int a, int b)
{
    for (int d = a; d <= b; ++d) flag(m, d, true, true);
}

// The dates m1/d1 to m2/d2 of the SURFDATA year, days a to b of that year.
// A leap year's days are those of IPROCL; IPROC takes the same dates of a
// common year (no 29 February). A common year's days are taken in both
// years by number, with day 366 when the range ends on 31 December.
bool flag_dates(Met& m, int a, int b)
{
    if (leap_year(m.ISYEAR)) {
        if (a < 1 || a > b || b > 366) return false;
        for (int d = a; d <= b; ++d) {
            flag(m, d, false, true);
            if (d <= 59) flag(m, d, true, false);
            else if (d > 60) flag(m, d - 1, true, false);
        }
        return true;
    }
    if (a < 1 || a > b || b > 365) return false;
    flag_days(m, a, b);
    if (b == 365) flag(m, 366, false, true);
    return true;
}

// The date month/day of the SURFDATA year as day j of that year.
bool flag_date(Met& m, int month, int j)
{
    if (leap_year(m.ISYEAR)) {
        if (j < 1 || j > 366) return false;
        flag(m, j, false, true);
        flag(m, month <= 2 ? j : j - 1, true, false);
        return true;
    }
    if (j < 1 || j > 365) return false;
    flag(m, j, true, false);
    flag(m, month <= 2 ? j : j + 1, false, true);
    return true;
}

// A text "month/day" read into its numbers; false after E208.
bool month_day(Record& r, const std::string& text, int& month, int& day)
{
    bool found = false;
    std::string mo, dy;
    fsplit(r.s, r.s.rs.PATH.view(), r.keyword().view(), text, 8, '/', found, mo, dy);
    return r.integer_in(mo, month) && r.integer_in(dy, day);
}

bool has_slash(const std::string& text) { return text.find('/') != std::string::npos; }

// One day range: field i. Flags its days, and W350 when they reach
// outside the window of an earlier STARTEND.
void day_range(Record& r, int i)
{
    Met& m = r.s.met;
    bool range = false;
    std::string before, after;
    fsplit(r.s, r.s.rs.PATH.view(), r.keyword().view(), r.field(i).view(), ILEN_FLD, '-', range,
           before, after);
    const std::string begin = before.substr(0, 8), end = after.substr(0, 8);

    if (!range) {
        if (!has_slash(begin)) {
            if (!r.integer_in(begin, m.JDAY)) return;
            if (m.JDAY >= 1 && m.JDAY <= 366) flag(m, m.JDAY, true, true);
            else r.error("203", "Juli Day");
        } else {
            int month = 0, day = 0;
            if (!month_day(r, begin, month, day)) return;
            julian(r.s, m.ISYEAR, month, day, m.JDAY);
            if (!flag_date(m, month, m.JDAY)) r.error("203", "Juli Day");
        }
        if (m.JDAY < m.ISJDAY || m.JDAY > m.IEJDAY) r.warning("350", r.detail("(I8)", {m.JDAY}));
        return;
    }

    int a = 0, b = 0;
    if (has_slash(begin) && has_slash(end)) {
        int m1 = 0, d1 = 0, m2 = 0, d2 = 0;
        if (!month_day(r, begin, m1, d1) || !month_day(r, end, m2, d2)) return;
        julian(r.s, m.ISYEAR, m1, d1, a);
        julian(r.s, m.ISYEAR, m2, d2, b);
        if (!flag_dates(m, a, b)) r.error("203", "Juli Day");
    } else {
        if (!r.integer_in(begin, a) || !r.integer_in(end, b)) return;
        if (b < a || b > 366 || a < 1) r.error("203", "Juli Day");
        else flag_days(m, a, b);
    }
    if (a < m.ISJDAY || b > m.IEJDAY) r.warning("350", r.detail("(I3,'-',I3)", {a, b}));
}

}  // namespace

void end_of_year_period(State& s)
{
    Met& m = s.met;
    if (m.ISHR > 1) {
        m.IENDMN = m.ISMN;
        m.IENDDY = m.ISDY;
        m.IENDHOUR = m.ISHR - 1;
        return;
    }
    m.IENDHOUR = 24;
    if (m.ISDY > 1) {
        m.IENDMN = m.ISMN;
        m.IENDDY = m.ISDY - 1;
    } else if (m.ISMN <= 1) {
        m.IENDMN = 12;
        m.IENDDY = 31;
    } else if (m.ISMN <= 12) {
        // The month before the start month; for a start on 1 March the
        // February of the following year, which ends the one-year period.
        // (A start month past 12 has had its E203 and has no month before
        // it: the end is left.)
        m.IENDMN = m.ISMN - 1;
        m.IENDDY = IDYMAX[static_cast<std::size_t>(m.IENDMN - 1)];
        if (m.IENDMN == 2 && !leap_year(m.ISYR + 1)) m.IENDDY = 28;
    }
}

void staend(State& s)
{
    Record r(s, "STAEND");
    Met& m = s.met;
    const int n = r.count() - 2;
    if (n < 6) {
        r.error("201");
        return;
    }
    if (n != 6 && n != 8) {
        r.error("202");
        return;
    }
    const bool hours = n == 8;
    int k = 3;
    for (int* v : {&m.ISYR, &m.ISMN, &m.ISDY}) r.integer(k++, *v);
    if (hours) r.integer(k++, m.ISHR);
    for (int* v : {&m.IEYR, &m.IEMN, &m.IEDY}) r.integer(k++, *v);
    if (hours) r.integer(k++, m.IEHR);

    check_date(r, m.ISMN, m.ISDY, m.ISHR, hours);
    check_date(r, m.IEMN, m.IEDY, m.IEHR, hours);
    m.ISYR = full_year(s, m.ISYR);
    m.IEYR = full_year(s, m.IEYR);
    julian(s, m.ISYR, m.ISMN, m.ISDY, m.ISJDAY);
    julian(s, m.IEYR, m.IEMN, m.IEDY, m.IEJDAY);
    if (!hours) {
        m.ISHR = 1;
        m.IEHR = 24;
    }
    m.ISDATE = full_date(r, m.ISYR, m.ISMN, m.ISDY, m.ISHR);
    m.IEDATE = full_date(r, m.IEYR, m.IEMN, m.IEDY, m.IEHR);
    end_of_year_period(s);

    if (m.IEYR < m.ISYR) {
        r.error("203", "END YEAR");
    } else if (s.opt.ANNUAL || s.ctl.MULTYR || s.out.L_MAXDCONT) {
        if (!whole_year(m)) r.error("480");
    }
}

void dayrng(State& s)
{
    Record r(s, "DAYRNG");
    if (!r.fields(3)) return;
    for (int i = 3; i <= r.count(); ++i) day_range(r, i);
}

}  // namespace plumex
