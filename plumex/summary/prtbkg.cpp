// The ozone and background sector pages: the values of one sector under
// its temporal qualifier, with the qualifier's title, fixed lines and
// value layout. The two pages differ only in their titles, the word of the
// column heading and the values and units they read. A blank qualifier, a
// WSPEED one or any other gives no page.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "plumex/framework/header.hpp"
#include "plumex/summary/pages.hpp"

namespace plumex {

namespace {

using platform::Value;

// How a qualifier lays out its values.
enum class Layout { annual, season, month, hrofdy, seashr, hrdow, shrdow, mhrdow };

// One row of the qualifier table. The name is what a sector's flag must equal, layout picks the
// branch in SectorPage::write, and each title is a format that takes two items, the sector number
// (I1) and the units (A5). A new title has to keep those two items in that order.
struct Qualifier {
    std::string_view name;
    Layout layout;
    bool seven;  // the seven days of the week, not the three day types
    std::string_view background, ozone;  // the page titles
};

// Lookup is by whole name, so HRDOW and HRDOW7 are separate rows that share a layout and differ in
// the seven flag and the titles. A new qualifier with an existing layout needs only a row here; a
// new layout also needs a case in write.
constexpr std::array<Qualifier, 11> QUALIFIERS = {{
    {"ANNUAL", Layout::annual, false,
     "(/31X,'* SECT',I1,' ANNUAL (NON-VARYING) BACKGROUND ','CONCENTRATION (',A5,') *'/)",
     "(/40X,'* SECT',I1,' ANNUAL (NON-VARYING) OZONE ','CONCENTRATION (',A5,') *'/)"},
    {"SEASON", Layout::season, false,
     "(/31X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY ','SEASONALLY (',A5,') *'/)",
     "(/30X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ','WHICH VARY SEASONALLY *'/)"},
    {"MONTH", Layout::month, false,
     "(/33X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY ','MONTHLY (',A5,') *'/)",
     "(/42X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ','WHICH VARY MONTHLY *'/)"},
    {"HROFDY", Layout::hrofdy, false,
     "(/20X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY ',"
     "'FOR EACH HOUR OF THE DAY (',A5,') *'/)",
     "(/29X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "'WHICH VARY FOR EACH HOUR OF THE DAY *'/)"},
    {"SEASHR", Layout::seashr, false,
     "(/15X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' SEASONALLY AND DIURNALLY (SEASHR) (',A5,') *'/)",
     "(/23X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY SEASONALLY AND DIURNALLY (SEASHR) *'/)"},
    {"HRDOW", Layout::hrdow, false,
     "(/11X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' DIURNALLY AND BY DAY OF WEEK (HRDOW)',' (',A5,') *'/)",
     "(/20X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY DIURNALLY AND BY DAY OF WEEK (HRDOW) *'/)"},
    {"HRDOW7", Layout::hrdow, true,
     "(/11X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' DIURNALLY AND BY DAY OF WEEK (HRDOW7)',' (',A5,') *'/)",
     "(/20X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY DIURNALLY AND BY DAY OF WEEK (HRDOW7) *'/)"},
    {"SHRDOW", Layout::shrdow, false,
     "(/9X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' SEASONALLY, DIURNALLY AND BY DAY OF WEEK (SHRDOW)',' (',A5,') *'/)",
     "(/18X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY SEASONALLY, DIURNALLY AND BY DAY OF WEEK ','(SHRDOW) *'/)"},
    {"SHRDOW7", Layout::shrdow, true,
     "(/9X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' SEASONALLY, DIURNALLY AND BY DAY OF WEEK (SHRDOW7)',' (',A5,') *'/)",
     "(/18X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY SEASONALLY, DIURNALLY AND BY DAY OF WEEK ','(SHRDOW7) *'/)"},
    {"MHRDOW", Layout::mhrdow, false,
     "(/10X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' MONTHLY, DIURNALLY AND BY DAY OF WEEK (MHRDOW)',' (',A5,') *'/)",
     "(/19X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY MONTHLY, DIURNALLY AND BY DAY OF WEEK ','(MHRDOW) *'/)"},
    {"MHRDOW7", Layout::mhrdow, true,
     "(/10X,'* SECT',I1,' BACKGROUND CONCENTRATIONS WHICH VARY',"
     "' MONTHLY, DIURNALLY AND BY DAY OF WEEK (MHRDOW7)',' (',A5,') *'/)",
     "(/19X,'* SECT',I1,' OZONE CONCENTRATIONS (',A5,') ',"
     "' WHICH VARY MONTHLY, DIURNALLY AND BY DAY OF WEEK ','(MHRDOW7) *'/)"},
}};

// The names in each table are padded to one width that matches the format printing them: A6 for
// seasons, A8 for days, A9 for months. This keeps the columns aligned, and is why WEDNESDY is cut
// to eight letters.
constexpr std::array<std::string_view, 4> SEASONS = {"WINTER", "SPRING", "SUMMER", " FALL "};
constexpr std::array<std::string_view, 3> DAY_TYPES = {"WEEKDAY ", "SATURDAY", "SUNDAY  "};
constexpr std::array<std::string_view, 7> WEEK_DAYS = {"MONDAY  ", "TUESDAY ", "WEDNESDY", "THURSDAY",
                                                       "FRIDAY  ", "SATURDAY", "SUNDAY  "};
constexpr std::array<std::string_view, 12> MONTHS = {"JANUARY  ", "FEBRUARY ", "MARCH    ", "APRIL    ",
                                                     "MAY      ", "JUNE     ", "JULY     ", "AUGUST   ",
                                                     "SEPTEMBER", "OCTOBER  ", "NOVEMBER ", "DECEMBER "};

constexpr std::string_view FOUR_VALUES = "(38X,4(E10.5,5X))";
constexpr std::string_view SEASON_NAMES = "(40X,4(A6,9X)/20X,40('- ')/)";
constexpr std::string_view MONTH_NAMES =
    "(7X,'JANUARY  FEBRUARY   MARCH     APRIL      MAY       ',"
    "'JUNE      JULY     AUGUST   SEPTEMBER  OCTOBER  NOVEMBER  ','DECEMBER'/)";
constexpr std::string_view RULE_SPACED = "(1X,65('- ')/)";
constexpr std::string_view RULE = "(1X,65('- '))";
constexpr std::string_view TWELVE_VALUES = "(5X,12(E9.3,1X))";
// Four lines of six pairs hold the 24 hours, so this format expects 48 items, the hour number
// before each value.
constexpr std::string_view SIX_PAIRS = "(4(5X,6(I3,3X,E10.5,4X)/))";
// The group gives two lines of eight pairs and the tail gives the third line without a closing
// slash, again 24 pairs in all.
constexpr std::string_view EIGHT_PAIRS = "(2(3X,8(I2,2X,E9.4,3X)/),3X,8(I2,2X,E9.4,3X))";
constexpr std::string_view SEASON_LABEL = "(59X,'SEASON = ',A6)";
constexpr std::string_view DAY_LABEL = "(46X,'DAY OF WEEK = ',A8)";
constexpr std::string_view SEASON_DAY_LABEL = "(46X,'SEASON = ',A6,';  DAY OF WEEK = ',A8)";
constexpr std::string_view MONTH_DAY_LABEL = "(46X,'MONTH = ',A9,';  DAY OF WEEK = ',A8)";

// What a page family reads and prints.
struct Family {
    // The values are held by reference and the units as a view, so a Family is valid only while
    // the State it was built from is alive and unchanged.
    const Array<double>& values;  // (value, sector)
    std::string_view units;
    std::string_view six_pairs, eight_pairs;  // the column headings
    bool ozone;
};

// Writes the page or pages of one sector. write picks the layout, start opens a page with its
// title, and hours and value fetch numbers from the family's array. It keeps references to the
// State and the Family, so it is used as a temporary within sector_page.
class SectorPage {
public:
    SectorPage(State& s, const Family& f, int sector) : s_(s), f_(f), sector_(sector) {}

