// The HUSWO reader: the header line names the variables (sethus builds
// the record format from it), then one 140-character line an hour in
// local standard time, read, checked, decoded and written by rdhusw.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "common/date_key.hpp"
#include "platform/format.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/extract/sfreaders.hpp"
#include "skyvan/extract/textarc.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/files.hpp"
#include "skyvan/framework/sfcfile.hpp"

namespace skyvan {

namespace {

constexpr std::string_view PATHNM = "SURFACE";
constexpr std::string_view SETHUS = "SETHUS";
constexpr std::string_view RDHUSW = "RDHUSW";
constexpr int NVAR = 20;           // HUSWO variable numbers 1-20
constexpr int DATE_FIELDS = 2;     // the station and date columns of the header
constexpr std::size_t LINE = 140;  // of a record
constexpr int VALID_FROM = 19900101, VALID_TO = 19951231;
constexpr int NOTED = 24;  // ASOS flag messages written as warnings

// The format item of a variable in the record format: the item text, the
// columns skipped before the value, its width and the columns skipped
// after it.
struct Item {
    std::string_view text;
    int lead, width, trail;
};
constexpr std::array<Item, NVAR> VFMT = {{
    {"       A5", 0, 5, 0},  {"     ,A11", 0, 11, 0}, {",   1x,A4", 1, 4, 0}, {",   1x,A4", 1, 4, 0},
    {",   1x,A2", 1, 2, 0},  {",      A2", 0, 2, 0},  {",1x,A5,1X", 1, 5, 1}, {",   1x,A5", 1, 5, 0},
    {",   1x,A3", 1, 3, 0},  {",1x,A4,1X", 1, 4, 1},  {",   1x,A3", 1, 3, 0}, {",   1x,A4", 1, 4, 0},
    {",   1x,A6", 1, 6, 0},  {",   1x,A5", 1, 5, 0},  {",   1x,A8", 1, 8, 0}, {",   1x,A5", 1, 5, 0},
    {",   1x,A5", 1, 5, 0},  {",1x,A5,1X", 1, 5, 1},  {",   1X,A4", 1, 4, 0}, {",   1x,A3", 1, 3, 0},
}};
const Item& vfmt(int id) { return VFMT[static_cast<std::size_t>(id - 1)]; }

// The codes of the HUSWO missing values.
constexpr float MISS_SKY = 99.0F, MISS_TEMP = 999.9F, MISS_RH = 999.0F, MISS_PRES = 9999.0F, MISS_WDIR = 999.0F,
                MISS_WSPD = 99.9F, MISS_VIS = 9999.9F, MISS_CEIL = 99999.0F, UNLIMITED = 77777.0F;

bool is_code(float v, float code) { return std::fabs(v - code) < 0.01F; }

// One call of rdhusw: its counts and the last hour read.
struct Pass {
    State& s;
    int nread = 0, nextract = 0;
    bool have_last = false;
    int last_yr = 0, last_mo = 0, last_dy = 0, last_hr = 0;
    int npwth_none = 0, nliquid = 0, nfrozen = 0, nboth = 0, nundet = 0;
    int nprcp = 0, naccum = 0, ndeleted = 0;

    void say(long long key, std::string_view code, std::string_view fmt,
             std::initializer_list<platform::Value> items = {})
    {
        textarc_say(s, RDHUSW, key, code, fmt, items);
    }
    // An ASOS flag message for hour hr: a warning for the first 24 such
    // hours, a note after them.
    void flag_note(long long key, std::string_view fmt, int hr)
    {
        int& n = s.textarc.NFLAG_NOTES;
        ++n;
        say(key, n <= NOTED ? "W49" : "I49", fmt, {hr});
        if (n == NOTED) {
            say(key, "W49", "('  NOTE: Additional messages regarding ASOS flag/CommDate mismatches included in message file.')");
        }
    }
};

// What a record's station and date columns say; false when they do not
// read.
struct Stamp {
    int wban = 0, yr4 = 0, yr = 0, mo = 0, dy = 0, hr = 0;
    std::string wban_text = std::string(5, ' ');
    std::string indicator = std::string(1, ' ');
};
bool read_stamp(State& s, std::string_view line, Stamp& t)
{
    return platform::ok(platform::read_internal(s.io.formats, line, "(I5,A1,I4,3I2,T9,I2,T1,A5)",
                                                {t.wban, t.indicator, t.yr4, t.mo, t.dy, t.hr, t.yr, t.wban_text}));
}

// The numeric value of a field; a blank field, or one holding the HUSWO
// missing code, is not a value.
enum class Got { value, none, bad };
Got number(State& s, std::string_view field, float missing, float& v)
{
    switch (read_number(s, field, v)) {
    case Field::bad: return Got::bad;
    case Field::blank: return Got::none;
    case Field::value: break;
    }
    return is_code(v, missing) ? Got::none : Got::value;
}

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// The record layout of the header's variables: a text for each field, and
// the first column of the last field (a shorter line does not reach it).
struct Fields {
    std::vector<std::string> text;
    std::string wban_field = std::string(5, ' '), date_field = std::string(11, ' ');
    std::vector<platform::Target> targets;
    std::size_t last_start = 17;

