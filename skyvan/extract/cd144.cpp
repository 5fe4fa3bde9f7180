// The CD-144 and VOKSA decoders: the date and station part that both card
// images share, their values with the overpunched digits, and the
// conversions from English units that the TD-3280 decoder shares.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "common/date_key.hpp"
#include "common/text_io.hpp"
#include "platform/format.hpp"
#include "skyvan/asos/asos.hpp"
#include "skyvan/extract/sfdecode.hpp"
#include "skyvan/framework/dates.hpp"
#include "skyvan/framework/days.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

// Turns one hourly card image into the values of slot 1 of SFOBS. d144hd reads date and station,
// has take_station check the station and start the commissioning lookup, and ends with asosrec;
// d144lv or d028lv then decodes the observations. d028lv uses the ASOSFLG that d144hd leaves, so
// the header must be decoded first. Overpunch characters go through overpunch_value and are
// interpreted by clht, cvg and fahrenheit; converted numbers use -9999 for no value until
// held_value scales, rounds and replaces it with the variable's missing code.
constexpr std::size_t CD144_COLUMNS = 80, VOKSA_COLUMNS = 28;

bool read(State& s, std::string_view text, std::string_view fmt, std::initializer_list<platform::Target> items)
{
    return platform::ok(platform::read_internal(s.io.formats, text, fmt, items));
}

// Columns from to to (from 1) of a record fitted to its layout are blank.
bool blank(std::string_view rec, int from, int to)
{
    return common::is_blank(rec.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
}

// The values of positions 1 to n of o, each position that does not decode
// reported; then the absent ceiling positions become 0 unless all three
// are absent.
void decode_overpunch(State& s, Overpunch& o, int n, long long key, std::string_view modnam, std::string_view fmt)
{
    for (int pos = 1; pos <= n; ++pos) {
        o.value(pos) = overpunch_value(o.ch(pos));
        if (o.value(pos) == Overpunch::UNDECODED) sfsay(s, modnam, key, "W43", fmt, {pos, s.surface.IHOUR});
    }
    // A blank among the three ceiling characters counts as a zero, so blank, 5, 0 becomes 050.
    // Three blanks stay absent, so that clht gives a missing ceiling and not a height of 0.
    const bool no_ceiling = o.value(1) == Overpunch::ABSENT && o.value(2) == Overpunch::ABSENT &&
                            o.value(3) == Overpunch::ABSENT;
    if (!no_ceiling) {
        for (int pos = 1; pos <= 3; ++pos) {
            if (o.value(pos) == Overpunch::ABSENT) o.value(pos) = 0;
        }
    }
}

// A temperature of CD-144 in degrees Fahrenheit: the two columns' value v
// with the hundreds (or the sign) of overpunch p.
float fahrenheit(int p, float v, bool below_minus_100)
{
    // With v 5, a dash gives -5, p 1 gives 105, and p 10 gives -105 when below_minus_100 is set.
    // The dash is tested first so that its code does not enter the arithmetic.
    if (p == Overpunch::DASH) return -v;
    if (below_minus_100 && p >= 10) return -100.0F - v;
    return 100.0F * static_cast<float>(p) + v;
}

}  // namespace

void sfsay(State& s, std::string_view modnam, long long key, std::string_view code, std::string_view fmt,
           std::initializer_list<platform::Value> items)
{
    errhdl(s, key, "SURFACE", code, modnam, common::write_text<120>(s.io.formats, fmt, items).view());
}

// Scales x to the stored unit and rounds it. The -9999 test comes before the scaling, since a
// factor of 10 would turn the marker into -99990. The negated comparison also catches NaN, which
// fails any ordered test, and the 1.0e9 limit keeps the rounded value within an int.
int held_value(float x, float factor, int missing)
{
    if (x == -9999.0F) return missing;
    const float v = x * factor;
    if (!(std::fabs(v) < 1.0e9F)) return missing;
    return nint(v);
}

// Knots to metres per second: 10 knots give 5.14791, which held_value with factor 10 stores as 51.
float p2mmsc(float knots) { return knots < 0.0F ? -9999.0F : knots * 0.514791F; }

