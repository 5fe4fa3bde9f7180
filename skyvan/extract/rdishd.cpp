// The ISHD surface reader. Each line is read once: its control section
// gives the station, date and layout, its mandatory section the wind,
// ceiling, visibility, temperatures and sea-level pressure, and the coded
// groups of its additional-data section (up to the remarks) precipitation,
// sky cover, pressures and present weather.
//
// One report an hour is kept. A report of minute 30 or later stands for
// the next hour, one of minutes 1 to 29 is left out, and so is one of a
// type that is neither routine nor special. Of the reports of one hour, a
// special one after a routine one is dropped; once the hour has a routine
// report (the new one included), one lacking the wind or temperature the
// kept hour has is skipped; any other replaces the kept one, whose two
// extract lines are copied to Discarded_ISHD_Records.dat before the
// extract steps back over them. The station's WBAN number and call
// identifier serve the commissioning lookup, and missing pressures are
// derived over the station elevation.
#include "skyvan/extract/sfreaders.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "platform/format.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/framework/airprops.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/sfcfile.hpp"

namespace skyvan {

namespace {

constexpr std::string_view PATHNM = "SURFACE";
constexpr std::string_view MODNAM = "RDISHD";
constexpr std::string_view DISCARD_FILE = "Discarded_ISHD_Records.dat";

constexpr std::size_t FULL_CONTROL = 60, SHORT_CONTROL = 33, MANDATORY = 45, MAX_ADDITIONAL = 1000;
constexpr std::size_t MAX_LINE = FULL_CONTROL + MANDATORY + MAX_ADDITIONAL;
constexpr std::size_t SLOT = 15;  // the copy of a group, blank-padded
constexpr int ISHD_MISSING5 = 99999;

// What a report says, as read.
struct Report {
    int width = 0, usaf = 0, wban = 0, ymd = 0, year4 = 0, year2 = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::string usaf_text, wban_text;  // the columns of the two numbers
    std::string source = std::string(1, ' ');
    bool full = false;
    float lat = 0.0F, lon = 0.0F, elev = 0.0F;
    std::string type = std::string(5, ' '), call4 = std::string(4, ' '), call3 = std::string(3, ' ');
    // The mandatory section.
    int wdir = 0, wspd = 0, ceiling = 0, visibility = 0, temp = 0, dewpt = 0, slp = 0;
    std::string wdir_qc = std::string(1, ' '), wind_type = std::string(1, ' ');
};

// The groups: identifier (the text searched for), characters copied and
// the copy that stands when the group is absent.
struct Group {
    std::string_view id;
    std::size_t length;
    std::string_view absent;
};
constexpr std::array<Group, 17> GROUPS = {{
    {"AA101", 11, "AA1010000"},  // only the one-hour period counts
    {"GD1", 4, "GD19"},
    {"GD2", 4, "GD29"},
    {"GD3", 4, "GD39"},
    {"GD4", 4, "GD49"},
    {"GD5", 4, "GD59"},
    {"GD6", 4, "GD69"},
    {"GF1", 8, "GF19999"},
    {"MA1", 15, "MA199999999999"},
    {"MW1", 6, "MW100"},
    {"MW2", 6, "MW200"},
    {"GA1", 5, "GA199"},
    {"GA2", 5, "GA299"},
    {"GA3", 5, "GA399"},
    {"GA4", 5, "GA499"},
    {"GA5", 5, "GA599"},
    {"GA6", 5, "GA699"},
}};
enum Slot : std::size_t { AA1, GD1, GF1 = 7, MA1, MW1, MW2, GA1 };

// Oktas to tenths; 99 for the missing 99 and anything else.
int tenths(int oktas)
{
    constexpr std::array<int, 11> TENTHS = {0, 1, 3, 4, 5, 6, 8, 9, 10, 10, 10};
    return oktas >= 0 && oktas <= 10 ? TENTHS[static_cast<std::size_t>(oktas)] : 99;
}

// The class of a present-weather code: 0 none, 1 liquid, 2 frozen, 3 mixed
// or other.
int weather_class(int c)
{
    if ((c >= 36 && c <= 39) || c == 22 || (c >= 70 && c <= 79) || c == 85 || c == 86) return 2;
    if (c <= 19 || (c >= 29 && c <= 49)) return 0;
    if (c == 21 || c == 25 || (c >= 50 && c <= 55) || (c >= 58 && c <= 65) || (c >= 87 && c <= 92)) return 1;
    return 3;
}

}  // namespace

int ishwx(int mw1, int mw2)
{
    const int a = weather_class(mw1), b = weather_class(mw2);
    if (a == 0 || b == 0) return std::max(a, b);
    if (a == b && a != 3) return a;
    return 3;
}

namespace {

// One call of the reader: its counts, the hour it kept last and what the
// steps of a report share.
struct Pass {
    State& s;
    int& kount;
    int nread = 0, ndisc = 0, ncalm = 0, nvar = 0;
    // The last kept hour: chronological day and rounded hour, the hour and
    // minute as reported, the values the next report of the hour is
    // measured against, and whether it counted as an automated hour.
    bool kept = false;
    int kept_day = 0, kept_hour = 0, kept_raw_hour = 0, kept_minute = 0;
    int kept_wspd = 0, kept_wdir = 0, kept_temp = 0;
    bool kept_counted = false;
    bool routine_seen = false;

