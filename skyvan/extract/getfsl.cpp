// The FSL sounding reader: every sounding group of the archive in the
// XDATES window, in local standard time, its usable levels up to the top
// height, written to the extract file.
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "common/text.hpp"
#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "skyvan/extract/uapath.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/sdgfile.hpp"

namespace skyvan {

namespace {

constexpr int SURFACE_LEVEL = 9;
constexpr int MAXLINES = 300;

// The month of its three capital letters; 0 for none.
int month_number(std::string_view month)
{
    for (int m = 1; m <= 12; ++m) {
        if (MONTHS[static_cast<std::size_t>(m - 1)] == month) return m;
    }
    return 0;
}

// Hour gmt of day jday of 2-digit year yr in local standard time with the
// hour adjustment tadj: the hour, and the day (and year) it falls on.
void to_local(int tadj, int gmt, int& yr, int& jday, int& hr)
{
    hr = gmt - tadj;
    if (hr < 0) {
        hr += 24;
        if (--jday < 1) {
            yr = yr == 0 ? 99 : yr - 1;
            jday = yr % 4 == 0 ? 366 : 365;
        }
    } else if (hr > 23) {
        hr -= 24;
        int yr4 = 0;
        yr2toyr4(yr, yr4);
        if (++jday == 367 || (jday == 366 && yr4 % 4 != 0)) {
            jday = 1;
            yr = yr == 99 ? 0 : yr + 1;
        }
    }
}

// One sounding group of the archive as it is read.
class FslGroup {
public:
    FslGroup(State& st, int& count, int& status) : s(st), r(st.uaread), nsdg(count), istat(status) {}

    // The archive from its next group to its end, or to the end of the window.
    void run();

private:
    State& s;
    SoundingReader& r;
    int& nsdg;
    int& istat;
    long long key = 0;
    int yr = 0, mo = 0, dy = 0, hr = 0;
    int nlines = 0;
    std::string unit;