    explicit Fields(const TextArchive& t)
    {
        std::size_t col = 17;
        for (int k = 0; k < t.NVARS; ++k) {
            const Item& it = vfmt(t.IDVAR[static_cast<std::size_t>(k)]);
            last_start = col + static_cast<std::size_t>(it.lead);
            col = last_start + static_cast<std::size_t>(it.width + it.trail);
            text.emplace_back(static_cast<std::size_t>(it.width), ' ');
        }
        targets = {platform::Target(wban_field), platform::Target(date_field)};
        for (std::string& v : text) targets.emplace_back(v);
    }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;
};

// Records in time order: each later than the one before. False (E44) for
// one that is not.
bool in_sequence(Pass& p, const Stamp& d, long long key)
{
    if (p.have_last && std::array{d.yr4, d.mo, d.dy, d.hr} <= std::array{p.last_yr, p.last_mo, p.last_dy, p.last_hr}) {
        p.say(key, "E44", "(' HUSWO data is out-of-sequence at (Yr,Mn,Dy,Hr): ',4I4)", {d.yr, d.mo, d.dy, d.hr});
        return false;
    }
    p.have_last = true;
    p.last_yr = d.yr4, p.last_mo = d.mo, p.last_dy = d.dy, p.last_hr = d.hr;
    return true;
}

// The station of the archive: the first record's, which the LOCATION
// station must contain, and the same on every later record.
struct Station {
    bool taken = false;
    std::string wban = std::string(5, ' ');
};
bool same_station(Pass& p, const Stamp& d, long long key, Station& st)
{
    State& s = p.s;
    if (st.taken) {
        if (d.wban_text == st.wban) return true;
        p.say(key, "E47", "(' Site ID mismatch within SURFACE data file: ',I5,' / ',I5)", {s.asos.ASOS_WBAN, d.wban});
        return false;
    }
    st.taken = true;
    st.wban = d.wban_text;
    AsosLookup& a = s.asos;
    a.ASOS_WBAN = d.wban;
    a.CWBAN = d.wban_text;
    a.WBAN_TAKEN = true;
    const std::string& siteid = s.path(SURFACE).SITEID;
    if (siteid.find(common::trimr(common::triml(d.wban_text))) == std::string::npos || common::is_blank(d.wban_text)) {
        p.say(key, "E47", "(' Site ID mismatch between data file and LOCATION keyword. LOCATION = ',A5,'; SURFACE file = ',A5)",
              {std::string_view(siteid), std::string_view(d.wban_text)});
        return false;
    }
    return true;
}

// The window has ended at record p.nread, dated first, the first after
// it. One record further is read: one of the station dated on or before
// the window's last day shows the first out of sequence, E44 naming both,
// and false; any other (the end of the file or a record that does not
// read included) ends the reading at the window, as an archive in time
// order does.
bool past_window(Pass& p, const Stamp& first, const Station& station)
{
    State& s = p.s;
    std::string line;
    Stamp next;
    if (platform::ok(s.io.units.read_line(s.archives.SF_UNIT, line, LINE)) && read_stamp(s, line, next) &&
        next.wban_text == station.wban && next.hr >= 0 && next.hr <= 24) {
        const int ichr = chronological_day(next.yr4, julian(next.yr4, next.mo, next.dy));
        if (ichr >= 0 && ichr <= s.surface.WINDOW_END) {
            p.say(common::day_key(first.yr, first.mo, first.dy), "E44",
                  "(' HUSWO data is out-of-sequence at record ',I5,' (Yr,Mn,Dy,Hr):',4I4,'; the next record:',4I4)",
                  {p.nread, first.yr, first.mo, first.dy, first.hr, next.yr, next.mo, next.dy, next.hr});
            return false;
        }
    }
    p.say(0, "I49", "(' End of extract window after record:       ',I5)", {p.nread});
    return true;
}

// The hour's ASOS flag by the commissioning date, against the record's own
// flag: a record marked ASOS is taken as ASOS, with a note where the date
// says otherwise.
char hour_flag(Pass& p, const Stamp& d, long long key, int jday)
{
    State& s = p.s;
    asosrec(s, d.yr, d.mo, d.dy, d.hr, jday, s.path(SURFACE).TADJ);
    char flag = s.asos.ASOSFLG;
    const bool marked = d.indicator == "A";
    if (marked && !s.asos.FOUND) {
        p.flag_note(key, "(' Data flag = ASOS but CommissionDate not found; ASOS data flag used for hour: ',I2)", d.hr);
        flag = 'A';
    } else if (marked && flag != 'A') {
        p.flag_note(key, "(' Data flag = ASOS prior to the Commission Date;  ASOS data flag used for hour: ',I2)", d.hr);
        flag = 'A';
    } else if (!marked && flag == 'A') {
        p.flag_note(key, "(' Data flag does NOT = ASOS but Commission Date DOES; ASOS is assumed for hour: ',I2)", d.hr);
    }
    return flag;
}

// What the fields of one hour give beyond the day arrays' own cells: the
// total and opaque sky cover, the three cloud layers, and the first
// variable that does not decode.
struct HourValues {
    int total = 99, opaque = 99;
    std::array<std::string_view, 3> layers = {"99999", "99999", "99999"};
    int bad_id = 0;  // 0 while every field decodes
};

// The precipitation field: amount in hundredths of an inch and its flag
// (D deleted, M missing, A accumulated).
void store_precipitation(Pass& p, const std::string& f, HourValues& h)
{
    const char pflag = f[3];
    if (pflag == 'D' || pflag == 'M') {
        ++p.ndeleted;
        return;
    }
    if (pflag == 'A') ++p.naccum;
    float v = 0.0F;
    if (number(p.s, std::string_view(f).substr(0, 3), -1.0F, v) == Got::bad) {
        h.bad_id = 19;
    } else if (!common::is_blank(f.substr(0, 3))) {
        p.s.mrday.SFOBS(1, PRCP) = nearest(100.0F * v);
        if (pflag != 'A' && v > 0.0F) ++p.nprcp;
    }
}

// The present weather, counted by its kind.
void store_weather(Pass& p, const std::string& f)
{
    const int w = huswx(f);
    p.s.mrday.SFOBS(1, PWTH) = w;
    int& counted = w == 9 ? p.npwth_none : w == 1 ? p.nliquid : w == 2 ? p.nfrozen : w == 3 ? p.nboth : p.nundet;
    if (w != 0) ++counted;
}

// Variable id's field f into the hour: a value converted to the surface
// variable's units, or left missing.
void store_field(Pass& p, int id, const std::string& f, HourValues& h)
{
    Day& m = p.s.mrday;
    float v = 0.0F;
    auto take = [&](float code) {
        const Got g = number(p.s, f, code, v);
        if (g == Got::bad) h.bad_id = id;
        return g == Got::value;
    };
    switch (id) {
    case 3:
    case 4: take(9999.0F); break;
    case 5:
        if (take(MISS_SKY)) h.total = nearest(v);
        break;
    case 6:
        if (take(MISS_SKY)) h.opaque = nearest(v);
        break;
    case 7:
        if (take(MISS_TEMP)) m.SFOBS(1, TMPD) = nearest(v * 10.0F);
        break;
    case 8:
        if (take(MISS_TEMP)) m.SFOBS(1, DPTP) = nearest(v * 10.0F);
        break;
    case 9:
        if (take(MISS_RH)) m.SFOBS(1, RHUM) = nearest(v);
        break;
    case 10:
        if (take(MISS_PRES)) m.SFOBS(1, PRES) = nearest(v * 10.0F);
        break;
    case 11:
        if (take(MISS_WDIR)) m.SFOBS(1, WDIR) = static_cast<int>(v / 10.0F);
        break;
    case 12:
        if (take(MISS_WSPD)) m.SFOBS(1, WSPD) = nearest(v * 10.0F);
        break;
    case 13:
        if (take(MISS_VIS)) m.SFOBS(1, HZVS) = nearest(v * 10.0F);
        break;
    case 14:
        if (take(MISS_CEIL)) m.SFOBS(1, CLHT) = is_code(v, UNLIMITED) ? 300 : nearest(v / 100.0F);
        break;
    case 15: store_weather(p, f); break;
    case 16:
    case 17:
    case 18: h.layers[static_cast<std::size_t>(id - 16)] = f; break;
    case 19: store_precipitation(p, f, h); break;
    default: break;  // 1, 2 and 20 hold nothing kept
    }
}

// The hour's values from the record into row 1 of the day arrays; false
// (E43) for a record that does not decode.
bool decode_hour(Pass& p, Fields& fl, const std::string& line, const Stamp& d, long long key)
{
    State& s = p.s;
    const TextArchive& t = s.textarc;
    platform::TextSource src(std::string_view(line).substr(0, std::min(line.size(), LINE)));
    const platform::Format* fmt = s.io.formats.get(t.FORMAT);
    if (fmt == nullptr || line.size() < fl.last_start || !platform::ok(platform::read_formatted(*fmt, fl.targets, src))) {
        p.say(key, "E43", "(' Error decoding variables from record buffer #',I5)", {p.nread});
        return false;
    }
    HourValues h;
    for (int k = 0; k < t.NVARS && h.bad_id == 0; ++k)
        store_field(p, t.IDVAR[static_cast<std::size_t>(k)], fl.text[static_cast<std::size_t>(k)], h);
    auto missing = [&](int ivar) { return surface_missing(s, ivar); };
    int asky = missing(ASKY), acht = missing(ACHT);
    if (h.bad_id == 0 && d.indicator == "A" && !t.RANGE_WARNED &&
        !doclds(s, d.yr, d.mo, d.dy, d.hr, h.layers[0], h.layers[1], h.layers[2], asky, acht)) {
        h.bad_id = 16;
    }
    if (h.bad_id != 0) {
        p.say(key, "E43", "(' Error decoding  variable # ',I3,'  REC #',I5)", {h.bad_id, p.nread});
        return false;
    }
    Day& m = s.mrday;
    m.SFOBS(1, TSKC) = t.RANGE_WARNED ? missing(TSKC) : h.total * 100 + h.opaque;
    m.SFOBS(1, ASKY) = asky;
    m.SFOBS(1, ACHT) = acht;
    return true;
}

// The counts of the extraction, at its end.
void summarise(Pass& p)
{
    if (p.nextract == 0) p.say(0, "E44", "(' No records extracted!  Check extract dates.')");
    p.say(0, "I49", "(' The # of records with none reported for PWTH is:   ',I5)", {p.npwth_none});
    p.say(0, "I49", "(' The number of records with liquid precipitation is: ',I5)", {p.nliquid});
    p.say(0, "I49", "(' The number of records with frozen precipitation is: ',I5)", {p.nfrozen});
    p.say(0, "I49", "(' The # of hours with both liquid and frozen precip is',I5)", {p.nboth});
    p.say(0, "I49", "(' The # of hours with an undetermined PWTH code is:  ',I5)", {p.nundet});
    p.say(0, "I49", "(' The number of hours with valid non-zero precip is: ',I5)", {p.nprcp});
    p.say(0, "I49", "(' The number of hours with an accumulation flag is:  ',I5)", {p.naccum});
    p.say(0, "I49", "(' The # of hours with a deleted or missing flag is:  ',I5)", {p.ndeleted});
}

}  // namespace

int huswx(std::string_view field)
{
    if (common::is_blank(field)) return 9;
    const std::string f = common::fit(field, 8);
    if (f == "99999999") return 8;
    if (f == "00009999" || f == "00000000") return 0;
    int liquid = 0, frozen = 0;
    for (std::size_t g = 0; g < 4; ++g) {
        const char kind = f[2 * g], detail = f[2 * g + 1];
        if (detail == '9') continue;
        if (kind == '2' || kind == '3') liquid = 1;
        if (kind == '4' || kind == '5' || kind == '6' || kind == '9') frozen = 2;
    }
    return liquid + frozen;
}

bool doclds(State& s, int yr, int mo, int dy, int hr, std::string_view layer1, std::string_view layer2,
            std::string_view layer3, int& sky, int& height)
{
    sky = 99;
    height = 77777;
    int current = 99;
    bool height_set = false;
    const std::array<std::string_view, 3> layers = {layer1, layer2, layer3};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string text = common::fit(layers[i], 8);
        if (text.compare(0, 5, "99999") == 0) continue;
        int code = 0, h = 0;
        if (!platform::ok(platform::read_internal(s.io.formats, text, "(I2)", {code})) ||
            !platform::ok(platform::read_internal(s.io.formats, text, "(2X,I3)", {h}))) {
            return false;
        }
        if (i == 0) {
            current = code;
        } else if (code != 99 && code > current) {
            current = code;
        } else {
            continue;
        }
        if (code > 2 && !height_set) {
            height = h;
            height_set = true;
            if (i == 2) break;
        }
    }
    switch (current) {
    case 0: sky = 0; break;
    case 2: sky = 3; break;
    case 4: sky = 7; break;
    case 6:
    case 7: sky = 10; break;
    case 9:
    case 99: sky = 99; break;
    default:
        sky = 99;
        textarc_say(s, "DOCLDS", common::day_key(yr, mo, dy), "W49",
                    "(' DOCLDS: ASOS cloud cover invalid for (yy/mm/dd/hh) ',4(I3.2:,'/'))", {yr, mo, dy, hr});
        break;
    }
    return true;
}