    void say(long long key, std::string_view code, std::string_view fmt,
             std::initializer_list<platform::Value> items = {})
    {
        errhdl(s, key, PATHNM, code, MODNAM, common::write_text<120>(s.io.formats, fmt, items).view());
    }
    // E42 for record number irec; the discard file is closed.
    void read_error(int irec)
    {
        say(0, "E42", "(' Error reading record number:              ',I6)", {irec});
        platform::ignore(s.io.units.close(s.units.ISHD_DISCARD),
                         "a failed close is recorded as a refused write");
    }
    bool read(std::string_view text, std::string_view fmt, std::initializer_list<platform::Target> items)
    {
        return platform::ok(platform::read_internal(s.io.formats, text, fmt, items));
    }
};

// The control and mandatory sections of line into r; false when the line
// cannot hold them or a field does not read.
bool decode_sections(Pass& p, const std::string& line, Report& r, std::string& additional)
{
    r.full = line.size() >= 29 && (line[28] == '+' || line[28] == '-');
    const std::size_t control = r.full ? FULL_CONTROL : SHORT_CONTROL;
    if (line.size() < control + MANDATORY) return false;
    const bool ok = r.full
                        ? p.read(line, "(I4,I6,I5,I8,T16,I4,T18,5I2,A1,F6.3,F7.3,A5,F5.0,A4,T52,A3)",
                                 {r.width, r.usaf, r.wban, r.ymd, r.year4, r.year2, r.month, r.day, r.hour, r.minute,
                                  r.source, r.lat, r.lon, r.type, r.elev, r.call4, r.call3})
                        : p.read(line, "(I4,I6,I5,I8,T16,I4,T18,5I2,A1,A5,A4,1X,A3)",
                                 {r.width, r.usaf, r.wban, r.ymd, r.year4, r.year2, r.month, r.day, r.hour, r.minute,
                                  r.source, r.type, r.call4, r.call3});
    if (!ok) return false;
    r.usaf_text = line.substr(4, 6);
    r.wban_text = line.substr(10, 5);
    if (!p.read(std::string_view(line).substr(control, MANDATORY), "(I3,2A1,I4,1X,I5,3X,I6,3X,I5,1X,I5,1X,I5)",
                {r.wdir, r.wdir_qc, r.wind_type, r.wspd, r.ceiling, r.visibility, r.temp, r.dewpt, r.slp})) {
        return false;
    }
    // The additional data: the declared width, as far as the line goes.
    const std::size_t start = control + MANDATORY;
    const std::size_t width = static_cast<std::size_t>(std::clamp(r.width, 0, static_cast<int>(MAX_ADDITIONAL)));
    additional.assign(line, start, std::min(width, line.size() - start));
    for (std::string_view end : {"REM", "EQD", "QNN"}) {
        const std::size_t at = additional.find(end);
        if (at != std::string::npos) {
            additional.resize(at);
            break;
        }
    }
    return true;
}

// The groups of the additional data, each a 15-character copy.
std::array<std::string, GROUPS.size()> groups(std::string_view additional)
{
    std::array<std::string, GROUPS.size()> g;
    for (std::size_t i = 0; i < GROUPS.size(); ++i) {
        const Group& grp = GROUPS[i];
        const std::size_t at = additional.find(grp.id);
        g[i] = common::fit(at == std::string_view::npos ? grp.absent : additional.substr(at, grp.length), SLOT);
    }
    return g;
}

// A value held as an integer: v truncated (round: to the nearest),
// missing when it does not fit a field of five digits (out of all reason,
// as from a garbled temperature) or is not a number.
int held(float v, bool round, int missing)
{
    if (!(std::fabs(v) < 99999.5F)) return missing;
    return static_cast<int>(round ? std::round(v) : std::trunc(v));
}

// The station pressure (tenths of hPa) moved to the sea-level pressure
// over height z, or back (mode 2), in whole hPa times 10.
int moved(int mode, float z, int tenths_hpa, int missing)
{
    float pstn = 0.0F, psl = 0.0F;
    (mode == 1 ? pstn : psl) = static_cast<float>(tenths_hpa) / 10.0F;
    geo(mode, z, 290.0F, pstn, psl);
    const int whole = held(mode == 1 ? psl : pstn, true, missing);
    return whole == missing || std::abs(whole) > 9999 ? missing : whole * 10;
}

// Where the station elevation stands for the pressures: the height z and
// whether a pressure may be moved over it.
struct Elevation {
    float z = 0.0F;
    bool usable = false;
};

// The report's values converted; false when a group's field does not
// read. Counts calm and variable winds.
bool convert(Pass& p, const Report& r, const std::array<std::string, GROUPS.size()>& g, const Elevation& e,
             SurfaceRecord& h)
{
    auto miss = [&](int var) { return surface_missing(p.s, var); };
    for (int var : {PRCP, SLVP, PRES, CLHT, TSKC, PWTH, ASKY, HZVS, TMPD, DPTP, RHUM, WDIR, WSPD}) h.value(var) = miss(var);
    int depth = 0, total = 0, opaque = 0, altimeter = 0, station = 0, mw1 = 0, mw2 = 0;
    std::array<int, 6> gd{}, ga{};
    if (!p.read(g[AA1], "(5X,I4)", {depth}) || !p.read(g[GF1], "(3X,2I2)", {total, opaque}) ||
        !p.read(g[MA1], "(3X,I5,1X,I5)", {altimeter, station}) || !p.read(g[MW1], "(3X,I2)", {mw1}) ||
        !p.read(g[MW2], "(3X,I2)", {mw2})) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!p.read(g[GD1 + i], "(3X,I1)", {gd[i]}) || !p.read(g[GA1 + i], "(3X,I2)", {ga[i]})) return false;
    }

