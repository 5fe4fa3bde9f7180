// The TD-3280 decoders: the date and station of an element record and its
// hourly values added to the day that getsfc holds in SFOBS rows 1-24.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/date_key.hpp"
#include "platform/format.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/extract/sfdecode.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"

namespace skyvan {

namespace {

// Must agree with the repeat count 30 in d3280l's format, since the target list is built from an
// array of this size.
constexpr int MAXVAL = 30;  // value groups a record holds

// What an element record does to the day.
enum class Rule { ignored, clht, direct, fahrenheit, hzvs, pres, slvp, wind, layer1, layer, };

// A row of the table that d3280l searches by code. var is 0 for ignored elements and for wind,
// which sets two variables itself.
struct Element {
    std::string_view code;
    Rule rule;
    int var;  // the variable it sets
};

// Different codes can feed one variable: DPTC and DPTP both set DPTP, TMCD and TMPD both set TMPD,
// so the record decoded last wins. A code absent from the table is skipped like an ignored one.
constexpr std::array<Element, 23> ELEMENTS = {{
    {"ALTP", Rule::ignored, 0},   {"CLHT", Rule::clht, CLHT},       {"DPTC", Rule::direct, DPTP},
    {"DPTP", Rule::fahrenheit, DPTP}, {"DRAD", Rule::ignored, 0},   {"GRAD", Rule::ignored, 0},
    {"HZVS", Rule::hzvs, HZVS},   {"PRES", Rule::pres, PRES},       {"PWTH", Rule::direct, PWTH},
    {"PWVC", Rule::ignored, 0},   {"RHUM", Rule::direct, RHUM},     {"SLVP", Rule::slvp, SLVP},
    {"TMCD", Rule::direct, TMPD}, {"TMPD", Rule::fahrenheit, TMPD}, {"TSKC", Rule::direct, TSKC},
    {"WIND", Rule::wind, 0},      {"WND2", Rule::wind, 0},          {"ALC1", Rule::layer1, ALC1},
    {"ALC2", Rule::layer, ALC2},  {"ALC3", Rule::layer, ALC3},      {"ALC4", Rule::direct, ALC4},
    {"ALC5", Rule::direct, ALC5}, {"ALC6", Rule::direct, ALC6},
}};

// One value group: hour, value, flag.
struct Group {
    // The flag starts one character wide to match the A1 that fills it.
    int hour = 0, value = 0;
    std::string flag = std::string(1, ' ');
};

// The sky code and the ceiling (tenths of km) of a cloud layer v: amount
// code x 1000 + height in hundreds of feet.
void layer(const State& s, int v, int& sky, int& height)
{
    // 4025 splits into amount 4 and height 25, giving sky 7 and the converted height; 2025 gives
    // sky 3 and height 300. The value 300 is also what CLHT receives for a U flag. Amounts 6, 7, 8
    // and those above 9 fall through to sky 10.
    const int a = v / 1000;
    const int converted = tenths_km(static_cast<float>(v % 1000), surface_missing(s, ACHT));
    if (a == 0 || a == 1 || a == 3 || a == 5) {
        sky = 0, height = 300;
    } else if (a == 2) {
        sky = 3, height = 300;
    } else if (a == 4) {
        sky = 7, height = converted;
    } else if (a == 9 || a < 0) {
        sky = 99, height = converted;  // an amount out of the code is as unknown as 9
    } else {
        sky = 10, height = converted;
    }
}

// The wind of a WIND or WND2 value at row h, with the hour's ASOS flag
// from the commissioning date and the record's flag.
void wind(State& s, int h, int v, char flag, long long key)
{
    SurfaceReader& r = s.sfread;
    // The thousands are the direction and the rest the speed: 36015 is direction 36 at 15 knots.
    // Direction 99 is stored as missing.
    const int d = v / 1000;
    const int knots = v - 1000 * d;
    const int speed = held_value(p2mmsc(static_cast<float>(knots)), 10.0F, surface_missing(s, WSPD));
    s.mrday.SFOBS(h, WDIR) = d == 99 ? surface_missing(s, WDIR) : d;
    // Returns before the ASOS step, so an hour without a usable speed leaves its by_date and
    // ISASOS24 entries as they were. The direction is already stored by then.
    if (speed > 900 || speed == surface_missing(s, WSPD)) {
        s.mrday.SFOBS(h, WSPD) = surface_missing(s, WSPD);
        return;
    }
    s.mrday.SFOBS(h, WSPD) = speed;
    const Surface& c = s.surface;
    int yr4 = 0;
    yr2toyr4(c.IYEAR, yr4);
    // The automated hours are counted as the day is written.
    const int counted = s.asos.NASOSHR;
    // Takes the hour as the record counts it, 0 to 23, hence h - 1. NASOSHR is restored afterwards
    // so that decoding a wind value does not change the count.
    asosrec(s, c.IYEAR, c.IMONTH, c.IDAY, h - 1, julian(yr4, c.IMONTH, c.IDAY), s.path(SURFACE).TADJ);
    s.asos.NASOSHR = counted;
    const auto i = static_cast<std::size_t>(h - 1);
    // by_date keeps the verdict of the commissioning date alone, so it has to be stored before the
    // record's flag can override the hour's flag below.
    r.by_date[i] = s.asos.ASOSFLG == 'A';
    r.ISASOS24[i] = s.asos.ASOSFLG;
    std::string_view note;
    // Either source is enough to make the hour automated. If the date says so, a differing record
    // flag only causes a note; if just the record flag is A, it overrides the date. When both
    // agree no note is written.
    if (s.asos.ASOSFLG == 'A' && flag != 'A') {
        note = "(' Data flag does NOT = ASOS but Commission',' Date DOES; ASOS is assumed for hour: ',I2)";
    } else if (s.asos.ASOSFLG != 'A' && flag == 'A') {
        s.asos.ASOSFLG = 'A';
        r.ISASOS24[i] = 'A';
        note = s.asos.FOUND ? "(' Data flag = ASOS prior to the Commission',' Date;  ASOS data flag used for hour: ',I2)"
                            : "(' Data flag = ASOS but CommissionDate not',' found; ASOS data flag used for hour: ',I2)";
    }
    if (note.empty()) return;
    // The count runs on from call to call. Notes 1 to 24 go out as W49, the 24th followed by the
    // notice that more will come, and later ones as I49.
    ++r.nflag_notes;
    sfsay(s, "D3280L", key, r.nflag_notes <= 24 ? "W49" : "I49", note, {h - 1});
    if (r.nflag_notes == 24) {
        sfsay(s, "D3280L", key, "W49",
              "('  NOTE: Additional messages regarding ASOS ','flag/CommDate mismatches included in message file.')");
    }
}

}  // namespace

void d3280h(State& s, std::string_view text, std::string& station, int& iyear, int& imonth, int& iday, int& istat)
{
    // The format below supplies no call letters, so both are blanked instead of keeping those of
    // an earlier record.
    s.asos.CALL4 = "    ";
    s.asos.CALL3 = "   ";
    std::string id(5, ' ');
    // Writes the first 32 characters of the record and whatever was decoded to the message unit,
    // then sets istat to 1.
    auto failed = [&] {
        const int unit = s.message_unit();
        s.io.put(unit, "(A32)", {text});
        s.io.put(unit, "(A8, 3I6)", {std::string_view(common::fit(id, 8)), iyear, imonth, iday});
        istat = 1;
    };
    // Columns 7-11 hold the station, 20-21 the year, 22-23 the month and 26-27 the day. d3280l
    // reads a four-digit year from columns 18-21, so 1988 arrives here as 88.
    if (!platform::ok(platform::read_internal(s.io.formats, text, "(6X, A5, 8X, I2, I2, 2X, I2)",
                                              {id, iyear, imonth, iday}))) {
        return failed();
    }
    station = common::fit(id, 8);
    // Only a result of 1 prints the record; any other value goes back to the caller unchanged.
    istat = take_station(s, id, common::day_key(iyear, imonth, iday), "D3280H");
    if (istat == 1) failed();
}

void d3280l(State& s, std::string_view rec, int& istat, long long key)
{
    SurfaceReader& r = s.sfread;
    istat = 0;
    // A day is spread over several element records with the same key. The hourly ASOS flags are
    // reset on the first of them only, so later elements do not wipe what a wind record set.
    if (key != r.day_key) {
        r.ISASOS24.fill('N');
        r.by_date.fill(false);
        r.day_key = key;
    }
    std::string code(4, ' '), units(2, ' '), flag(1, ' '), flag2(1, ' ');
    int year = 0, month = 0, day = 0, n = 0;
    std::array<Group, MAXVAL> g;
    // The order has to follow the format item by item. The groups start in column 31 and take 12
    // columns each; all 30 are listed, but only the first n are used.
    std::vector<platform::Target> items = {code, units, year, month, flag, flag2, day, n};
    for (Group& x : g) items.insert(items.end(), {x.hour, x.value, platform::Target(x.flag)});
    platform::TextSource src(rec);
    const platform::Format* f = s.io.format("(11X, A4, A2, I4, I2, 2A1, I2, I3, 30(I2,2X,I6,A1, 1X))");
    // A count or an hour outside the layout would reach past the day.
    bool ok = platform::ok(platform::read_formatted(*f, items, src)) && n >= 0 && n <= MAXVAL;
    // Hours 0 to 23 become rows 1 to 24. One bad hour rejects the whole record before any of its
    // values reaches SFOBS.
    for (int i = 0; ok && i < n; ++i) ok = g[static_cast<std::size_t>(i)].hour >= 0 && g[static_cast<std::size_t>(i)].hour <= 23;
    if (!ok) {
        sfsay(s, "D3280L", key, "E43", "(' Internal read error for TD-3280 data for YR/MO/DY: ',I8)", {key});
        istat = 1;
        return;
    }
    const auto e = std::find_if(ELEMENTS.begin(), ELEMENTS.end(), [&](const Element& x) { return x.code == code; });
    if (e == ELEMENTS.end() || e->rule == Rule::ignored) return;
    Day& d = s.mrday;
    // For wind this 0 is not used, as wind() looks up its own missing codes.
    const int miss = e->var != 0 ? surface_missing(s, e->var) : 0;
    for (int i = 0; i < n; ++i) {
        const Group& x = g[static_cast<std::size_t>(i)];
        const int h = x.hour + 1, v = x.value;
        switch (e->rule) {
        case Rule::clht:
            // The order matters: a U flag gives 300 even when the value is 999, which otherwise
            // means missing.
            d.SFOBS(h, CLHT) = x.flag == "U" || v == 99999 ? 300 : v == 999 ? miss : tenths_km(static_cast<float>(v), miss);
            break;
        case Rule::direct:
            d.SFOBS(h, e->var) = v;
            break;
        case Rule::fahrenheit:
            // The missing code skips the conversion, which would turn it into an ordinary-looking
            // temperature.
            d.SFOBS(h, e->var) = v == miss ? v : held_value(p2mcen(static_cast<float>(v)), 10.0F, miss);
            break;
        case Rule::hzvs:
            // Hundredths of a mile to kilometres: 1000 is 10 miles, or 16.093 km, before
            // held_value applies the factor 10.
            d.SFOBS(h, HZVS) = v == miss ? v : held_value(static_cast<float>(v) / 100.0F * 1609.3F / 1000.0F, 10.0F, miss);
            break;
        case Rule::pres:
            // The value is in thousandths, so 29920 is converted as 29.92. A missing value leaves
            // the row as it was, unlike the direct elements, which store whatever they read.
            if (v != miss) d.SFOBS(h, PRES) = held_value(p2mmbr(static_cast<float>(v) / 1000.0F), 10.0F, miss);
            break;
        case Rule::slvp:
            if (v != miss) d.SFOBS(h, SLVP) = v;
            break;
        case Rule::wind:
            // Passes the flag of the record as a whole, not the one of the value group.
            wind(s, h, v, flag[0], key);
            break;
        case Rule::layer1:
        case Rule::layer: {
            // Leaves the layer, ASKY and ACHT of this hour untouched.
            if (v == 9999) break;
            int sky = 0, height = 0;
            layer(s, v, sky, height);
            d.SFOBS(h, e->var) = v;
            // The first layer overwrites sky and height; the others keep the larger sky and the
            // lower height, so ALC1 has to be decoded before ALC2 and ALC3. With ALC1 at 2010 and
            // ALC2 at 8050, the sky goes from 3 to 10. A sky of 99 is left out because it would
            // win every maximum.
            if (e->rule == Rule::layer1) {
                d.SFOBS(h, ASKY) = sky;
                d.SFOBS(h, ACHT) = height;
            } else {
                if (sky != 99) d.SFOBS(h, ASKY) = std::max(d.SFOBS(h, ASKY), sky);
                d.SFOBS(h, ACHT) = std::min(d.SFOBS(h, ACHT), height);
            }
            break;
        }
        case Rule::ignored:
            break;
        }
    }
}

}  // namespace skyvan