    void say(long long k, std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items = {})
    {
        errhdl(s, k, "UPPERAIR", code, "GETFSL", common::write_text<120>(s.io.formats, fmt, items).view());
    }
    // Read a line of the group; false (status 1, its E33) when it fails;
    // what names the line in the message of a read error.
    bool line(std::string_view fmt, std::initializer_list<platform::Target> items, std::string_view what);
    bool level_line(int i, std::initializer_list<platform::Target> items);
    bool lines_3_4();
    bool skip_levels(int from);
    bool past_window();
    void end_step();
    // The group's levels into slot 1 and its sounding written; false when
    // the extraction stops.
    bool levels();
};

bool FslGroup::line(std::string_view fmt, std::initializer_list<platform::Target> items, std::string_view what)
{
    const platform::Status st = s.io.read(s.archives.UA_UNIT, fmt, items);
    if (platform::ok(st)) return true;
    istat = 1;
    if (st == platform::Status::end_of_file) say(key, "E33", "(' UNEXPECTED E-O-F ON FSL SDG #', I4)", {r.fsl_groups});
    else say(key, "E33", what, {r.fsl_groups});
    return false;
}

bool FslGroup::level_line(int i, std::initializer_list<platform::Target> items)
{
    const platform::Status st = s.io.read(s.archives.UA_UNIT, "( 7I7 )", items);
    if (platform::ok(st)) return true;
    istat = 1;
    if (st == platform::Status::end_of_file) say(key, "E33", "(' UNEXPECTED E-O-F ON FSL SDG #', I4)", {r.fsl_groups});
    else say(key, "E33", "(' ERROR READING LEVEL ',I3, ' OF FSL SDG # ', I4)", {i, r.fsl_groups});
    return false;
}

bool FslGroup::lines_3_4()
{
    unit.assign(2, ' ');
    return line("( 28X,I7 )", {nlines}, "(' ERROR READING 3rd RECORD OF FSL SDG # ', I4)") &&
           line("( 47X,A2 )", {unit}, "(' ERROR READING 4th RECORD OF FSL SDG # ', I4)");
}

// The level lines from line from on, read without being decoded.
bool FslGroup::skip_levels(int from)
{
    for (int i = from; i <= nlines - 4; ++i) {
        if (!level_line(i, {})) return false;
    }
    return true;
}

bool FslGroup::levels()
{
    Day& d = s.mrday;
    const int top = s.upperair.UATOP;
    int nlev = 0, last_p = 0, sfc = 0;
    bool above_top = false;
    for (int i = 1; i <= nlines - 4; ++i) {
        int type = 0, p = 0, h = 0, t = 0, td = 0, wd = 0, ws = 0;
        if (!level_line(i, {type, p, h, t, td, wd, ws})) return false;
        if (i == 1 && !r.fsl_version) {
            if (type != SURFACE_LEVEL) {
                istat = 1;
                say(key, "E33", "(' Could not determine FSL version (missing surface level)')");
                return false;
            }
            if (p == 32767 || p == 99999) {
                istat = 1;
                say(key, "E33", "(' Could not determine FSL version (missing pressure)  ',I7)", {p});
                return false;
            }
            if (p >= 7000 && p <= 11000) {
                r.fsl_missing = 99999;
                r.fsl_factor = 1;
            } else if (p < 700 || p > 1100) {
                istat = 1;
                say(key, "E33", "(' Could not determine FSL version (suspect pressure)  ',I7)", {p});
                return false;
            }
            r.fsl_version = true;
        }
        if (i > MAXLINES || above_top) continue;
        const int miss = r.fsl_missing;
        if (i == 1) {
            if (type != SURFACE_LEVEL) {
                say(key, "W36", "( ' SDG SKIPPED: 1st LEVEL NOT TYPE 9, SDG # ', I4)", {r.fsl_groups});
                return skip_levels(2);
            }
            sfc = h;
            if (h == miss) {
                say(key, "E33", "( ' SFC HEIGHT MISSING - SET TO 0, SDG # ',I4)", {r.fsl_groups});
                sfc = 0;
            }
        }
        if (type <= 3 || type == 6 || t == miss || p == miss || h == miss || p == last_p) continue;
        ++nlev;
        last_p = p;
        d.UAOBS(1, nlev, 1) = p * r.fsl_factor;
        d.UAOBS(1, nlev, 2) = h - sfc;
        d.UAOBS(1, nlev, 3) = t;
        d.UAOBS(1, nlev, 4) = td == miss ? -9990 : td;
        d.UAOBS(1, nlev, 5) = wd == miss ? 999 : wd;
        d.UAOBS(1, nlev, 6) = ws == miss ? 9990 : unit == "kt" ? nint(static_cast<float>(ws) * 0.51444F * 10.0F) : ws;
        if (h - sfc > top + sfc) above_top = true;
    }
    d.UALEV(1) = nlev;
    d.UAYR(1) = yr;
    d.UAMO(1) = mo;
    d.UADY(1) = dy;
    d.UAHR(1) = hr;
    put_sounding(s, s.units.UA_EXTRACT, 1, nlev);
    return true;
}

// The window has ended at this group, the first after it, whose first two
// lines are read. The archive is read on to the first line of the next
// group: a sounding dated on or before the window's last day shows this
// one out of sequence, E37 naming both, and false; any other (the end of
// the archive, or a line that does not read, included) ends the
// extraction at the window, as an archive in time order does.
bool FslGroup::past_window()
{
    const int iua = s.archives.UA_UNIT;
    int n = 0;
    if (!platform::ok(s.io.read(iua, "( 28X,I7 )", {n}))) return true;
    std::string line;
    for (int i = 4; i <= n; ++i) {  // line 4 and the level lines
        if (!platform::ok(s.io.units.read_line(iua, line))) return true;
    }
    int type = 0, gmt = 0, day = 0, year = 0;
    std::string month(3, ' ');
    if (!platform::ok(s.io.read(iua, "( I7, I7, I7, 6X, A3, I8 )", {type, gmt, day, month, year})) || type != 254) {
        return true;
    }
    int y = 0, m = month_number(month), h = 0;
    if (m == 0) return true;
    yr4toyr2(year, y);
    int jday = julian(y, m, day);
    to_local(s.path(UPPERAIR).TADJ, gmt, y, jday, h);
    const int chr = chronological_day(y, jday);
    if (chr < 0 || chr > s.upperair.WINDOW_END) return true;
    greg(y, jday, m, day);
    say(key, "E37", "(' FSL SDG # ',I4,' (YR,MO,DY,HR):',4I3,' IS OUT-OF-SEQUENCE; NEXT SDG:',4I3)",
        {r.fsl_groups, yr, mo, dy, hr, y, m, day, h});
    return false;
}

void FslGroup::end_step()
{
    if (nsdg > 0) {
        if (istat == 0) say(0, "I39", "(' END-OF DATA WINDOW ENCOUNTERED' )");
        else say(key, "E35", "(' EXTRACT NOT COMPLETED; STOPPED AFTER SDG # ',I4)", {nsdg});
    } else if (istat == 0) {
        istat = 1;
        say(0, "E31", "(' NO SOUNDINGS RETRIEVED; NO OTHER ERRORS')");
    } else {
        say(0, "E36", "(' NO SOUNDINGS RETRIEVED; EXITING WITH AN ERROR')");
    }
}

void FslGroup::run()
{
    const UpperAir& ua = s.upperair;
    const int iua = s.archives.UA_UNIT;
    for (;;) {
        ++r.fsl_groups;
        int type = 0, gmt = 0, year = 0;
        std::string month(3, ' ');
        const platform::Status st = s.io.read(iua, "( I7, I7, I7, 6X, A3, I8 )", {type, gmt, dy, month, year});
        if (st == platform::Status::end_of_file) return end_step();
        if (!platform::ok(st)) {
            istat = 1;
            say(0, "E33", "(' ERROR READING 1st RECORD OF FSL SDG # ', I4)", {r.fsl_groups});
            return;
        }
        if (type != 254) {
            istat = 1;
            say(0, "E33", "(' 1st RECORD NOT OF FSL TYPE 254 AT SDG # ',i4)", {r.fsl_groups});
        }
        yr4toyr2(year, yr);
        mo = month_number(month);
        if (mo == 0) {
            istat = 1;
            say(0, "E33", "(' UNABLE TO DETERMINE MONTH FOR SDG # ',i4)", {r.fsl_groups});
        }
        key = common::day_key(year, mo, dy);
        int jday = julian(yr, mo, dy);

        std::string wban(5, ' '), wmo(5, ' ');
        float lat = 0.0F, lon = 0.0F;
        if (!line("( T10, A5, 2X, A5, T23, F6.2, 1X, F6.2 )", {wban, wmo, lat, lon},
                  "(' ERROR READING 2nd RECORD OF FSL SDG # ', I4)")) {
            return;
        }
        const std::string id = common::fit(wban == "99999" ? wmo : wban, 8);

        to_local(s.path(UPPERAIR).TADJ, gmt, yr, jday, hr);
        greg(yr, jday, mo, dy);

        if (ua.UASTATION.find(common::trimr(id)) == std::string::npos) {
            say(key, "W31", "(' UAID in file (', A8, ') .NE. UAID on LOCATION',' keyword (', A8, ')')",
                {std::string_view(id), std::string_view(ua.UASTATION)});
        }
        int chr = 0;
        chrond(s, "UPPERAIR", yr, jday, chr);
        if (chr < 0) {
            istat = 1;
            say(key, "E30", "(' ERROR COMPUTING CHRONOLOGICAL DAY FOR SDG ',I4)", {r.fsl_groups});
            return;
        }
        if (chr < ua.WINDOW_START) {
            if (!lines_3_4() || !skip_levels(1)) return;
            continue;
        }
        if (chr > ua.WINDOW_END) {
            if (!past_window()) istat = 1;
            return end_step();
        }
        // A write refused on any file ends the extraction before the next sounding.
        if (write_failed(s, "GETFSL")) {
            istat = 1;
            return end_step();
        }
        s.io.put(s.units.IPRT, "('+  Stage 1: Extracting upper air data for ','month/day/year ',3(I2.2,:,'/'))",
                 {mo, dy, yr});
        ++nsdg;
        if (!lines_3_4()) return;
        if (unit != "kt" && unit != "ms") {
            istat = 1;
            say(key, "E33", "( ' INCORRECT UNITS FOR FSL WIND SPEED, SDG # ',I4 )", {r.fsl_groups});
            return;
        }
        if (!levels()) return;
    }
}

}  // namespace

void getfsl(State& s, int& nsdg, int& istat)
{
    istat = 0;
    FslGroup(s, nsdg, istat).run();
}

}  // namespace skyvan