    // Sky cover: GF1, else the cloud layers.
    const int tot = tenths(total), opq = tenths(opaque);
    h.value(TSKC) = tot * 100 + opq;
    h.value(ASKY) = 99;
    if (tot == 99 && opq == 99) {
        const auto layer = std::find_if(gd.rbegin(), gd.rend(), [](int c) { return c != 9; });
        if (layer != gd.rend()) {
            constexpr std::array<int, 4> GD_TENTHS = {0, 2, 4, 7};
            h.value(ASKY) = *layer >= 4 ? 10 : *layer >= 0 ? GD_TENTHS[static_cast<std::size_t>(*layer)] : 99;
        } else {
            int most = -1;
            for (int c : ga) {
                if (c != 99) most = std::max(most, c);
            }
            if (most >= 0) h.value(ASKY) = tenths(most);
        }
    }

    // Temperatures and humidity.
    if (r.temp != 9999) h.value(TMPD) = r.temp;
    if (r.dewpt != 9999) h.value(DPTP) = r.dewpt;
    if (r.temp != 9999 && r.dewpt != 9999) {
        h.value(RHUM) =
            held(humid(static_cast<float>(r.temp) / 10.0F, static_cast<float>(r.dewpt) / 10.0F), false, miss(RHUM));
    }

    // Wind.
    if (r.wdir != 999) {
        h.value(WDIR) = r.wdir / 10;
    } else if (r.wind_type == "C" || (r.wdir_qc == "5" && r.wind_type == "9" && r.wspd == 0)) {
        h.value(WDIR) = 0;
        ++p.ncalm;
    } else if (r.wind_type != "V" && r.wspd == 9999) {
        h.value(WDIR) = miss(WDIR);
    } else {
        h.value(WDIR) = miss(WDIR);
        ++p.nvar;
    }
    if (r.wspd != 9999) h.value(WSPD) = r.wspd;