    void write(const Qualifier& q)
    {
        const std::span<const std::string_view> days =
            q.seven ? std::span<const std::string_view>(WEEK_DAYS) : std::span<const std::string_view>(DAY_TYPES);
        // This layout is handled before the switch because it starts a new page for each day:
        // three pages for MHRDOW, seven for MHRDOW7. The other layouts call start once.
        if (q.layout == Layout::mhrdow) {
            for (std::size_t d = 0; d < days.size(); ++d) {
                start(q);
                put(f_.eight_pairs);
                put(RULE);
                for (std::size_t m = 0; m < MONTHS.size(); ++m) {
                    put(MONTH_DAY_LABEL, {MONTHS[m], days[d]});
                    // Hours run fastest, then months, then days, with 288 = 12 x 24 values to a
                    // day type. For Saturday (d = 1) and March (m = 2) the block starts at 1 + 288
                    // + 48 = 337 and ends at 360.
                    hours(EIGHT_PAIRS, 1 + 288 * d + 24 * m);
                }
            }
            return;
        }
        start(q);
        switch (q.layout) {
        // The format has room for four values; with one item the output ends after the first.
        case Layout::annual: put(FOUR_VALUES, {value(1)}); break;
        case Layout::season:
            put(SEASON_NAMES, {SEASONS[0], SEASONS[1], SEASONS[2], SEASONS[3]});
            put(FOUR_VALUES, {value(1), value(2), value(3), value(4)});
            break;
        case Layout::month: {
            put(MONTH_NAMES);
            put(RULE_SPACED);
            std::vector<Value> v;
            for (std::size_t k = 1; k <= 12; ++k) v.emplace_back(value(k));
            put(TWELVE_VALUES, v);
            break;
        }
        case Layout::hrofdy:
            put(f_.six_pairs);
            put(RULE_SPACED);
            hours(SIX_PAIRS, 1);
            break;
        case Layout::seashr:
            put(f_.six_pairs);
            put(RULE_SPACED);
            for (std::size_t e = 0; e < SEASONS.size(); ++e) {
                put(SEASON_LABEL, {SEASONS[e]});
                // Each season owns 24 values in a row: SUMMER (e = 2) starts at 49 and ends at 72.
                hours(SIX_PAIRS, 1 + 24 * e);
            }
            break;
        case Layout::hrdow:
            put(f_.eight_pairs);
            put(RULE);
            for (std::size_t d = 0; d < days.size(); ++d) {
                put(DAY_LABEL, {days[d]});
                // For HRDOW7, Sunday is d = 6 and reads values 145 to 168; for HRDOW it is d = 2
                // and reads 49 to 72.
                hours(EIGHT_PAIRS, 1 + 24 * d);
            }
            break;
        case Layout::shrdow:
            put(f_.eight_pairs);
            put(RULE);
            for (std::size_t d = 0; d < days.size(); ++d) {
                for (std::size_t e = 0; e < SEASONS.size(); ++e) {
                    put(SEASON_DAY_LABEL, {SEASONS[e], days[d]});
                    // A day type spans 96 = 4 x 24 values, seasons inside it. Saturday (d = 1) in
                    // fall (e = 3) starts at 1 + 96 + 72 = 169.
                    hours(EIGHT_PAIRS, 1 + 96 * d + 24 * e);
                }
            }
            break;
        // Already dealt with above; the case only completes the list of enum values.
        case Layout::mhrdow: break;
        }
    }

private:
    // k counts from 1 along the first dimension, and the sector is the second index, also from 1.
    double value(std::size_t k) const { return f_.values(static_cast<long long>(k), sector_); }