// Feet to whole metres, cut and not rounded: 100 feet are 30.48 m and give 30. The first test is
// negated so that NaN also gives -9999; the upper limit protects the cast, which is undefined for
// a value outside int.
int p2mmtr(float feet)
{
    if (!(feet >= 0.0F)) return -9999;
    const float m = feet * 0.3048F;
    return m < 2.0e9F ? static_cast<int>(std::trunc(m)) : -9999;
}

// Fahrenheit to Celsius: 50 gives 10. Below -200 the input counts as missing, which lets the -9999
// marker pass through.
float p2mcen(float fahrenheit) { return fahrenheit < -200.0F ? -9999.0F : (fahrenheit - 32.0F) * 0.5555556F; }

// Inches of mercury to millibars: 29.92 gives about 1013.2.
float p2mmbr(float inches) { return inches < 0.0F ? -9999.0F : inches * 33.8639F; }

// The metres are cut to a whole number before the rounding to tenths: 50 hundreds of feet are 1524
// m, or 15.24 tenths, and give 15.
int tenths_km(float hundreds_ft, int missing)
{
    const int m = p2mmtr(100.0F * hundreds_ft);
    return m == -9999 ? missing : nint(static_cast<float>(m) / 1000.0F * 10.0F);
}

int overpunch_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c == '[' || c == ']') return 10;
    if (c >= 'A' && c <= 'I') return 11 + (c - 'A');
    if (c >= 'J' && c <= 'R') return 11 + (c - 'J');
    if (c == 'X' || c == '-') return Overpunch::DASH;
    if (c == ' ') return Overpunch::ABSENT;
    return Overpunch::UNDECODED;
}

// Cloud cover in tenths from one position. A dash stands for 10, which a single digit cannot
// express; the caller passes in absent the code that is to count as missing.
int cvg(const Overpunch& o, int pos, int absent, int missing)
{
    const int v = o.value(pos);
    if (v == absent || v == Overpunch::UNDECODED || v > 9) return missing;
    return v == Overpunch::DASH ? 10 : v;
}

// Ceiling height in tenths of a kilometre from three digits in hundreds of feet. A dash in the
// first position gives 300, that is 30 km, without a look at the other two; a position that is no
// plain digit, or the number 888, gives missing.
int clht(const Overpunch& o, int pos, int missing)
{
    if (o.value(pos) == Overpunch::DASH) return 300;
    int h = 0;
    for (int i = 0; i < 3; ++i) {
        const int d = o.value(pos + i);
        if (d < 0 || d > 9) return missing;
        h = 10 * h + d;
    }
    return h == 888 ? missing : tenths_km(static_cast<float>(h), missing);
}

// Precipitation type from the eight weather digits: 0 none, 1 liquid, 2 frozen, 3 both. The
// integer has lost its leading zeros, so the digits are taken from the right: 1010000 is 01010000,
// where d[2] = 1 is liquid and d[4] = 1 is frozen, giving 3.
int sfcwxx(int number)
{
    if (number < 0 || number > 99999999) return 0;  // no 8 digits to look at
    std::array<int, 9> d{};  // d[1] to d[8], d[1] the highest
    for (int i = 8, n = number; i >= 1; --i, n /= 10) d[static_cast<std::size_t>(i)] = n % 10;
    const bool liquid = (d[2] >= 1 && d[2] <= 9) || (d[3] >= 4 && d[3] <= 9);
    auto any = [](int x, std::initializer_list<int> of) { return std::find(of.begin(), of.end(), x) != of.end(); };
    const bool frozen = (d[4] >= 1 && d[4] <= 6) || d[4] == 8 || any(d[5], {1, 2, 3, 7, 8, 9}) ||
                        any(d[6], {1, 2, 3, 5, 8});
    return (liquid ? 1 : 0) + (frozen ? 2 : 0);
}

