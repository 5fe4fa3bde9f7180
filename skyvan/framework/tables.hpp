// skyvan's pathway and keyword tables: the pathway names with their ids in
// the runstream copy files, and the keyword names by number.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace skyvan {

inline constexpr int NPATH = 6;  // pathways
inline constexpr int NKEYS = 40;  // keyword slots
inline constexpr int NFLDMX = 30;  // fields of one record
inline constexpr int IRECLN = 132;  // significant columns of a record

// Pathway numbers.
enum Path : int { JOB = 1, UPPERAIR = 2, SURFACE = 3, ONSITE = 4, MERGE = 5, METPREP = 6 };

inline constexpr std::array<std::string_view, NPATH> PATHWD = {
    "JOB", "UPPERAIR", "SURFACE", "ONSITE", "MERGE", "METPREP"};
inline constexpr std::array<std::string_view, NPATH> PATH_ID = {"JB", "UA", "SF", "OS", "MR", "MP"};

// Keyword names; the blank slots (11 and 37 to 40) never match.
inline constexpr std::array<std::string_view, NKEYS> KEYWRD = {
    "REPORT",     "MESSAGES",  "CHK_SYNTAX", "DATA",       "NO_MISSING", "FORMAT",
    "EXTRACT",    "QAOUT",     "XDATES",     "LOCATION",   "",           "MODIFY",
    "RANGE",      "AUDIT",     "DELTA_TEMP", "OSHEIGHTS",  "THRESHOLD",  "READ",
    "FREQ_SECT",  "SITE_CHAR", "SECTOR",     "OUTPUT",     "MODEL",      "METHOD",
    "UAWINDOW",   "DEBUG",     "PROFILE",    "OBS/HOUR",   "NWS_HGT",    "FREQ_SECT2",
    "SITE_CHAR2", "SECTOR2",   "ASOS1MIN",   "LUCHAR",     "LUCHAR2",    "THRESH_1MIN",
    "",           "",          "",           ""};

// Keyword numbers used by the framework.
enum Key : int {
    REPORT = 1, MESSAGES = 2, CHK_SYNTAX = 3, DATA = 4, NO_MISSING = 5, EXTRACT = 7, QAOUT = 8, XDATES = 9, LOCATION = 10,
    MODIFY = 12, RANGE = 13, AUDIT = 14, READ = 18, OUTPUT = 22, ASOS1MIN = 33
};

inline constexpr std::string_view VERSN = " 18081";

// The variable names of the SURFACE and ONSITE data by number: 1-14 onsite
// scalars, 15-29 tower variables (two letters and two blanks), 30-51 the
// surface variables, 52-56 the date and time fields.
inline constexpr std::array<std::string_view, 56> VNAMES = {
    "HFLX", "USTR", "MHGT", "ZOHT", "SAMT", "PAMT", "INSO", "NRAD", "DT01", "DT02", "DT03", "US01", "US02", "US03",
    "HT  ", "SA  ", "SE  ", "SV  ", "SW  ", "SU  ", "TT  ", "WD  ", "WS  ", "VV  ", "DP  ", "RH  ", "V1  ", "V2  ",
    "V3  ", "PRCP", "SLVP", "PRES", "CLHT", "TSKC", "ALC1", "ALC2", "ALC3", "ALC4", "ALC5", "ALC6", "PWVC", "PWTH",
    "ASKY", "ACHT", "HZVS", "TMPD", "TMPW", "DPTP", "RHUM", "WDIR", "WSPD", "OSDY", "OSMO", "OSYR", "OSHR", "OSMN"};
inline std::string_view vnames(int v) { return VNAMES[static_cast<std::size_t>(v - 1)]; }

// The surface variables 30-51 by number.
enum SurfaceVar : int {
    PRCP = 30, SLVP, PRES, CLHT, TSKC, ALC1, ALC2, ALC3, ALC4, ALC5, ALC6,
    PWVC, PWTH, ASKY, ACHT, HZVS, TMPD, TMPW, DPTP, RHUM, WDIR, WSPD
};
inline constexpr int SF_FIRST = PRCP, SF_LAST = WSPD, SF_VARS = SF_LAST - SF_FIRST + 1;

