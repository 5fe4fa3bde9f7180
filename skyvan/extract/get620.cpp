// The TD-6201 sounding reader: the soundings of the LOCATION station in
// the XDATES window, from a fixed- or variable-blocked archive, in local
// standard time and the extract file's units, modified under MODIFY.
#include "skyvan/extract/get620.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/extract/rdlrec.hpp"
#include "skyvan/extract/uapath.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/sdgfile.hpp"

namespace skyvan {

namespace {

constexpr float MISSING = -9999.0F;
constexpr int MAXLEV = 200;      // levels a logical record may announce
constexpr int LEVEL_COLUMNS = 36;
constexpr int LEVEL_START = 33;  // column of the first level
constexpr int LEVEL_DATA = 29;   // columns of a level that are read
// From the working sounding to the extract file's units.
constexpr std::array<float, 6> FACTOR = {10.0F, 1.0F, 10.0F, 10.0F, 1.0F, 10.0F};

bool present(float v) { return v >= -9000.0F; }

void say(State& s, std::string_view modnam, long long key, std::string_view code, std::string_view fmt,
         std::initializer_list<platform::Value> items = {})
{
    errhdl(s, key, "UPPERAIR", code, modnam, common::write_text<120>(s.io.formats, fmt, items).view());
}

float& w2(State& s, int l, int v) { return s.work.WORK2(l, v); }

// A level of the record as read: pressure (mb / 10), height, temperature,
// relative humidity, direction, speed.
struct RawLevel {
    float p = 0, h = 0, t = 0, rh = 0, wd = 0, ws = 0;
};

// The dew point (deg C) of temperature t (deg C) and relative humidity rh
// (percent); missing when rh is missing or not above 0 (no dew point).
float dew_point(float t, float rh)
{
    if (std::lround(rh) == 999 || rh <= 0.0F) return MISSING;
    const float r = std::min(rh, 99.9F) / 100.0F;
    const float x = 7.5F * t / (t + 237.3F);
    const float e = 6.1078F * std::pow(10.0F, x) * r / 6.1078F;
    const float y = std::log10(e);
    return 237.3F * y / (7.5F - y);
}

// The scan report's line of the current record: a new line when the
// station or the year changes, else the TO date of the current one.
void scngen(State& s, int jday)
{
    SoundingReader& r = s.uaread;
    const bool new_run = r.scan_first || r.station != r.scan_station || r.yr != r.scan_from[0];
    if (new_run) {
        if (!r.scan_first) ++r.scan_lines;
        r.scan_first = false;
        r.scan_station = r.station;
        r.scan_from = {r.yr, r.mo, r.dy, r.hr, jday};
        r.scan_to = {0, 0, 0, 0};
    } else {
        r.scan_to = {r.mo, r.dy, r.hr, jday};
    }
    platform::Status st = platform::Status::ok;
    const auto& f = r.scan_from;
    const auto& t = r.scan_to;
    std::string line(common::write_text<79>(s.io.formats, "(10X,A8,4(1X,I2),1X,I4,4X,3(1X,I2),1X,I4)",
                                            {std::string_view(r.scan_station), f[0], f[1], f[2], f[3], f[4], t[0],
                                             t[1], t[2], t[3]},
                                            &st)
                         .view());
    if (!platform::ok(st)) {
        line = common::write_text<79>(s.io.formats, "(' ERROR WRITING THE SCAN REPORT - I/O STATUS = ',I6)",
                                      {static_cast<int>(st)})
                   .view();
    }
    r.SCSTR1[static_cast<std::size_t>(r.scan_lines - 1)] = line;
}

// The station of the record read as an integer, list-directed.
bool station_number(std::string_view id, long long& n)
{
    platform::TextSource src(id);
    long long v = 0;
    std::array<platform::Target, 1> t = {platform::Target(v)};
    if (!platform::ok(platform::read_list(t, src))) return false;
    n = v;
    return true;
}

// Whether the station of the record just decoded is the LOCATION station:
// compared as numbers when the record's reads as one that is not
// negative, else by its text up to the first blank.
enum class Match { location, other, invalid };
Match station_match(const SoundingReader& r, const UpperAir& ua)
{
    long long archive = 0;
    if (!station_number(r.station, archive)) return Match::invalid;
    if (archive >= 0) {
        long long expected = 0;
        return station_number(ua.UASTATION, expected) && expected == archive ? Match::location : Match::other;
    }
    const std::string_view cut = std::string_view(r.station).substr(0, r.station.find(' '));
    if (cut.empty()) return Match::invalid;
    return ua.UASTATION.find(cut) != std::string::npos ? Match::location : Match::other;
}

// The record's date and hour from GMT to local standard time; hour 0 as
// hour 24 of the day before.
void to_local(State& s)
{
    SoundingReader& r = s.uaread;
    gmtlst(r.yr, r.mo, r.dy, r.hr, s.path(UPPERAIR).TADJ);
    if (r.hr == 0) {
        int jd = julian(r.yr, r.mo, r.dy);
        hr0024(r.yr, jd, r.hr);
        greg(r.yr, jd, r.mo, r.dy);
    }
}

// The window has ended at archive record irec, the sounding of the reader's
// record fields, the first after it. The archive is read on to the next
// sounding of the station: one dated on or before the window's last day
// shows the first out of sequence, E37 naming both, and false; any other
// (the end of the archive, or a record that does not read, included) ends
// the extraction at the window, as an archive in time order does.
bool past_window(State& s, Blocking& b, int irec)
{
    SoundingReader& r = s.uaread;
    const std::array<int, 4> first = {r.yr, r.mo, r.dy, r.hr};
    const long long key = r.key;
    std::string rec;
    for (Match m = Match::other; m != Match::location;) {
        int st = 0;
        if (!platform::ok(rdlrec(s.io, s.archives.UA_UNIT, b, rec))) return true;
        d6201h(s, rec, st);
        if (st == 1 || (m = station_match(r, s.upperair)) == Match::invalid) return true;
    }
    to_local(s);
    const int chr = chronological_day(r.yr, julian(r.yr, r.mo, r.dy));
    if (chr < 0 || chr > s.upperair.WINDOW_END) return true;
    say(s, "GET620", key, "E37",
        "(' SDG AT ARCHIVE RECORD # ',I6,' (YR,MO,DY,HR):',4I3,' IS OUT-OF-SEQUENCE; NEXT SDG:',4I3)",
        {irec, first[0], first[1], first[2], first[3], r.yr, r.mo, r.dy, r.hr});
    return false;
}

// The scan report on the first runstream copy, for the report.
void scan_report(State& s)
{
    const int dev70 = s.units.DEV70;
    if (!s.io.units.is_open(dev70)) return;
    const SoundingReader& r = s.uaread;
    s.io.put(dev70, "('$UASCAN$')");
    s.io.put(dev70, "(/'           Check the WBAN# on the LOCATION input image'/"
                    "         '           You may need to insert 3 leading zeros ' /)");
    s.io.put(dev70,
             "(//,8X,'CONTENTS FOR UNIT ',I3,', FILE: ',A:,/,36X,'FROM',15X,'TO',"
             "/,18X,' STATION',2X,'YR',2(1X,'MO',1X,'DA',1X,'HR',1X,'JDAY',4X))",
             {s.archives.UA_UNIT, common::trimr(s.path(UPPERAIR).DATA_FILE)});
    const int lines = r.scan_first ? 0 : r.scan_lines;
    for (int i = 0; i < lines; ++i) s.io.put(dev70, "(A8,A80)", {"        ", r.SCSTR1[static_cast<std::size_t>(i)]});
    s.io.put(dev70, "('$UASCAN$')");
}

}  // namespace

void d6201h(State& s, std::string_view rec, int& istat)
{
    SoundingReader& r = s.uaread;
    std::string id(8, ' ');
    int yr = 0, mo = 0, dy = 0, hr = 0;
    istat = 0;
    if (!platform::ok(platform::read_internal(s.io.formats, rec, "(A8,13X,4(I2))", {id, yr, mo, dy, hr}))) {
        istat = 1;
        return;
    }
    r.station = id;
    r.yr = yr, r.mo = mo, r.dy = dy, r.hr = hr;
}

void d6201l(State& s, std::string_view rec, int& nlev, int& istat)
{
    istat = 1;
    int n = 0;
    if (!platform::ok(platform::read_internal(s.io.formats, rec, "(29X,I3)", {n}))) return;
    // No more levels than the layout has room for, nor than the record holds.
    if (n > MAXLEV || (n > 0 && LEVEL_START - 1 + LEVEL_COLUMNS * (n - 1) + LEVEL_DATA > static_cast<int>(rec.size()))) {
        return;
    }
    std::vector<RawLevel> raw(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        RawLevel& v = raw[static_cast<std::size_t>(i)];
        const std::string_view level = rec.substr(static_cast<std::size_t>(LEVEL_START - 1 + LEVEL_COLUMNS * i), LEVEL_DATA);
        if (!platform::ok(platform::read_internal(s.io.formats, level, "(5X,F5.2,F6.0,F4.1,3(F3.0))",
                                                  {v.p, v.h, v.t, v.rh, v.wd, v.ws}))) {
            return;
        }
        // Fields of six columns or less hold no larger value without an exponent.
        for (float x : {v.p, v.h, v.t, v.rh, v.wd, v.ws}) {
            if (!std::isfinite(x) || std::fabs(x) > 1.0e6F) return;
        }
    }
    istat = 0;
    const int top = s.upperair.UATOP;
    int l = 1;
    for (const RawLevel& v : raw) {
        if (v.p == 0.0F) break;
        const float p = std::lround(v.p * 100.0F) == 99999 ? MISSING : v.p * 10.0F;
        const float h = std::lround(v.h) == -99999 ? MISSING : v.h;
        const bool no_t = std::lround(v.t * 10.0F) == -999;
        const float t = no_t ? MISSING : v.t;
        const float td = no_t ? MISSING : dew_point(v.t, v.rh);
        const float wd = std::lround(v.wd) == 999 ? MISSING : v.wd;
        if (!present(p) || !present(h) || !present(t) || !present(td)) continue;
        const std::array<float, 6> kept = {p, h, t, td, wd, v.ws};
        for (int k = 1; k <= 6; ++k) w2(s, l, k) = kept[static_cast<std::size_t>(k - 1)];
        ++l;
        if (v.h - raw.front().h > static_cast<float>(top) || l > Day::LEVELS) break;
    }
    nlev = l - 1;
}

void mandel(State& s, int& nlev, int& ndel)
{
    const SoundingReader& r = s.uaread;
    ndel = 0;
    for (int i = 2; i <= nlev - 1;) {
        const float pb = w2(s, i - 1, 1), p = w2(s, i, 1), pa = w2(s, i + 1, 1);
        const long mb = std::lround(p);
        const bool mandatory = mb >= 100 && mb <= 1000 && mb % 50 == 0;
        if (present(pb) && present(p) && present(pa) && (p - pa <= 0.01F * p || pb - p <= 0.01F * p) && mandatory) {
            for (int l = i; l < nlev; ++l) {
                for (int v = 1; v <= 6; ++v) w2(s, l, v) = w2(s, l + 1, v);
            }
            for (int v = 1; v <= 6; ++v) w2(s, nlev, v) = MISSING;
            --nlev;
            ++ndel;
            say(s, "MANDEL", ndel, "I32", "(' ',3I2,'/',I2,'; ',F6.0,'mb - MANDATORY LEVEL DELETED')",
                {r.yr, r.mo, r.dy, r.hr, static_cast<float>(mb)});
            continue;
        }
        ++i;
    }
}

void calms(State& s, int nlev, int& ncalm)
{
    const SoundingReader& r = s.uaread;
    for (int l = 1; l <= nlev; ++l) {
        if (std::lround(w2(s, l, 6)) != 0 || std::lround(w2(s, l, 5)) == 0) continue;
        w2(s, l, 5) = 0.0F;
        ++ncalm;
        say(s, "CALMS", ncalm, "I32", "(' ',3I2,'/',I2,'; LVL',I3,' -CALM, DIR''N SET TO 0')", {r.yr, r.mo, r.dy, r.hr, l});
    }
}

void tdpest(State& s, int nlev, int& ntemp, int& ndew)
{
    const SoundingReader& r = s.uaread;
    ntemp = 0;
    ndew = 0;
    for (int v : {3, 4}) {
        for (int l = 2; l <= nlev - 1; ++l) {
            const float pb = w2(s, l - 1, 1), p = w2(s, l, 1), xb = w2(s, l - 1, v);
            if (present(w2(s, l, v)) || !present(pb) || !present(p) || !present(xb)) continue;
            int j = l + 1;
            while (j <= nlev && !(present(w2(s, j, 1)) && present(w2(s, j, v)))) ++j;
            if (j > nlev) continue;
            const float pj = w2(s, j, 1);
            // Pressures that give no logarithm, or none to divide by, give no estimate.
            if (pb <= 0.0F || p <= 0.0F || pj <= 0.0F || pj == pb) continue;
            w2(s, l, v) = xb + (w2(s, j, v) - xb) * std::log(p / pb) / std::log(pj / pb);
            ++(v == 3 ? ntemp : ndew);
            say(s, "TDPEST", l, "I32",
                v == 3 ? "(' ',3I2,'/',I2,'; LVL',I3,' - TEMPERATURE ESTIMATED')"
                       : "(' ',3I2,'/',I2,'; LVL',I3,' - DEW POINT ESTIMATED')",
                {r.yr, r.mo, r.dy, r.hr, l});
        }
    }
}

void get620(State& s, int& nsdg, Blocking& b, int& istat)
{
    SoundingReader& r = s.uaread;
    const UpperAir& ua = s.upperair;
    auto msg = [&](long long key, std::string_view code, std::string_view fmt,
                   std::initializer_list<platform::Value> items = {}) { say(s, "GET620", key, code, fmt, items); };
    std::string rec;
    int nrec = 0;  // logical records read
    istat = 0;
    for (;;) {
        const platform::Status rs = rdlrec(s.io, s.archives.UA_UNIT, b, rec);
        if (rs == platform::Status::end_of_file) {
            msg(0, "I39", "(' END-OF-FILE ENCOUNTERED')");
            break;
        }
        if (!platform::ok(rs)) {
            istat = 1;
            msg(0, "E32", "(' ERROR READING ARCHIVE FILE AT SOUNDING # ',I4)", {nsdg + 1});
            break;
        }
        ++nrec;
        int st = 0;
        d6201h(s, rec, st);
        if (st == 1) {
            istat = 1;
            msg(0, "E33", "(' ERROR DECODING DATE GROUP ON SOUNDING # ', I4)", {nsdg});
            break;
        }
        const std::string_view id = common::trimr(r.station);
        if (ua.UASTATION.find(id) == std::string::npos) {
            msg(r.key, "W31", "(' UAID in file (', A8, ') .NE. UAID on LOCATION',' keyword (', A8, ')')",
                {std::string_view(r.station), std::string_view(ua.UASTATION)});
        }
        if (r.scan_lines <= 99) scngen(s, julian(r.yr, r.mo, r.dy));
        const Match match = station_match(r, ua);
        if (match == Match::invalid) {
            istat = 1;
            msg(0, "E34", "(' STATION IDENTIFIER BLANK OR INVALID AT SDG # ',I4)", {nsdg});
            break;
        }
        if (match == Match::other) continue;
        to_local(s);
        r.key = common::day_key(r.yr, r.mo, r.dy);
        int chr = 0;
        chrond(s, "UPPERAIR", r.yr, julian(r.yr, r.mo, r.dy), chr);
        if (chr < 0) {
            istat = 1;
            msg(r.key, "E30", "(' ERROR COMPUTING CHRONOLOGICAL DAY FOR SDG ',I4)", {nsdg});
            return;
        }
        if (chr < ua.WINDOW_START) continue;
        if (chr > ua.WINDOW_END) {
            if (!past_window(s, b, nrec)) istat = 1;
            break;
        }
        // A write refused on any file ends the extraction before the next sounding.
        if (write_failed(s, "GET620")) {
            istat = 1;
            return;
        }
        s.io.put(s.units.IPRT, "('+  Stage 1: Extracting upper air data for ','month/day/year ',3(I2.2,:,'/'))",
                 {r.mo, r.dy, r.yr});
        if (chr == r.last_chr && r.hr == r.last_hr) continue;
        r.last_chr = chr;
        r.last_hr = r.hr;
        ++nsdg;

        flwrk2(s);
        int nlev = 0;
        d6201l(s, rec, nlev, st);
        if (st == 1) {
            if (++r.nerr >= 3) {
                istat = 1;
                msg(r.key, "E33", "(' MAX ERRORS (',I2,') DECODING DATA; PROCESSING STOPS')", {3});
                break;
            }
            msg(r.key, "W33", "(' ERROR # ',I2,'-DECODING LEVEL',I3,' FOR HR ',I2.2)", {r.nerr, nlev, r.hr});
        }
        Day& d = s.mrday;
        auto date_slot = [&](int n) {
            d.UALEV(1) = n;
            d.UAYR(1) = r.yr;
            d.UAMO(1) = r.mo;
            d.UADY(1) = r.dy;
            d.UAHR(1) = r.hr;
        };
        if (nlev == 0) {
            date_slot(0);
            put_sounding(s, s.units.UA_EXTRACT, 1, 0);
            msg(r.key, "W35", "(' NO LEVELS OF DATA FOR SOUNDING # ',I4 )", {nsdg});
            continue;
        }
        if (r.sfc_elev < 0.0F) {
            if (present(w2(s, 1, 2))) {
                r.sfc_elev = w2(s, 1, 2);
            } else {
                msg(r.key, "W34", "(' SURFACE HEIGHT MISSING FOR SOUNDING NUMBER',I4)", {nsdg});
            }
        }
        if (r.sfc_elev > 0.0F) {
            for (int l = 1; l <= nlev; ++l) {
                if (present(w2(s, l, 2))) w2(s, l, 2) -= r.sfc_elev;
            }
        }
        if (s.run.STATUS(UPPERAIR, MODIFY) == 2) {
            int ndel = 0, ntemp = 0, ndew = 0;
            mandel(s, nlev, ndel);
            calms(s, nlev, r.ncalm);
            tdpest(s, nlev, ntemp, ndew);
        }
        flsdg(s, 1);
        date_slot(nlev);
        for (int v = 1; v <= 6; ++v) {
            const auto k = static_cast<std::size_t>(v - 1);
            for (int l = 1; l <= nlev; ++l) {
                const float x = w2(s, l, v);
                d.UAOBS(1, l, v) = x < -900.0F ? s.qaaudit.UAMISS[k] : nint(x * FACTOR[k]);
            }
        }
        put_sounding(s, s.units.UA_EXTRACT, 1, nlev);
    }

    if (nsdg > 0) {
        if (istat == 0) msg(0, "I39", "(' END-OF DATA WINDOW ENCOUNTERED' )");
        else msg(r.key, "E35", "(' EXTRACT NOT COMPLETED; STOPPED AFTER SDG # ',I4)", {nsdg});
    } else if (istat == 1) {
        msg(0, "E36", "(' NO SOUNDINGS RETRIEVED; EXITING WITH AN ERROR')");
        if (b.kind == Blocking::Kind::variable) {
            msg(r.key, "E36", "(' USER SPECIFIED 6201VB FORMAT; DATA ARE LIKELY 6201FB',' FORMAT')");
        }
    } else {
        istat = 1;
        msg(0, "E31", "(' NO SOUNDINGS RETRIEVED; NO OTHER ERRORS')");
        scan_report(s);
    }
}

}  // namespace skyvan