// The station of the first record, or its match with it: 0 taken or
// matched, 1 the first station is no number, 2 a mismatch (reported).
int take_station(State& s, const std::string& id, long long key, std::string_view modnam)
{
    SurfaceReader& r = s.sfread;
    if (!r.first_taken) {
        int wban = 0;
        if (!read(s, id, "(I5)", {wban})) {
            sfsay(s, modnam, key, "E46", "(' ERROR converting SURFACE station WBAN to integer: ', A5)", {std::string_view(id)});
            return 1;
        }
        r.first_taken = true;
        r.station = id;
        // Must be set before fndcomdt runs below, which looks the station up by this number.
        s.asos.ASOS_WBAN = wban;
        // LOCATION keeps its station as given, left-justified; the archive's
        // five characters are the last five of the station right-justified
        // to 8 (14735, 014735 and 00014735 alike).
        const std::string loc = common::right(s.path(SURFACE).SITEID, 8).substr(3);
        if (loc != id) {
            sfsay(s, modnam, key, "E46",
                  "(' Site ID mismatch between data file and LOCATION ','keyword. LOCATION = ',A5,'; SURFACE file = ',A5)",
                  {std::string_view(loc), std::string_view(id)});
            return 2;
        }
    } else if (id != r.station) {
        sfsay(s, modnam, key, "E46", "(' Site ID mismatch within SURFACE data file: ',A5,' / ',A5)",
              {std::string_view(r.station), std::string_view(id)});
        return 2;
    }
    // SEARCHED is set even when no record is found, so the table is gone through once and not
    // again at each record.
    if (!s.asos.SEARCHED) fndcomdt(s, "SURFACE");
    return 0;
}

// Leaves istat 0 when the header is accepted, 1 when it or the first station does not read, and 2
// on a station mismatch. Only an accepted header reaches the date check and the ASOS flag.
void d144hd(State& s, std::string_view rec, std::string& station, int& iyear, int& imonth, int& iday, int& ihour,
            int& istat)
{
    constexpr std::string_view MODNAM = "D144HD";
    SurfaceReader& r = s.sfread;
    s.asos.CALL4 = "    ";
    s.asos.CALL3 = "   ";
    const bool voksa = s.archives.SF_FORMAT.find("VOKSA") != std::string::npos;
    r.valid_from = voksa ? 19840101 : 0;
    r.valid_to = voksa ? 19921231 : 19951231;
    istat = 1;
    std::string id(5, ' ');
    if (!read(s, rec, "(A5,4I2)", {id, iyear, imonth, iday, ihour})) return;
    station = common::fit(id, 8);
    const long long key = common::day_key(iyear, imonth, iday);
    istat = take_station(s, id, key, MODNAM);
    if (istat != 0) return;
    // The limits have four-digit years, so the date is rebuilt with one before the comparison; key
    // keeps the card's two-digit year for the messages.
    int yr4 = 0;
    yr2toyr4(iyear, yr4);
    const long long ymd = common::day_key(yr4, imonth, iday);
    if (!r.range_warned && (ymd < r.valid_from || ymd > r.valid_to)) {
        r.range_warned = true;
        sfsay(s, MODNAM, key, "W40",
              "(' SURFACE observations are outside range of valid ','dates for ',A8,' format: ',I8,'-',I8 )",
              {std::string_view(common::fit(s.archives.SF_FORMAT, 8)), r.valid_from, r.valid_to});
        sfsay(s, MODNAM, key, "W40", "('  Cloud cover will be set to missing for ASOS records!')");
    }
    asosrec(s, iyear, imonth, iday, ihour, julian(yr4, imonth, iday), s.path(SURFACE).TADJ);
}

