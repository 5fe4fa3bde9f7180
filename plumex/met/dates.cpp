#include "plumex/met/dates.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "common/date_key.hpp"
#include "common/nint.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

// Season of each month: winter 1, spring 2, summer 3, autumn 4.
constexpr std::array<int, 12> SEASON = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1};

constexpr int LAST_FULLDATE = 2147123124;  // the latest date an integer key holds

// Day of the week by the Gregorian rule: 0 Sunday to 6 Saturday.
int day_of_week(long long year, long long month, long long day)
{
    const long long a = (14 - month) / 12;
    const long long y = year - a;
    const long long m = month + 12 * a - 2;
    const long long d = (day + y + y / 4 - y / 100 + y / 400 + (31 * m) / 12) % 7;
    return static_cast<int>(d < 0 ? d + 7 : d);
}

void week_day(State& s)
{
    Met& m = s.met;
    if (!s.out.L_DAYOFWEEKOPTS) {
        m.IDAY_OF_WEEK = m.IDAY_OF_WEEK7 = 1;
        return;
    }
    const int d = day_of_week(m.IYR, m.IMONTH, m.IDAY);
    if (d == 0) {
        m.IDAY_OF_WEEK = 3;
        m.IDAY_OF_WEEK7 = 7;
    } else {
        m.IDAY_OF_WEEK = d == 6 ? 2 : 1;
        m.IDAY_OF_WEEK7 = d;
    }
}

// Message 450 of the date sequence: fatal with RUNERR, or under WARNCHKD
// a warning (none while the MAXDCONT pass replays its hours).
void out_of_sequence(const Record& r, const Detail& detail)
{
    State& s = r.s;
    if (!s.opt.L_WARNCHKD) {
        r.fatal("450", detail);
    } else if (!s.out.L_SKIPMESSAGES) {
        r.warning("450", detail);
    }
}

// The warnings of a gap of whole years, which never stop the run.
void year_gap(const Record& r, const Detail& detail)
{
    const State& s = r.s;
    if (!(s.opt.L_WARNCHKD && s.out.L_SKIPMESSAGES)) r.warning("450", detail);
}

// A new day (hour 1 after hour 24).
void new_day(const Record& r, const Detail& kurdat)
{
    const Met& m = r.s.met;
    const int dd = m.JDAY - m.JDAY_PREV;
    const int dy = m.IYR - m.IPYEAR;
    if (m.JDAY > 1) {
        if (dd > 1 && dy == 0) {
            out_of_sequence(r, kurdat);
            out_of_sequence(r, r.detail("(I3,' day gap')", {dd - 1}));
        } else if (dd > 1 && dy > 0) {
            out_of_sequence(r, kurdat);
            out_of_sequence(r, r.detail("(I2,' yr;',I3,' dy')", {dy, dd - 1}));
        } else if (dd <= 0 && dy > 0) {
            out_of_sequence(r, kurdat);
            out_of_sequence(r, r.detail("(I2,' yr;',I3,' dy')", {dy - 1, dd + 364}));
        }
        return;
    }
    if (m.JDAY != 1 || m.JDAY_PREV < 1 || dy <= 0) return;
    // A new year: the year before must have ended with its last day.
    const int last = leap_year(m.IPYEAR) ? 366 : 365;
    if (m.JDAY_PREV != last) {
        out_of_sequence(r, kurdat);
        out_of_sequence(r, r.detail("(I3,' day gap')", {last - m.JDAY_PREV}));
    }
    if (dy >= 2) {
        year_gap(r, kurdat);
        year_gap(r, r.detail("(I3,' year gap')", {dy - 1}));
    }
}

// Hour 1 after a day that ended before hour 24.
void early_day_end(const Record& r, const Detail& kurdat)
{
    const Met& m = r.s.met;
    const int dd = m.JDAY - m.JDAY_PREV;
    const int dy = m.IYR - m.IPYEAR;
    out_of_sequence(r, kurdat);
    if (m.JDAY > 1 && dd >= 2 && dy == 0) {
        out_of_sequence(r, r.detail("(I2,'hr & ',I3,'dy')", {24 - m.IPHOUR, dd - 1}));
    } else if (m.JDAY == 1 && dy == 1 && m.JDAY_PREV >= 1) {
        // Across a year end: the hours left of the old day and the whole
        // days after it to the end of its year.
        const int last = leap_year(m.IPYEAR) ? 366 : 365;
        out_of_sequence(r, r.detail("(I2,'hr & ',I3,'dy')", {24 - m.IPHOUR, last - m.JDAY_PREV}));
    }
}

}  // namespace

void set_dates(State& s)
{
    Met& m = s.met;
    if (!s.out.L_SKIPMESSAGES) {
        const Record r(s, "SET_DATES");
        m.IYR = full_year(s, m.IYEAR);
        if (m.IYEAR > 99) m.IYEAR %= 100;
        m.L_LEAPYEAR = leap_year(m.IYR);
        m.JDAY_PREV = m.JDAY > 0 ? m.JDAY : 0;
        julian(s, m.IYR, m.IMONTH, m.IDAY, m.JDAY);
        m.KURDAT = common::date_key(m.IYEAR, m.IMONTH, m.IDAY, m.IHOUR);
        if (m.IYR > 2147) {
            r.fatal("365", r.detail("('YR= ',I4)", {m.IYR}));
            m.FULLDATE = LAST_FULLDATE;
        } else {
            m.FULLDATE = common::date_key(m.IYR, m.IMONTH, m.IDAY, m.IHOUR);
        }
        if (m.KYEAR > 99) m.KYEAR %= 100;
        m.KURPFL = common::date_key(m.KYEAR, m.KMONTH, m.KDAY, m.KHOUR);
    }
    // A month out of range has been reported by julian; the season stays.
    if (m.IMONTH >= 1 && m.IMONTH <= 12) m.ISEAS = SEASON[static_cast<std::size_t>(m.IMONTH - 1)];
    week_day(s);
}

void cmpdat(State& s)
{
    const Met& m = s.met;
    if (m.KURPFL == m.KURDAT) return;
    const Record r(s, "CMPDAT");
    r.fatal("456", r.detail("(I8.8)", {m.KURDAT}));
}

void chkdat(State& s)
{
    const Met& m = s.met;
    if (m.IPDATE <= 0) return;
    const Record r(s, "CHKDAT");
    const Text<12> kurdat = r.detail("(I8.8)", {m.KURDAT});
    if (m.IPDATE >= m.KURDAT) {
        // 31 December hour 24 of a century's year 99 to 1 January hour 1.
        if (!(m.IPDATE == 99123124 && m.KURDAT == 10101)) out_of_sequence(r, kurdat);
        return;
    }
    if (m.IHOUR > 1) {
        const long long d = static_cast<long long>(m.KURDAT) - m.IPDATE;
        if (d >= 2 && d <= 22) {
            out_of_sequence(r, kurdat);
            out_of_sequence(r, r.detail("(I3,' hour gap')", {static_cast<int>(d - 1)}));
        } else if (d > 22) {
            out_of_sequence(r, kurdat);
        }
        return;
    }
    if (m.IHOUR < 1) return;
    if (m.IPHOUR == 24) {
        new_day(r, kurdat);
    } else {
        early_day_end(r, kurdat);
    }
}

}  // namespace plumex