// The onsite variables by the numbers of VNAMES, which the onsite QA table
// (OSQA, the audit flags) and the hour buffers use: the scalars HFLX to
// US03, the tower variables TOWER_FIRST to TOWER_LAST (one value a level,
// HT to V3 by position), the surface-type values PRCP to TSKC and the
// date and time fields OSDY to OSMN. Plain integers, as the arrays they
// index take them.
inline constexpr int HFLX = 1, USTR = 2, MHGT = 3, ZOHT = 4, SAMT = 5, PAMT = 6, INSO = 7, NRAD = 8, DT01 = 9, DT02 = 10,
                     DT03 = 11, US01 = 12, US02 = 13, US03 = 14;
inline constexpr int TOWER_FIRST = 15, TOWER_LAST = 29;
inline constexpr int OSDY = 52, OSMO = 53, OSYR = 54, OSHR = 55, OSMN = 56;
static_assert(TOWER_LAST + 1 == PRCP);

// The tower variables by position, HT first: the index that the onsite
// day (OSVOBS), the hour buffers' towers and the audit's tower arrays take.
inline constexpr int HT = 1, SA = 2, SE = 3, SV = 4, SW = 5, SU = 6, TT = 7, WD = 8, WS = 9, VV = 10, DP = 11, RH = 12,
                     V1 = 13, V2 = 14, V3 = 15;

// The mapping between the two numberings: the onsite number of tower
// variable t (HT is 15) and the tower variable of onsite number v.
constexpr int qa_number(int t) { return TOWER_FIRST - HT + t; }
constexpr int tower_var(int v) { return v - TOWER_FIRST + HT; }
static_assert(qa_number(V3) == TOWER_LAST && tower_var(TOWER_FIRST) == HT);

constexpr bool is_tower(int v) { return v >= TOWER_FIRST && v <= TOWER_LAST; }
constexpr bool is_date(int v) { return v >= OSDY && v <= OSMN; }
// The onsite number after v among the variables of one value an hour, the
// scalars and then PRCP to TSKC: for (v = HFLX; v <= TSKC; v = next_scalar(v)).
constexpr int next_scalar(int v) { return v == US03 ? PRCP : v + 1; }

// What a surface variable is as the program starts: its missing code,
// lower and upper bound, range-inclusion flag (1 exclusive, 2 inclusive
// bounds), whether it is audited, and for the two-part values (TSKC, ALC1
// to ALC6) the divisor that splits them with the missing codes of the two
// parts (0 for a value of one part).
struct SurfaceVariable {
    int missing, lower, upper, incl;
    bool audit;
    int divisor = 0, missing1 = 0, missing2 = 0;
};