    void start(const Qualifier& q)
    {
        header(s_, s_.fil.IOUNIT);
        put(f_.ozone ? q.ozone : q.background, {sector_, f_.units});
    }
    void put(std::string_view fmt, std::initializer_list<Value> items = {})
    {
        s_.io.put(s_.fil.IOUNIT, fmt, items);
    }
    void put(std::string_view fmt, const std::vector<Value>& items)
    {
        write_values(s_, s_.fil.IOUNIT, fmt, items);
    }
    // The 24 hours from value first on, each after its hour number.
    void hours(std::string_view fmt, std::size_t first)
    {
        std::vector<Value> v;
        // The result is 48 items, 1, value, 2, value and so on, which is the order the pair
        // formats expect. The hour shown is h + 1 while the value index adds h, because first
        // already counts from 1.
        for (int h = 0; h < 24; ++h) {
            v.emplace_back(h + 1);
            v.emplace_back(value(first + static_cast<std::size_t>(h)));
        }
        put(fmt, v);
    }

    State& s_;
    const Family& f_;
    int sector_;
};

void sector_page(State& s, const Family& f, int sector, const Text<8>& flag)
{
    // The first equal name ends the search, so a flag produces the pages of one row at most.
    for (const Qualifier& q : QUALIFIERS) {
        if (flag.trimmed() == q.name) {
            SectorPage(s, f, sector).write(q);
            return;
        }
    }
}

}  // namespace

void prto3vals(State& s, int sector)
{
    // Sector numbers start at 1 for the value array and the title, but the flag array is indexed
    // from 0, hence sector - 1 below.
    const Family f{s.o3.O3VARY, s.o3.OZONEUNITS.view(), "(5X,6('HOUR    O3VALS',6X))",
                   "(2X,8('HOUR   O3VALS',3X))", true};
    sector_page(s, f, sector, s.o3.O3FLAG[static_cast<std::size_t>(sector - 1)]);
}

void prtbkg(State& s, int sector)
{
    const Family f{s.bg.BACKGRND, s.bg.BACKUNITS.view(), "(5X,6('HOUR    BKGRND',6X))",
                   "(2X,8('HOUR   BKGRND',3X))", false};
    sector_page(s, f, sector, s.bg.BFLAG[static_cast<std::size_t>(sector - 1)]);
}

}  // namespace plumex