    // Visibility, ceiling, precipitation and its type.
    if (r.visibility != 999999) h.value(HZVS) = r.visibility / 1000 * 10;
    if (r.ceiling == 22000) {
        h.value(CLHT) = 300;
    } else if (r.ceiling != ISHD_MISSING5) {
        h.value(CLHT) = r.ceiling / 100;
    }
    h.value(PRCP) = depth == 9999 ? miss(PRCP) : depth * 10;
    h.value(PWTH) = h.value(PRCP) != miss(PRCP) && h.value(PRCP) > 0 ? ishwx(mw1, mw2) : 0;

    // Pressures.
    if (station != ISHD_MISSING5) {
        h.value(PRES) = station;
        h.value(SLVP) = r.slp != ISHD_MISSING5 ? r.slp : e.usable ? moved(1, e.z, station, miss(SLVP)) : miss(SLVP);
    } else if (r.slp != ISHD_MISSING5) {
        h.value(SLVP) = r.slp;
        h.value(PRES) = e.usable ? moved(2, e.z, r.slp, miss(PRES)) : miss(PRES);
    } else if (altimeter != ISHD_MISSING5) {
        h.value(PRES) = moved(2, e.z, altimeter, miss(PRES));
        if (e.usable && h.value(PRES) != miss(PRES)) h.value(SLVP) = moved(1, e.z, h.value(PRES), miss(SLVP));
    } else if (e.usable) {
        const float pstd = 1013.25F * std::pow(1.0F - 2.2557697e-5F * e.z, 5.255F);
        h.value(PRES) = held(pstd * 10.0F, true, miss(PRES));
    }
    return true;
}

// The station elevation of a report and the once-only notes about it.
Elevation elevation(Pass& p, const Report& r)
{
    State& s = p.s;
    IshdNotes& n = s.ishd;
    const bool given = s.stations.elevation_given[SURFACE - 1];
    const float loc = s.stations.elevation[SURFACE - 1];
    const long long key = r.ymd;
    const bool valid = r.full && r.elev <= 9000.0F;
    if (!valid) {
        if (!n.elevation_missing) {
            n.elevation_missing = true;
            p.say(key, "W46", "(' SURFACE station elev in ISHD file is missing for WBAN # ',I6)", {r.wban});
            if (given) {
                p.say(key, "W46", "('  However, user specified elev on LOCATION keyword = ',F8.2,'m')", {loc});
            } else {
                p.say(key, "W46", "('  SURFACE elev also missing from LOCATION keyword; recommend specifying elev.')");
            }
        }
        // A missing file elevation is never taken as a height.
        return {given ? loc : 0.0F, false};
    }
    if (given) {
        if (std::fabs(loc - r.elev) > 0.02F * std::fabs(r.elev) && !n.elevation_differs) {
            n.elevation_differs = true;
            p.say(key, "W46", "(' SURFACE elev on LOCATION keyword (',F8.2,') differs from elev in ISHD file (',F8.2,').')",
                  {loc, r.elev});
        }
    } else if (!n.elevation_unconfirmed) {
        n.elevation_unconfirmed = true;
        p.say(key, "W46", "(' NO SURFACE elev on LOCATION keyword, but elev from ISHD file = ',F8.1,' m;')", {r.elev});
        p.say(key, "W46", "('  Recommend specifying elev on the LOCATION keyword')");
    }
    return {r.elev, !given};
}