inline constexpr std::array<SurfaceVariable, SF_VARS> SURFACE_VARIABLES = {{
    {-9, 0, 25400, 2, false},            // PRCP, hundredths of mm
    {99999, 9000, 10999, 1, false},      // SLVP, tenths of mb
    {99999, 9000, 10999, 1, false},      // PRES, tenths of mb
    {999, 0, 300, 2, false},             // CLHT, tenths of km (300 unlimited)
    {9999, 0, 1010, 2, false, 100, 99, 99},  // TSKC, total x 100 + opaque, tenths
    {9999, 0, 7300, 2, false, 1000, 9, 999},  // ALC1, amount x 1000 + hundreds of feet
    {9999, 0, 7300, 2, false, 1000, 9, 999},  // ALC2
    {9999, 0, 7300, 2, false, 1000, 9, 999},  // ALC3
    {9999, 0, 7850, 2, false, 1000, 9, 999},  // ALC4
    {9999, 0, 7850, 2, false, 1000, 9, 999},  // ALC5
    {9999, 0, 7850, 2, false, 1000, 9, 999},  // ALC6
    {9999, 0, 9800, 2, false},           // PWVC
    {9999, 0, 9800, 2, false},           // PWTH
    {99, 0, 10, 2, false},               // ASKY, tenths
    {999, 0, 888, 2, false},             // ACHT, tenths of km
    {99999, 0, 1640, 2, false},          // HZVS, tenths of km
    {999, -300, 400, 1, true},           // TMPD, tenths of degree C
    {999, -650, 350, 1, false},          // TMPW
    {999, -650, 350, 1, false},          // DPTP
    {999, 0, 100, 2, false},             // RHUM, percent
    {999, 0, 36, 2, true},               // WDIR, tens of degrees
    {999, 0, 500, 2, true},              // WSPD, tenths of m/s
}};
inline constexpr const SurfaceVariable& surface_variable(int ivar)
{
    return SURFACE_VARIABLES[static_cast<std::size_t>(ivar - SF_FIRST)];
}
// One field of every surface variable, 30-51 in order:
// surface_column(&SurfaceVariable::missing) gives the missing codes.
inline constexpr std::array<int, SF_VARS> surface_column(int SurfaceVariable::*field)
{
    std::array<int, SF_VARS> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = SURFACE_VARIABLES[i].*field;
    return c;
}

// The upper-air variables by number as the program starts: name, missing
// code, lower and upper bound (scaled integer units of the soundings) and
// range-inclusion flag (1 exclusive, 2 inclusive bounds). The first six
// are the sounding values, the first ten are the ones audited.
struct UpperAirVariable {
    std::string_view name;
    int missing, lower, upper, incl;
};
inline constexpr int UA_VARS = 12;

inline constexpr std::array<UpperAirVariable, UA_VARS> UPPER_AIR_VARIABLES = {{
    {"UAPR", 99999, 5000, 10999, 1},  // pressure, tenths of mb
    {"UAHT", -99999, 0, 5000, 2},     // height, m
    {"UATT", -9990, -350, 350, 1},    // temperature, tenths of degree C
    {"UATD", -9990, -350, 350, 1},    // dew point
    {"UAWD", 999, 0, 360, 2},         // wind direction, degrees
    {"UAWS", 9990, 0, 500, 1},        // wind speed, tenths of m/s
    {"UASS", -9999, 0, 5, 2},
    {"UADS", -9999, 0, 90, 2},
    {"UALR", -9999, -2, 5, 2},
    {"UADD", -9999, 0, 2, 2},
    {"UAM1", -9999, 50, 500, 2},
    {"UAM2", -9999, 500, 3500, 2},
}};
// One field of every upper-air variable, 1-12 in order, the first n only
// when n is given: upper_air_column(&UpperAirVariable::missing) gives the
// missing codes.
template <typename T, std::size_t N = UA_VARS>
inline constexpr std::array<T, N> upper_air_column(T UpperAirVariable::*field)
{
    std::array<T, N> c{};
    for (std::size_t i = 0; i < N; ++i) c[i] = UPPER_AIR_VARIABLES[i].*field;
    return c;
}

// The codes of the setup checks' messages about a stage-1 pathway
// (UPPERAIR, SURFACE, ONSITE): an error and a note.
struct CheckCodes {
    std::string_view error, note;
};
inline constexpr std::array<CheckCodes, 3> CHECK_CODES = {{{"E25", "I25"}, {"E26", "I26"}, {"E27", "I27"}}};
inline constexpr const CheckCodes& check_codes(int ipath)
{
    return CHECK_CODES[static_cast<std::size_t>(ipath - UPPERAIR)];
}

// A set of pathways, one bit each.
inline constexpr unsigned on(std::initializer_list<Path> paths)
{
    unsigned bits = 0;
    for (Path p : paths) bits |= 1u << p;
    return bits;
}
inline constexpr bool in(unsigned paths, int ipath) { return ipath >= 1 && ipath <= NPATH && (paths >> ipath & 1u) != 0; }

