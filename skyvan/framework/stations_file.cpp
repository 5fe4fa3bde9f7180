// Reading and checking the station file from which the build makes the
// built-in ASOS table.
#include <algorithm>
#include <map>
#include <set>

#include "skyvan/framework/stations.hpp"

namespace skyvan {

namespace {

// Parses the text of the station list and accepts it only if its records keep the table's rules.
// Each line is split and its fields checked alone, then compared with the fixed records and the
// lines before it. The field checks must come first, because later steps convert the texts to
// numbers without testing them again. At the end the fixed records must have appeared, and a list
// that fills the whole table is also held against known totals. The first fault stops the work and
// becomes the error text.
constexpr std::array<std::string_view, NFIELDS> FIELD_NAMES = {
    "CITY", "STNNAME", "NAMETAIL", "STATE",    "WBAN",    "CALL4",  "CALL3",
    "LAT",  "LON",     "COMMDATE", "STNFLAG", "AGENCY", "ANEMHTFT", "ANEMHTM"};
// Longest trimmed text per field, in StationField order. The limits also bound the conversions:
// five digits of WBAN fit std::stoi, and 9999 ft x 3048 = 30476952 fits a 32-bit long.
constexpr std::array<std::size_t, NFIELDS> WIDTHS = {40, 56, 4, 2, 5, 4, 3, 7, 7, 8, 3, 3, 4, 6};

// The numbers that two records share, and the positions that hold them,
// the first one found by a lookup first.
constexpr std::array<std::array<int, 3>, 2> SHARED_WBAN = {{{53915, 352, 369}, {94849, 394, 395}}};

std::string trim(std::string_view t)
{
    const auto b = t.find_first_not_of(' ');
    // Text that is empty or all spaces leaves here; substr with npos as its start would throw.
    if (b == std::string_view::npos) return {};
    return std::string(t.substr(b, t.find_last_not_of(' ') - b + 1));
}

bool digits(std::string_view t)
{
    // std::all_of is true for empty text, hence the separate test. Signs are refused too, so a
    // passing text converts to a non-negative number.
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal with at most two decimals, as hundredths.
bool hundredths(std::string_view t, long& v)
{
    const bool neg = !t.empty() && t[0] == '-';
    if (neg) t.remove_prefix(1);
    const auto dot = t.find('.');
    // Without a dot, substr(0, npos) takes the whole remaining text.
    const std::string_view whole = t.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : t.substr(dot + 1);
    // Refuses ".5" and "12." because digits() fails on an empty part. Four whole digits at most
    // keep the result within 999999 hundredths. On failure v stays as it was.
    if (!digits(whole) || whole.size() > 4 || frac.size() > 2 || (dot != std::string_view::npos && !digits(frac)))
        return false;
    v = std::stol(std::string(whole)) * 100;
    // A single decimal counts tenths: "10.5" gives 1000 + 5 x 10 = 1050, while "10.05" gives 1000
    // + 5 = 1005.
    if (!frac.empty()) v += std::stol(std::string(frac)) * (frac.size() == 1 ? 10 : 1);
    // The sign comes last so that the fraction moves away from zero: "-149.96" becomes 14996, then
    // -14996.
    if (neg) v = -v;
    return true;
}

bool valid_date(std::string_view t)
{
    if (t.size() != 8 || !digits(t)) return false;
    const int y = std::stoi(std::string(t.substr(0, 4))), m = std::stoi(std::string(t.substr(4, 2))),
              d = std::stoi(std::string(t.substr(6, 2)));
    // February allows 29 here; the leap year test below refuses it in other years. 2000 passes by
    // the 400 rule, 1900 does not.
    constexpr std::array<int, 12> DAYS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > DAYS[static_cast<std::size_t>(m - 1)]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

// Splits and checks one line on its own; "" when sound, else the reason.
std::string parse_line(std::string_view raw, StationLine& l)
{
    std::vector<std::string> f;
    std::size_t from = 0;
    // Yields one field more than there are bars, so a trailing bar adds an empty last field. A
    // sound line has 14 bars: the position and 14 fields.
    for (;;) {
        const auto bar = raw.find('|', from);
        f.push_back(trim(raw.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
        if (bar == std::string_view::npos) break;
        from = bar + 1;
    }
    if (f.size() != NFIELDS + 1) {
        return (f.size() < NFIELDS + 1 ? "too few fields (" : "too many fields (") + std::to_string(f.size()) +
               " of 15)";
    }
    for (const char c : raw) {
        // Keeps printable ASCII only. The texts are turned into constants, and a quote or
        // backslash has a special meaning inside a C++ string literal.
        if (c < ' ' || c > '~' || c == '"' || c == '\\') return "a character that is not allowed";
    }
    // Three digits at most keep std::stoi in range; 887 to 999 then fail the range test below.
    if (!digits(f[0]) || f[0].size() > 3) return "the position is not a number";
    l.position = std::stoi(f[0]);
    if (l.position < 1 || l.position > NSTATIONS) return "position " + f[0] + " is outside 1 to 886";
    for (std::size_t i = 0; i < NFIELDS; ++i) {
        // f[0] is the position, so field i of the record is f[i + 1].
        l.text[i] = f[i + 1];
        if (l.text[i].size() > WIDTHS[i]) return std::string(FIELD_NAMES[i]) + " is too long";
    }
    auto bad = [&](int i, std::string_view why) { return std::string(FIELD_NAMES[static_cast<std::size_t>(i)]) + " " + std::string(why); };
    const auto& t = l.text;
    // These fields are read later without asking given(), so "?" is refused here.
    for (const int i : {F_WBAN, F_CALL4, F_CALL3, F_COMMDATE, F_ANEMHTM}) {
        if (!l.given(i)) return bad(i, "must be given");
    }
    // Unknown and blank differ: "?" passes, an empty text does not.
    for (const int i : {F_CITY, F_STNNAME}) {
        if (l.given(i) && t[static_cast<std::size_t>(i)].empty()) return bad(i, "is blank");
    }
    if (!digits(t[F_WBAN]) || std::stoi(t[F_WBAN]) == 0) return bad(F_WBAN, "is not a WBAN number");
    if (t[F_CALL4].size() != 4) return bad(F_CALL4, "is not 4 characters");
    if (t[F_CALL3].size() != 3) return bad(F_CALL3, "is not 3 characters");
    if (l.given(F_STATE) && !t[F_STATE].empty() && t[F_STATE].size() != 2) return bad(F_STATE, "is not 2 letters");
    // Only the verdict of hundredths matters for the coordinates; v is discarded and the record
    // keeps the text.
    long v = 0;
    for (const int i : {F_LAT, F_LON}) {
        if (l.given(i) && !hundredths(t[static_cast<std::size_t>(i)], v)) return bad(i, "is not a number of two decimals");
    }
    if (!valid_date(t[F_COMMDATE])) return bad(F_COMMDATE, "is not a valid date YYYYMMDD");
    if (l.given(F_STNFLAG) && t[F_STNFLAG] != "YES" && t[F_STNFLAG] != "NO") return bad(F_STNFLAG, "is not YES or NO");
    if (l.given(F_AGENCY) && t[F_AGENCY] != "FAA" && t[F_AGENCY] != "NWS") return bad(F_AGENCY, "is not FAA or NWS");
    long metres = 0;
    if (!hundredths(t[F_ANEMHTM], metres)) return bad(F_ANEMHTM, "is not a number of two decimals");
    if (l.given(F_ANEMHTFT)) {
        const std::string& ft = t[F_ANEMHTFT];
        // -9 is not converted: it must stand in both fields, where the metres read as -900
        // hundredths.
        if (ft == "-9") {
            if (metres != -900) return "ANEMHTM must be -9 with ANEMHTFT -9";
        } else {
            if (!digits(ft)) return bad(F_ANEMHTFT, "is not a whole number of feet");
            // Integer arithmetic keeps the cut exact: 33 x 3048 / 100 = 1005, so 33 ft needs
            // 10.05, although rounding would give 10.06.
            const long want = std::stol(ft) * 3048 / 100;  // ft x 0.3048 m in hundredths, truncated
            if (metres != want) {
                return "ANEMHTM " + t[F_ANEMHTM] + " is not " + ft + " ft x 0.3048 truncated (" +
                       std::to_string(want / 100) + "." + (want % 100 < 10 ? "0" : "") + std::to_string(want % 100) + ")";
            }
        }
    } else if (metres < 0 && metres != -900) {
        // With the feet unknown there is nothing to convert, so only the sign is checked; -9 stays
        // allowed.
        return bad(F_ANEMHTM, "is negative");
    }
    return {};
}

// The counts that a complete list holds.
const std::map<std::string, int> YEARS = {{"1992", 13}, {"1993", 12}, {"1994", 22}, {"1995", 124}, {"1996", 177},
                                          {"1997", 116}, {"1998", 215}, {"1999", 68}, {"2000", 99}, {"2001", 33},
                                          {"2002", 2},   {"2003", 1},   {"2004", 1},   {"2005", 2},   {"2007", 1}};
// The keys must match the text check_whole builds, flag, space, agency. Each record counts once,
// so the numbers add up to 886, as in the other count maps.
const std::map<std::string, int> FLAG_AGENCY = {{"NO FAA", 550}, {"YES NWS", 235}, {"NO NWS", 80}, {"YES FAA", 21}};
// Heights as feet and hundredths of a metre.
const std::map<std::string, int> HEIGHTS = {{"33 1005", 652}, {"26 792", 210}, {"19 579", 5},
                                            {"25 762", 1},    {"16 487", 1},   {"14 426", 1},
                                            {"4 121", 1},     {"0 0", 1},      {"-9 -900", 14}};
const std::map<std::string, int> PREFIXES = {{"K", 829}, {"P", 53}, {"T", 4}};

std::string counts_differ(std::string_view what, const std::map<std::string, int>& got,
                          const std::map<std::string, int>& want)
{
    // Comparing whole maps also catches a key that is absent or extra, not just a wrong number.
    if (got == want) return {};
    std::string t = "the list's " + std::string(what) + " are";
    for (const auto& [k, n] : got) t += " " + k + ":" + std::to_string(n);
    t += "; they must be";
    for (const auto& [k, n] : want) t += " " + k + ":" + std::to_string(n);
    return t;
}

// The invariants of a complete list (886 positions).
std::string check_whole(const std::vector<StationLine>& lines)
{
    std::set<std::string> wbans;
    std::map<std::string, int> years, flags, heights, prefixes;
    int east = 0;
    std::string state;
    for (const StationLine& l : lines) {
        const auto& t = l.text;
        const std::string where = "line " + std::to_string(l.line) + ": ";
        // Past this loop no field is "?", so the conversions below, such as std::stol on ANEMHTFT,
        // cannot meet one.
        for (int i = 0; i < NFIELDS; ++i) {
            if (!l.given(i)) return where + std::string(FIELD_NAMES[static_cast<std::size_t>(i)]) + " must be given";
        }
        wbans.insert(t[F_WBAN]);
        const int w = std::stoi(t[F_WBAN]);
        if (w < 3013 || w > 94994) return where + "WBAN outside 3013 to 94994";
        // Comparing as text is right because parse_line has ensured eight digits with the year
        // first.
        if (t[F_COMMDATE] < "19920901" || t[F_COMMDATE] > "20070618") return where + "COMMDATE outside 19920901 to 20070618";
        long lat = 0, lon = 0;
        hundredths(t[F_LAT], lat);
        hundredths(t[F_LON], lon);
        if (lat < 1348 || lat > 7128) return where + "LAT outside 13.48 to 71.28";
        if (lon < -17022 || lon > 14572) return where + "LON outside -170.22 to 145.72";
        east += lon >= 0;
        const bool island = l.position > 880;
        // Works both ways: a state at 881 to 886 fails, and so does a blank one before them.
        if (t[F_STATE].empty() != island) return where + "STATE must be blank at positions 881 to 886 only";
        // States must rise alphabetically or repeat. The empty starting value lets the first
        // record pass.
        if (!island && t[F_STATE] < state) return where + "STATE " + t[F_STATE] + " after " + state;
        if (!island) state = t[F_STATE];
        if ((l.position <= 44 && t[F_STATE] != "AK") || (l.position >= 864 && !island && t[F_STATE] != "WY"))
            return where + "STATE must be AK at positions 1 to 44 and WY at 864 to 880";
        // Applies to K calls only; a pair such as PALH and LHD is left alone.
        if (t[F_CALL4][0] == 'K' && t[F_CALL4].substr(1) != t[F_CALL3]) return where + "CALL4 is not K and CALL3";
        // Position 715 is the exception because its station name runs on into NAMETAIL.
        if (!t[F_NAMETAIL].empty() && l.position != 715) return where + "NAMETAIL must be blank";
        ++years[t[F_COMMDATE].substr(0, 4)];
        ++flags[t[F_STNFLAG] + " " + t[F_AGENCY]];
        long metres = 0;
        hundredths(t[F_ANEMHTM], metres);
        // Builds keys like "26 792" from numbers, so "7.92" counts in hundredths and leading zeros
        // in the feet drop out.
        ++heights[std::to_string(std::stol(t[F_ANEMHTFT])) + " " + std::to_string(metres)];
        ++prefixes[t[F_CALL4].substr(0, 1)];
    }
    // Two numbers are each held by two records, hence 886 - 2 = 884.
    if (wbans.size() != 884) return "the list holds " + std::to_string(wbans.size()) + " WBAN numbers, not 884";
    if (east != 2) return "the list holds " + std::to_string(east) + " records east of Greenwich, not 2";
    for (const std::string& why : {counts_differ("commissioning years", years, YEARS),
                                   counts_differ("STNFLAG and AGENCY pairs", flags, FLAG_AGENCY),
                                   counts_differ("anemometer heights (ft, hundredths of m)", heights, HEIGHTS),
                                   counts_differ("CALL4 initials", prefixes, PREFIXES)}) {
        if (!why.empty()) return why;
    }
    return {};
}

}  // namespace

// After a failure, lines still holds the records accepted before the fault. On success error is
// not touched.
bool read_station_file(std::string_view text, std::vector<StationLine>& lines, std::string& error)
{
    lines.clear();
    std::vector<StationLine> fixed(FIXED_STATIONS.size());
    // The fixed records pass through the same parser, so both sides of the comparison below are
    // trimmed alike.
    for (std::size_t i = 0; i < FIXED_STATIONS.size(); ++i) parse_line(FIXED_STATIONS[i], fixed[i]);
    std::map<std::string, int> wban_line, call4_line, call3_line;
    auto fail = [&](int line, const std::string& why) {
        error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
        return false;
    };
    int n = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        auto end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(from, end - from);
        // For a last line without a newline this steps past the end of the text, which ends the
        // loop.
        from = end + 1;
        ++n;
        // Accepts CRLF line ends; a carriage return left in place would fail the character check.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (trim(raw).empty() || trim(raw)[0] == '#') continue;
        StationLine l;
        l.line = n;
        if (const std::string why = parse_line(raw, l); !why.empty()) return fail(n, why);
        // Strictly rising positions rule out duplicates, so 886 accepted lines mean that every
        // position is filled.
        if (!lines.empty() && l.position <= lines.back().position) {
            return fail(n, "position " + std::to_string(l.position) + " does not follow position " +
                               std::to_string(lines.back().position));
        }
        for (const StationLine& f : fixed) {
            if (f.position == l.position) {
                for (int i = 0; i < NFIELDS; ++i) {
                    // Compares text, not values: "61.170" does not match "61.17". Fields the fixed
                    // record marks "?" are free.
                    if (f.given(i) && l.text[static_cast<std::size_t>(i)] != f.text[static_cast<std::size_t>(i)]) {
                        return fail(n, "the record at position " + std::to_string(f.position) + " is altered (" +
                                           std::string(FIELD_NAMES[static_cast<std::size_t>(i)]) + " must be \"" +
                                           f.text[static_cast<std::size_t>(i)] + "\")");
                    }
                }
            } else if (f.text[F_CALL4] == l.text[F_CALL4] || f.text[F_CALL3] == l.text[F_CALL3]) {
                return fail(n, "the record of " + f.text[F_CALL4] + " belongs at position " + std::to_string(f.position));
            }
        }
        // Going through a number drops leading zeros, so "04742" and "4742" count as the same
        // WBAN.
        const int w = std::stoi(l.text[F_WBAN]);
        if (const auto it = wban_line.find(std::to_string(w)); it != wban_line.end()) {
            // A repeat is allowed only at the second position of a shared pair: 53915, first seen
            // at 352, may return at 369 and nowhere else.
            const bool pair = std::any_of(SHARED_WBAN.begin(), SHARED_WBAN.end(),
                                          [&](const auto& p) { return p[0] == w && p[2] == l.position; });
            if (!pair) return fail(n, "WBAN " + l.text[F_WBAN] + " is already on line " + std::to_string(it->second));
        }
        for (const auto& p : SHARED_WBAN) {
            if (p[0] == w && l.position < p[1]) {
                return fail(n, "WBAN " + l.text[F_WBAN] + " must first appear at position " + std::to_string(p[1]));
            }
        }
        if (const auto it = call4_line.find(l.text[F_CALL4]); it != call4_line.end()) {
            return fail(n, "CALL4 " + l.text[F_CALL4] + " is already on line " + std::to_string(it->second));
        }
        if (const auto it = call3_line.find(l.text[F_CALL3]); it != call3_line.end()) {
            return fail(n, "CALL3 " + l.text[F_CALL3] + " is already on line " + std::to_string(it->second));
        }
        // emplace keeps an existing entry, so a shared WBAN stays tied to the line where it first
        // appeared.
        wban_line.emplace(std::to_string(w), n);
        call4_line.emplace(l.text[F_CALL4], n);
        call3_line.emplace(l.text[F_CALL3], n);
        // Moved last, since the checks and maps above still read its texts.
        lines.push_back(std::move(l));
    }
    for (const StationLine& f : fixed) {
        if (std::none_of(lines.begin(), lines.end(), [&](const StationLine& l) { return l.position == f.position; })) {
            return fail(0, "the record at position " + std::to_string(f.position) + " (" + f.text[F_CITY] + ") is missing");
        }
    }
    // A shorter list skips the totals and is accepted once its lines pass and the fixed records
    // are present.
    if (lines.size() == NSTATIONS) {
        if (const std::string why = check_whole(lines); !why.empty()) return fail(0, why);
    }
    return true;
}

}  // namespace skyvan