// The station's WBAN number and call identifiers from the archive.
void identity(Pass& p, const Report& r)
{
    State& s = p.s;
    AsosLookup& a = s.asos;
    const std::string& id = s.path(SURFACE).SITEID;
    const std::string_view user = common::trimr(id);
    if (!a.WBAN_TAKEN) {
        if (r.wban != 99999) {
            a.ASOS_WBAN = r.wban;
            a.CWBAN = r.wban_text;
            a.WBAN_TAKEN = true;
            if (id.find(a.CWBAN) == std::string::npos) {
                if (id.find(r.usaf_text) != std::string::npos) {
                    p.say(r.ymd, "W47",
                          "(' UserID (',A,') matches WMO, not WBAN (',A,'). Use WBAN to allow Stage 3 anem hgt check.')",
                          {user, std::string_view(a.CWBAN)});
                } else {
                    p.say(r.ymd, "W47", "(' Site ID mismatch between data file and LOCATION keyword. LOCATION = ',A,"
                                        "'; SURFACE file = ',I5)",
                          {user, r.wban});
                }
            }
        }
    } else if (r.wban != a.ASOS_WBAN && r.wban != 99999) {
        p.say(r.ymd, "W47", "(' Site ID mismatch within SURFACE data file: ',I5,' / ',I5)", {a.ASOS_WBAN, r.wban});
    }
    if (!a.CALL_TAKEN) {
        if (r.call4 != "9999" && r.call4[3] != ' ') {
            a.CALL4 = r.call4;
            a.CALL_TAKEN = true;
        } else if (!common::is_blank(r.call3) && r.call3 != "999") {
            a.CALL3 = r.call3;
            a.CALL_TAKEN = true;
        }
    }
}

// The window has ended at record p.nread, the report first, the first
// after it. One record further is read: a report dated on or before the
// window's last day (by the day its hour stands for) shows the first out
// of sequence, E49 naming both, and false with the discard file closed;
// any other (the end of the file or a line that does not read included)
// ends the reading at the window, as an archive in time order does.
bool past_window(Pass& p, const Report& first)
{
    State& s = p.s;
    std::string line, additional;
    Report next;
    if (platform::ok(s.io.units.read_line(s.archives.SF_UNIT, line, MAX_LINE)) &&
        decode_sections(p, line, next, additional)) {
        int yr = next.year2, jday = julian(next.year4, next.month, next.day), hr = next.hour;
        if (hr == 0 && next.minute == 0) hr0024(yr, jday, hr);
        const int ichr = chronological_day(yr, jday);
        if (ichr >= 0 && ichr <= s.surface.WINDOW_END) {
            p.say(first.ymd, "E49",
                  "(' ISHD data is out-of-sequence at record ',I6,': ',I8.8,1X,I4.4,'; the next record: ',I8.8,1X,I4.4)",
                  {p.nread, first.ymd, 100 * first.hour + first.minute, next.ymd, 100 * next.hour + next.minute});
            platform::ignore(s.io.units.close(s.units.ISHD_DISCARD),
                             "a failed close is recorded as a refused write");
            return false;
        }
    }
    p.say(0, "I49", "(' End of extract window after record:       ',I6)", {p.nread});
    return true;
}

enum class Kind { routine, special, other };

Kind report_kind(std::string_view type)
{
    constexpr std::array<std::string_view, 15> ROUTINE = {"FM-12", "FM-13", "FM-14", "FM-15", "FM-18",
                                                          "SAO  ", "AERO ", "AUTO ", "SY-AE", "SY-SA",
                                                          "SY-MT", "SY-AU", "SA-AU", "S-S-A", "SMARS"};
    if (std::find(ROUTINE.begin(), ROUTINE.end(), type) != ROUTINE.end()) return Kind::routine;
    if (type == "FM-16" || type == "SAOSP") return Kind::special;
    return Kind::other;
}

}  // namespace

