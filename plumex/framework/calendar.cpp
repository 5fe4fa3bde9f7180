/*
 * Checks and advances the run's dates, places a point against a polygon and splits a latitude text
 * into degrees and hemisphere. The routines do not call each other. The date check and the
 * latitude reader report through errhdl on the shared State, while the hour step and the polygon
 * test work on their arguments alone. A bad date sets RUNERR; a bad latitude only gives a warning.
 */
#include "plumex/framework/calendar.hpp"

#include <string>

#include "common/date_key.hpp"
#include "plumex/framework/errhdl.hpp"

namespace plumex {

namespace {

// A detail written into the 12-character scratch text.
std::string detail(State& s, std::string_view fmt, std::initializer_list<platform::Value> items)
{
    std::string dummy;
    platform::ignore(platform::write_internal(s.io.formats, dummy, 12, fmt, items),
                     "the message has 12 columns for it: a longer detail is cut");
    return dummy;
}

void fatal(State& s, std::string_view modnam, std::string_view code, std::string_view text)
{
    errhdl(s, s.rs.PATH.view(), modnam, "E", code, text);
}

}  // namespace

void julian(State& s, int year, int month, int day, int& jday)
{
    constexpr std::string_view MODNAM = "JULIAN";
    jday = 0;
    if (month < 1 || month > 12) {
        fatal(s, MODNAM, "203", detail(s, "('MONTH = ',I2)", {month}));
        s.msg.RUNERR = true;
        return;
    }
    if (day > IDYMAX[static_cast<std::size_t>(month - 1)]) {
        fatal(s, MODNAM, "203", detail(s, "('DAY=',I2,' MO=',I2)", {day, month}));
        s.msg.RUNERR = true;
        return;
    }
    // Unlike the two checks above, this one does not return, so 29 February of a common year still
    // gets its number, 31 + 29 = 60.
    if (!leap_year(year) && month == 2 && day == 29) {
        fatal(s, MODNAM, "370", detail(s, "('YR= ',I4)", {year}));
        s.msg.RUNERR = true;
    }
    jday = day_of_year(year, month, day);
}

long long hour_after(long long date)
{
    const long long hour = date % 100;
    if (hour < 24) return date + 1;
    long long year = date / 1000000;
    long long month = date / 10000 % 100;
    long long day = date / 100 % 100 + 1;
    // The day is already advanced here: 2023022824 gives day 29, which 2023 lacks, so the result
    // is 2023030101, while 2024022824 gives 2024022901.
    const bool feb28 = month == 2 && day == 29 && !leap_year(static_cast<int>(year));
    if (month < 1 || month > 12 || feb28 || day > IDYMAX[static_cast<std::size_t>(month - 1)]) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return common::date_key(year, month, day, 1);
}

void pnpoly(double x, double y, const double* xv, const double* yv, int n, int& inout)
{
    // The sign flips at each side that crosses the vertical ray going up from the point, so an odd
    // number of crossings ends at +1.
    inout = -1;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double xi = xv[i] - x, yi = yv[i] - y;
        const double xj = xv[j] - x, yj = yv[j] - y;
        if (xi == 0.0 && yi == 0.0) {
            inout = 0;
            return;
        }
        if (xi == xj && yi == yj) continue;
        // Opposite signs: one end at 0 or above, the other below 0.
        const bool y_across = (yi >= 0.0) != (yj >= 0.0);
        const bool x_across = (xi >= 0.0) != (xj >= 0.0);
        // This must come before the crossing tests, which would skip a vertical side through the
        // point and count a horizontal one as a crossing.
        if ((xi == 0.0 && xj == 0.0 && y_across) || (yi == 0.0 && yj == 0.0 && x_across)) {
            inout = 0;
            return;
        }
        if ((xi >= 0.0 && xj >= 0.0) || (xi < 0.0 && xj < 0.0) || (yi < 0.0 && yj < 0.0)) {
            continue;
        }
        // Both ends are level with the point or higher, so the side crosses the ray without
        // computing where. For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1), only the
        // top side gets here, giving +1.
        if (yi >= 0.0 && yj >= 0.0 && x_across) {
            inout = -inout;
            continue;
        }
        // The height above the point at which the side meets the ray; xi and xj have opposite
        // signs here, so the divisor is not zero.
        const double test = (yi * xj - xi * yj) / (xj - xi);
        if (test < 0.0) continue;
        if (test == 0.0) {
            inout = 0;
            return;
        }
        inout = -inout;
    }
}

void dcdlat(State& s)
{
    constexpr std::string_view MODNAM = "DCDLAT";
    Met& m = s.met;
    s.rs.PATH = "ME";
    const std::string_view alat = m.ALAT.view();
    if (alat.find_first_of("Nn") != std::string_view::npos) {
        m.TSIGN = 1.0;
    } else if (alat.find_first_of("Ss") != std::string_view::npos) {
        m.TSIGN = -1.0;
    } else {
        errhdl(s, "ME", MODNAM, "W", "382", alat);
        return;
    }
    double value = 0.0;
    if (!platform::ok(platform::read_internal(s.io.formats, alat.substr(0, 9), "(F9.1)", {value}))) {
        errhdl(s, "ME", MODNAM, "W", "382", alat);
        return;
    }
    // Stored before the range check, so a value outside the range stays in XLAT after the warning.
    m.XLAT = value;
    if (m.XLAT > 90.0 || m.XLAT < 0.0) errhdl(s, "ME", MODNAM, "W", "381", alat);
}

}  // namespace plumex