// What each keyword is on each pathway: the pathways that accept it, those
// where it may repeat (and, for a header record of an earlier-stage file
// applied again, where it may repeat besides), and the pathways whose
// runstream copies mark it "$" or "@" for later stages to apply again.
struct KeywordRules {
    std::string_view name;
    unsigned accepted = 0, repeats = 0, reread_repeats = 0, dollar = 0, at = 0;
};

inline constexpr unsigned STAGE1 = on({UPPERAIR, SURFACE, ONSITE});

inline constexpr std::array<KeywordRules, NKEYS> KEYWORDS = {{
    {"REPORT", on({JOB})},
    {"MESSAGES", on({JOB})},
    {"CHK_SYNTAX", on({JOB})},
    {"DATA", on({UPPERAIR, SURFACE, ONSITE, METPREP}), 0, on({SURFACE}), 0, on({SURFACE})},
    {"NO_MISSING", STAGE1, STAGE1},
    {"FORMAT", on({ONSITE}), on({ONSITE}), 0, on({ONSITE})},
    {"EXTRACT", on({UPPERAIR, SURFACE})},
    {"QAOUT", STAGE1},
    {"XDATES", on({UPPERAIR, SURFACE, ONSITE, MERGE, METPREP}), 0, on({MERGE}), 0, on({MERGE})},
    {"LOCATION", on({UPPERAIR, SURFACE, ONSITE, METPREP}), 0, on({UPPERAIR, SURFACE, ONSITE}), 0,
     on({UPPERAIR, SURFACE, ONSITE})},
    {""},
    {"MODIFY", on({UPPERAIR})},
    {"RANGE", STAGE1, STAGE1, 0, STAGE1},
    {"AUDIT", STAGE1, STAGE1},
    {"DELTA_TEMP", on({ONSITE}), on({ONSITE}), 0, on({ONSITE})},
    {"OSHEIGHTS", on({ONSITE}), on({ONSITE}), 0, on({ONSITE})},
    {"THRESHOLD", on({ONSITE}), 0, on({ONSITE}), on({ONSITE})},
    {"READ", on({ONSITE}), on({ONSITE}), 0, on({ONSITE})},
    {"FREQ_SECT", on({METPREP}), 0, 0, on({ONSITE})},
    {"SITE_CHAR", on({METPREP}), on({METPREP}), 0, on({ONSITE})},
    {"SECTOR", on({METPREP}), on({METPREP}), 0, on({ONSITE})},
    {"OUTPUT", on({MERGE, METPREP})},
    {"MODEL", on({METPREP})},
    {"METHOD", on({METPREP}), on({METPREP})},
    {"UAWINDOW", on({METPREP})},
    {"DEBUG", on({METPREP})},
    {"PROFILE", on({METPREP})},
    {"OBS/HOUR", on({ONSITE})},
    {"NWS_HGT", on({METPREP})},
    {"FREQ_SECT2", on({METPREP})},
    {"SITE_CHAR2", on({METPREP}), on({METPREP})},
    {"SECTOR2", on({METPREP}), on({METPREP})},
    {"ASOS1MIN", on({SURFACE}), 0, on({SURFACE}), 0, on({UPPERAIR, SURFACE})},
    {"LUCHAR", on({METPREP})},
    {"LUCHAR2", on({METPREP})},
    {"THRESH_1MIN", on({METPREP})},
    {""}, {""}, {""}, {""},
}};

// The table's names are the keyword names, slot by slot.
consteval bool keyword_names_agree()
{
    for (std::size_t i = 0; i < NKEYS; ++i) {
        if (KEYWORDS[i].name != KEYWRD[i]) return false;
    }
    return true;
}
static_assert(keyword_names_agree(), "KEYWORDS and KEYWRD name the same keywords in the same slots");

inline std::string_view pathwd(int ipath) { return PATHWD[ipath - 1]; }
inline std::string_view keywrd(int ikey) { return KEYWRD[ikey - 1]; }
inline const KeywordRules& rules(int ikey) { return KEYWORDS[static_cast<std::size_t>(ikey - 1)]; }

}  // namespace skyvan