void rdishd(State& s, int& kount, int& istat)
{
    kount = 0;
    Pass p{s, kount};
    const int discard = s.units.ISHD_DISCARD;
    {
        platform::OpenSpec o;
        o.file = std::string(DISCARD_FILE);
        o.status = platform::FileStatus::replace;
        o.action = platform::Action::write;
        // Never over one of the run's own files (an archive of that name):
        // the clash is named, as at setup.
        if (refuse_run_file(s, 0, MODNAM, o.file, true) || !platform::ok(s.io.units.open(discard, o))) {
            p.say(0, "W48", "('Error opening discarded ISHD record file!')");
            return;
        }
    }
    s.io.put(discard, "(1X,'Discarded ISHD Records for Surface Station: ',A8/)",
             {std::string_view(s.path(SURFACE).SITEID)});
    const int in = s.archives.SF_UNIT, out = s.units.SF_EXTRACT;
    const int tzadj = s.path(SURFACE).TADJ;
    flsfc(s, 1);
    const int wstart = s.surface.WINDOW_START, wend = s.surface.WINDOW_END;
    std::string line, additional;
    std::string_view ending = "I48";
    for (;;) {
        const platform::Status st = s.io.units.read_line(in, line, MAX_LINE);
        if (st == platform::Status::end_of_file) {
            p.say(0, "I48", "(' End of file after record:                 ',I6)", {p.nread});
            break;
        }
        if (platform::ok(st)) ++p.nread;
        Report r;
        if (!platform::ok(st) || !decode_sections(p, line, r, additional)) {
            p.read_error(platform::ok(st) ? p.nread : p.nread + 1);
            istat = 1;
            return;
        }
        const long long key = r.ymd;
        const Elevation e = elevation(p, r);
        identity(p, r);

        // The date and the hour the report stands for.
        int yr = r.year2, mo = r.month, dy = r.day, hr = r.hour;
        int jday = julian(r.year4, mo, dy), ichr = 0;
        chrond(s, PATHNM, yr, jday, ichr);
        bool moved_on = false;
        if (r.minute >= 30 && r.minute <= 59) {
            ++hr;
            moved_on = true;
        } else if (r.minute != 0) {
            continue;
        }
        if (hr == 0) {
            hr0024(yr, jday, hr);
            greg(yr, jday, mo, dy);
            chrond(s, PATHNM, yr, jday, ichr);
        }
        if (!s.asos.SEARCHED && (s.asos.WBAN_TAKEN || s.asos.CALL_TAKEN)) fndcomdt(s, PATHNM);
        if (ichr < wstart) continue;
        if (ichr > wend) {
            if (!past_window(p, r)) {
                istat = 1;
                return;
            }
            ending = "I49";
            break;
        }
        int yr4 = 0;
        yr2toyr4(yr, yr4);
        if (hr == 1) {
            // A write refused on any file ends the extraction at the day's first hour.
            if (write_failed(s, MODNAM)) {
                platform::ignore(s.io.units.close(discard), "a failed close is recorded as a refused write");
                istat = 1;
                return;
            }
            s.io.put(s.units.IPRT, "('+  Stage 1: Extracting surface data for month-day-year ',2(I2.2,'-'),I4)",
                     {mo, dy, yr4});
        }

        // The automated flag: by the commissioning date, else by the data
        // source of the report; every hour with the DATA keyword's ASOS.
        const int nasos = s.asos.NASOSHR;
        asosrec(s, yr, mo, dy, hr, jday, tzadj);
        const bool by_date = s.asos.ASOSFLG == 'A';
        s.asos.NASOSHR = nasos;  // counted when the hour is written
        char flag = s.asos.ASOSFLG;
        if ((r.source == "6" || r.source == "7") && flag == 'N') {
            p.say(key, "W49",
                  s.asos.FOUND ? "(' Data flag = ASOS prior to the Commission Date; ASOS data flag used for hour: ',I2)"
                               : "(' Data flag = ASOS but CommissionDate not found; ASOS data flag used for hour: ',I2)",
                  {hr});
            flag = 'A';
        }
        if (s.archives.ISHD_ASOS) flag = 'A';

        const Kind kind = report_kind(r.type);
        if (kind == Kind::other) continue;
        const bool same_hour = p.kept && p.kept_day == ichr && p.kept_hour == hr;
        if (!same_hour) p.routine_seen = false;
        if (kind == Kind::routine) p.routine_seen = true;

        SurfaceRecord h;
        for (int var = SF_FIRST; var <= SF_LAST; ++var) h.value(var) = s.mrday.SFOBS(1, var);
        if (!convert(p, r, groups(additional), e, h)) {
            p.read_error(p.nread);
            istat = 1;
            return;
        }

        // One report an hour.
        if (same_hour && kount > 0) {
            if (kind == Kind::special && p.routine_seen) continue;
            if (p.routine_seen &&
                ((h.value(WSPD) == surface_missing(s, WSPD) && p.kept_wspd != surface_missing(s, WSPD)) ||
                 (h.value(WDIR) == surface_missing(s, WDIR) && p.kept_wdir != surface_missing(s, WDIR)) ||
                 (h.value(TMPD) == surface_missing(s, TMPD) && p.kept_temp != surface_missing(s, TMPD)))) {
                std::string text;
                const std::array<platform::Value, 6> items = {" Skipping NONSPEC record for ", yr4, mo, dy, hr,
                                                              static_cast<int>(moved_on)};
                platform::write_list(items, text);
                s.io.put_text(discard, text);
                continue;
            }
            // The kept hour's two lines go to the discard file and the
            // new record takes their place. A step back that fails leaves
            // the extract missing records: recorded on it, the run fails.
            s.io.put(discard, "(' Discarded records for ',I2.2,':',I2.2,' follow:  ')",
                     {p.kept_raw_hour, p.kept_minute});
            platform::ignore(s.io.units.backspace(out), "a failed step back is recorded as a refused write");
            platform::ignore(s.io.units.backspace(out), "a failed step back is recorded as a refused write");
            for (int i = 0; i < 2; ++i) {
                std::string kept;
                if (platform::ok(s.io.units.read_line(out, kept))) {
                    const std::string_view shown = std::string_view(kept).substr(0, std::min<std::size_t>(kept.size(), 80));
                    platform::ignore(s.io.units.write_line(discard, shown), "recorded on the unit");
                }
            }
            platform::ignore(s.io.units.backspace(out), "a failed step back is recorded as a refused write");
            platform::ignore(s.io.units.backspace(out), "a failed step back is recorded as a refused write");
            ++p.ndisc;
            --kount;
            if (p.kept_counted) --s.asos.NASOSHR;
        }

        Surface& c = s.surface;
        c.IYEAR = h.yr = yr;
        c.IMONTH = h.mo = mo;
        c.IDAY = h.dy = dy;
        c.IHOUR = h.hr = hr;
        put_hour(s, h, 1);
        put_surface_hour(s, out, 1, flag);
        flsfc(s, 1);
        ++kount;
        if (by_date) ++s.asos.NASOSHR;
        p.kept = true;
        p.kept_day = ichr;
        p.kept_hour = hr;
        p.kept_raw_hour = r.hour;
        p.kept_minute = r.minute;
        p.kept_wspd = h.value(WSPD);
        p.kept_wdir = h.value(WDIR);
        p.kept_temp = h.value(TMPD);
        p.kept_counted = by_date;
    }
    p.say(0, ending, "(' The # of extracted records is:            ',I6)", {kount});
    p.say(0, "W48", "(' The # of discarded records is:            ',I6,'.  See ''Discarded_ISHD_Records.dat'' file.')",
          {p.ndisc});
    p.say(0, "W48", "(' The # of records flagged as calm is:      ',I6)", {p.ncalm});
    p.say(0, "W48", "(' The # of records flagged as variable is:  ',I6)", {p.nvar});
    platform::ignore(s.io.units.close(discard), "a failed close is recorded as a refused write");
}

}  // namespace skyvan