// Reads the whole card in one pass and stores nothing unless that read succeeds; on failure istat
// is 1 and SFOBS keeps what it held.
void d144lv(State& s, std::string_view text, int& istat, long long key)
{
    constexpr std::string_view MODNAM = "D144LV";
    const std::string rec = common::fit(text, CD144_COLUMNS);
    istat = 0;
    int hr = 0, unused = 0, weather = 0;
    float slvp = 0, dewpt = 0, wdir = 0, wspd = 0, pres = 0, temp = 0, wetbulb = 0, rhum = 0;
    std::array<std::string, Overpunch::POSITIONS> ch;
    ch.fill(std::string(1, ' '));
    std::vector<platform::Target> items = {hr};
    // The targets must follow the order of the format. Positions 1 to 7 are columns 14 to 20,
    // positions 8 to 11 are the single characters at columns 36, 41, 47 and 50, and the last 24
    // start at column 56.
    for (int i = 0; i < 7; ++i) items.emplace_back(ch[static_cast<std::size_t>(i)]);
    items.insert(items.end(), {unused, weather, slvp, platform::Target(ch[7]), dewpt, wdir, platform::Target(ch[8]),
                               wspd, pres, platform::Target(ch[9]), temp, platform::Target(ch[10]), wetbulb, rhum});
    for (int i = 11; i < Overpunch::POSITIONS; ++i) items.emplace_back(ch[static_cast<std::size_t>(i)]);
    platform::TextSource src{std::string_view(rec)};
    const platform::Format* f = s.io.format("(11X,I2,7A1,I3,I8,F4.0,A1,2F2.0,A1,F1.0,F4.0,A1,F2.0,A1,F2.0,F3.0,24A1)");
    if (!platform::ok(platform::read_formatted(*f, items, src))) {
        sfsay(s, MODNAM, key, "E43", "(' Internal read error for CD144 data for HR: ',I2)", {s.surface.IHOUR});
        istat = 1;
        return;
    }
    Overpunch o;
    for (int pos = 1; pos <= Overpunch::POSITIONS; ++pos) o.ch(pos) = ch[static_cast<std::size_t>(pos - 1)][0];
    decode_overpunch(s, o, Overpunch::POSITIONS, key, MODNAM,
                     "(' OVERPUNCH # ',I2,' NOT PROPERLY DECODED FOR HR ',I2.2)");
    // A blank here means no hundreds or tens: with 72 in the temperature columns it gives 72
    // degrees. Whether the value is missing is judged below from the number's own columns.
    for (int pos = 8; pos <= 11; ++pos) {
        if (o.value(pos) == Overpunch::ABSENT) o.value(pos) = 0;
    }

    auto miss = [&](int var) { return surface_missing(s, var); };
    auto put = [&](int var, int v) { s.mrday.SFOBS(1, var) = v; };
    auto decoded = [&](int pos) { return o.value(pos) != Overpunch::UNDECODED; };
    put(PRCP, miss(PRCP));
    // The card drops the leading 1 of pressures of 1000 mb and more, in tenths: 0132 becomes
    // 10132, or 1013.2 mb, while 9987 stays 998.7 mb.
    put(SLVP, blank(rec, 32, 35) ? miss(SLVP) : held_value(slvp < 800.0F ? slvp + 10000.0F : slvp, 1.0F, miss(SLVP)));
    put(PRES, blank(rec, 43, 46) ? miss(PRES) : held_value(p2mmbr(pres / 100.0F), 10.0F, miss(PRES)));
    put(CLHT, clht(o, 1, miss(CLHT)));
    // Total and opaque cover share one number, total times 100 plus opaque: 10 and 7 tenths give
    // 1007, and both missing give 9999.
    put(TSKC, cvg(o, 12, Overpunch::ABSENT, 99) * 100 + cvg(o, 35, Overpunch::ABSENT, 99));
    put(PWTH, blank(rec, 24, 31) ? miss(PWTH) : sfcwxx(weather));
    put(TMPD, !blank(rec, 48, 49) && decoded(10) ? held_value(p2mcen(fahrenheit(o.value(10), temp, true)), 10.0F, miss(TMPD))
                                                 : miss(TMPD));
    put(TMPW, !blank(rec, 51, 52) && decoded(11)
                  ? held_value(p2mcen(fahrenheit(o.value(11), wetbulb, false)), 10.0F, miss(TMPW))
                  : miss(TMPW));
    put(DPTP, !blank(rec, 37, 38) && decoded(8) ? held_value(p2mcen(fahrenheit(o.value(8), dewpt, false)), 10.0F, miss(DPTP))
                                                : miss(DPTP));
    put(RHUM, blank(rec, 53, 55) ? miss(RHUM) : held_value(rhum, 1.0F, miss(RHUM)));
    put(WDIR, blank(rec, 39, 40) ? miss(WDIR) : held_value(wdir, 1.0F, miss(WDIR)));
    // A dash is no tens digit, so a speed with one is missing, as is a speed whose units column is
    // blank.
    const bool speed = !blank(rec, 42, 42) && decoded(9) && o.value(9) != Overpunch::DASH;
    put(WSPD, speed ? held_value(p2mmsc(10.0F * static_cast<float>(o.value(9)) + wspd), 10.0F, miss(WSPD)) : miss(WSPD));
}