void sethus(State& s, int& istat)
{
    istat = 0;
    TextArchive& t = s.textarc;
    t.NVARS = 0;
    if (!s.stations.elevation_given[SURFACE - 1]) {
        textarc_say(s, SETHUS, 0, "W46",
                    "(' NO SURFACE elev specified on LOCATION keyword or from HUSWO file, default of 0m assumed;')");
        textarc_say(s, SETHUS, 0, "W46", "('  Recommend specifying station elevation.')");
    }
    std::string line;
    if (!platform::ok(s.io.units.read_line(s.archives.SF_UNIT, line, 256))) {
        textarc_say(s, SETHUS, 0, "E42", "(' Error reading record number:              ',I5)", {1});
        istat = 1;
        return;
    }
    HeaderFields f;
    if (def256(s, 256, line, f) < 5) {
        istat = 1;
        return;
    }
    getfld(line, f);
    if (const int bad = header_variables(s, f, DATE_FIELDS + 1, NVAR); bad > 0) {
        textarc_say(s, SETHUS, 0, "E47", "(' Error converting HUSWO variable ID: ',A5)",
                    {std::string_view(f.FIELD[static_cast<std::size_t>(bad - 1)])});
        istat = 1;
        return;
    }
    t.FORMAT = "(A5, A11";
    for (int k = 0; k < t.NVARS; ++k) t.FORMAT += vfmt(t.IDVAR[static_cast<std::size_t>(k)]).text;
    t.FORMAT += ")";
}

void rdhusw(State& s, int& nrec, int& istat)
{
    istat = 0;
    nrec = 0;
    Pass p{s};
    const int in = s.archives.SF_UNIT, out = s.units.SF_EXTRACT;
    const Surface& c = s.surface;
    Fields fields(s.textarc);
    Station station;

    flsfc(s, 1);
    std::string line;
    for (;;) {
        const platform::Status rs = s.io.units.read_line(in, line, LINE);
        if (rs == platform::Status::end_of_file) {
            p.say(0, "I49", "(' End of file after record:                 ',I5)", {p.nread});
            break;
        }
        Stamp d;
        if (!platform::ok(rs) || !read_stamp(s, line, d)) {
            p.say(0, "E42", "(' Error reading record number:              ',I5)", {p.nread + 1});
            istat = 1;
            break;
        }
        ++p.nread;
        const long long key = common::day_key(d.yr, d.mo, d.dy);
        const int jday = julian(d.yr4, d.mo, d.dy);
        int ichr = 0;
        chrond(s, PATHNM, d.yr4, jday, ichr);
        if (ichr < 0 || d.hr < 0 || d.hr > 24) {
            p.say(key, "E42", "(' Error reading record number:              ',I5)", {p.nread});
            istat = 1;
            break;
        }
        if (!in_sequence(p, d, key)) {
            istat = 1;
            break;
        }
        warn_date_range(s, RDHUSW, key, common::day_key(d.yr4, d.mo, d.dy), VALID_FROM, VALID_TO);
        if (!same_station(p, d, key, station)) {
            istat = 1;
            break;
        }
        if (!s.asos.SEARCHED) fndcomdt(s, PATHNM);

        if (ichr < c.WINDOW_START) continue;
        if (ichr > c.WINDOW_END) {
            if (!past_window(p, d, station)) istat = 1;
            break;
        }
        if (d.hr == 1) {
            // A write refused on any file ends the extraction at the day's first hour.
            if (write_failed(s, RDHUSW)) {
                istat = 1;
                break;
            }
            s.io.put(s.units.IPRT, "('+  Stage 1: Extracting surface data for month-day-year ',2(I2.2,'-'),I4)",
                     {d.mo, d.dy, d.yr4});
        }
        const char flag = hour_flag(p, d, key, jday);
        if (!decode_hour(p, fields, line, d, key)) {
            istat = 1;
            break;
        }
        Surface& cur = s.surface;
        cur.IYEAR = d.yr, cur.IMONTH = d.mo, cur.IDAY = d.dy, cur.IHOUR = d.hr;
        put_surface_hour(s, out, 1, flag);
        flsfc(s, 1);
        ++p.nextract;
    }
    nrec = p.nextract;
    if (istat == 1) return;
    summarise(p);
}

}  // namespace skyvan