// Unlike d144lv, this takes most fields as text first, because cover and ceiling are adjusted
// before decoding. The numbers are read last, so a failure there sets istat 1 after some values
// have already been stored.
void d028lv(State& s, std::string_view text, int& istat, long long key)
{
    constexpr std::string_view MODNAM = "D028LV";
    const std::string rec = common::fit(text, VOKSA_COLUMNS);
    istat = 0;
    int hr = 0;
    std::string ceiling(3, ' '), wdir(2, ' '), wspd(3, ' '), temp(3, ' '), total(2, ' '), opaque(2, ' ');
    auto failed = [&] {
        sfsay(s, MODNAM, key, "E43", "(' Internal read error for VOKSA data for HR: ',I2)", {s.surface.IHOUR});
        istat = 1;
    };
    if (!read(s, rec, "(11X,I2,A3,A2,2A3,2A2)", {hr, ceiling, wdir, wspd, temp, total, opaque})) return failed();

    // The opaque cover, when not given, from the total or the ceiling.
    if (common::is_blank(opaque)) {
        if (!common::is_blank(total)) {
            opaque = total;
        } else if (!common::is_blank(ceiling)) {
            // The ceiling is in hundreds of feet, and three-digit text compares in numeric order:
            // 050 gives 7 tenths, 070 and above give 0. The total stays blank here, so ceiling 050
            // ends as 9907.
            opaque = ceiling == "---" ? "00" : ceiling < "070" ? "07" : "00";
        }
    }
    // Only the second character is decoded below, so 10 would read as 0 tenths; the dash makes cvg
    // return 10. This follows the filling above, so that a total of 10 copied to the opaque cover
    // is changed too.
    if (total == "10") total = "--";
    if (opaque == "10") opaque = "--";
    Overpunch o;
    o.ch(1) = ceiling[0];
    o.ch(2) = ceiling[1];
    o.ch(3) = ceiling[2];
    o.ch(4) = total[1];
    o.ch(5) = opaque[1];
    decode_overpunch(s, o, 5, key, MODNAM, "(' OVERPUNCH # ',I2,' not properly decoded for HR ',I2.2 )");

    auto miss = [&](int var) { return surface_missing(s, var); };
    auto put = [&](int var, int v) { s.mrday.SFOBS(1, var) = v; };
    for (int var : {PRCP, SLVP, PRES, HZVS, TMPW, DPTP, RHUM}) put(var, miss(var));
    put(CLHT, clht(o, 1, miss(CLHT)));
    put(PWTH, 0);
    SurfaceReader& r = s.sfread;
    if (s.asos.ASOSFLG == 'A') {
        // The same 9999 that two missing covers give. The first 24 such hours are reported as W41,
        // later ones as I41, with the note written at the 24th.
        put(TSKC, 9999);
        ++r.nvoksa_asos;
        sfsay(s, MODNAM, key, r.nvoksa_asos <= 24 ? "W41" : "I41",
              "(' Cloud cover set to missing for reformatted ASOS HR ',I2)", {s.surface.IHOUR});
        if (r.nvoksa_asos == 24) {
            sfsay(s, MODNAM, key, "W41",
                  "('  NOTE: Additional messages regarding ASOS clouds ','for reformatted data included in message file.')");
        }
    } else {
        put(TSKC, cvg(o, 4, Overpunch::ABSENT, 99) * 100 + cvg(o, 5, Overpunch::ABSENT, 99));
    }
    int t = 0;
    float d = 0.0F, v = 0.0F;
    if (!read(s, temp, "(I3)", {t}) || !read(s, wdir, "(F2.0)", {d}) || !read(s, wspd, "(F3.0)", {v})) return failed();
    // Blankness is tested on the text, because the number alone could not tell an empty field from
    // a real 0.
    put(TMPD, common::is_blank(temp) ? miss(TMPD) : held_value(p2mcen(static_cast<float>(t)), 10.0F, miss(TMPD)));
    put(WDIR, common::is_blank(wdir) ? miss(WDIR) : held_value(d, 1.0F, miss(WDIR)));
    put(WSPD, common::is_blank(wspd) ? miss(WSPD) : held_value(p2mmsc(v), 10.0F, miss(WSPD)));
}

}  // namespace skyvan
