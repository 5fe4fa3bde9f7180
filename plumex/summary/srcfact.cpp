// The emission-factor pages: one pass over the sources for each
// qualifier of EMISFACT in a fixed order. SEASON, MONTH, HROFDY and WSPEED
// sources share pages; every source of the other qualifiers gets a page of
// its own, its factors in blocks of 24 hours.
#include <algorithm>
#include <array>
#include <vector>

#include "plumex/framework/header.hpp"
#include "plumex/summary/srcpages.hpp"

namespace plumex {

namespace {

using platform::Value;

constexpr int HOURS = 24;

// The names are padded to the A6, A8 or A9 field that prints them, and their order is the order in
// which the factors are stored.
constexpr std::array<std::string_view, 4> SEASONS = {"WINTER", "SPRING", "SUMMER", " FALL "};
constexpr std::array<std::string_view, 3> DAY_TYPES = {"WEEKDAY ", "SATURDAY", "SUNDAY  "};
constexpr std::array<std::string_view, 7> DAYS = {"MONDAY  ", "TUESDAY ", "WEDNESDY", "THURSDAY",
                                                  "FRIDAY  ", "SATURDAY", "SUNDAY  "};
constexpr std::array<std::string_view, 12> MONTHS = {
    "JANUARY  ", "FEBRUARY ", "MARCH    ", "APRIL    ", "MAY      ", "JUNE     ",
    "JULY     ", "AUGUST   ", "SEPTEMBER", "OCTOBER  ", "NOVEMBER ", "DECEMBER "};

constexpr std::string_view RULE = "(1X,65('- ')/)";
constexpr std::string_view HOUR_HEAD = "(5X,6('HOUR    SCALAR',6X))";
constexpr std::string_view SOURCE_LINE = "(/' SOURCE ID = ',A12,' ; SOURCE TYPE = ',A8,' :')";
// Four lines of six pairs, hour and factor; WEEK_VALUES prints the same 24 pairs as three lines of
// eight.
constexpr std::string_view HOUR_VALUES = "(4(5X,6(I3,3X,E10.5,4X)/))";

constexpr std::string_view SEASON_TITLE =
    "(/39X,'* SOURCE EMISSION RATE SCALARS WHICH VARY ','SEASONALLY *'/)";
constexpr std::string_view SEASON_NAMES = "(40X,4(A6,9X)/20X,40('- ')/)";
constexpr std::string_view SEASON_SOURCE =
    "(/10X,' SOURCE ID = ',A12,' ;  SOURCE TYPE = ',A8,' :')";
constexpr std::string_view SEASON_VALUES = "(38X,4(E10.5,5X))";

constexpr std::string_view MONTH_TITLE =
    "(/41X,'* SOURCE EMISSION RATE SCALARS WHICH VARY MONTHLY *',/)";
constexpr std::string_view MONTH_NAMES =
    "(7X,'JANUARY  FEBRUARY   MARCH     APRIL      MAY       ',"
    "'JUNE      JULY     AUGUST   SEPTEMBER  OCTOBER  NOVEMBER  ','DECEMBER'/)";
constexpr std::string_view MONTH_VALUES = "(5X,12(E9.3,1X))";

constexpr std::string_view HROFDY_TITLE =
    "(/28X,'* SOURCE EMISSION RATE SCALARS WHICH VARY FOR EACH',' HOUR OF THE DAY *'/)";

constexpr std::string_view WSPEED_TITLE =
    "(/25X,'* SOURCE EMISSION RATE SCALARS WHICH VARY WITH',' WIND SPEED *'/)";
constexpr std::string_view WSPEED_HEAD = "(/26X,6('   WIND SPEED')/26X,6('   CATEGORY',I2))";
constexpr std::string_view WSPEED_VALUES = "(26X,6(1X,E12.5))";

constexpr std::string_view WEEK_SOURCE_LINE = "(' SOURCE ID = ',A12,' ; SOURCE TYPE = ',A8,' :')";
constexpr std::string_view WEEK_HOUR_HEAD = "(2X,8('HOUR   SCALAR',3X))";
constexpr std::string_view WEEK_RULE = "(1X,65('- '))";
constexpr std::string_view WEEK_VALUES = "(2(3X,8(I2,2X,E9.4,3X)/),3X,8(I2,2X,E9.4,3X))";

constexpr std::string_view SEASON_LABEL = "(59X,'SEASON = ',A6)";
constexpr std::string_view DAY_LABEL = "(46X,'DAY OF WEEK = ',A8)";
constexpr std::string_view SEASON_DAY_LABEL = "(46X,'SEASON = ',A6,';  DAY OF WEEK = ',A8)";
constexpr std::string_view MONTH_DAY_LABEL = "(46X,'MONTH = ',A9,';  DAY OF WEEK = ',A8)";

enum class Shared { season, month, hrofdy, wspeed };

// per_page is the number of sources under one heading; count is both the number of factors printed
// and the least that must be stored.
struct SharedLayout {
    Shared kind;
    std::string_view qualifier;
    int per_page;
    std::size_t count;  // factors
};

constexpr SharedLayout SHARED[] = {
    {Shared::season, "SEASON", 6, 4},
    {Shared::month, "MONTH", 6, 12},
    {Shared::hrofdy, "HROFDY", 5, 24},
    {Shared::wspeed, "WSPEED", 3, 6},
};

// A page-per-source qualifier: its blocks run over the outer names (day
// types, days or seasons) and within each over the inner names (none,
// seasons or months); factor k = ((outer - 1) x inner count + inner - 1) x
// 24 + hour.
struct OwnPageLayout {
    std::string_view qualifier, title;
    // An empty inner means one block for each outer name. The spans point into the constant arrays
    // above.
    std::span<const std::string_view> outer, inner;
    // label takes one name when inner is empty, otherwise the inner name and then the outer;
    // values must take 24 pairs.
    std::string_view label, values;
    bool head_first;  // the column heading before the source line
};

const OwnPageLayout OWN_PAGE[] = {
    {"SEASHR",
     "(/22X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',' SEASONALLY AND DIURNALLY (SEASHR) *'/)",
     SEASONS, {}, SEASON_LABEL, HOUR_VALUES, true},
    {"HRDOW",
     "(/19X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',' DIURNALLY AND BY DAY OF WEEK (HRDOW) *'/)",
     DAY_TYPES, {}, DAY_LABEL, WEEK_VALUES, false},
    {"HRDOW7",
     "(/19X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',' DIURNALLY AND BY DAY OF WEEK (HRDOW7) *'/)",
     DAYS, {}, DAY_LABEL, WEEK_VALUES, false},
    {"SHRDOW",
     "(/17X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',"
     "' SEASONALLY, DIURNALLY AND BY DAY OF WEEK (SHRDOW) *'/)",
     DAY_TYPES, SEASONS, SEASON_DAY_LABEL, WEEK_VALUES, false},
    {"SHRDOW7",
     "(/17X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',"
     "' SEASONALLY, DIURNALLY AND BY DAY OF WEEK (SHRDOW7) *'/)",
     DAYS, SEASONS, SEASON_DAY_LABEL, WEEK_VALUES, false},
    {"MHRDOW",
     "(/18X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',"
     "' MONTHLY, DIURNALLY AND BY DAY OF WEEK (MHRDOW) *'/)",
     DAY_TYPES, MONTHS, MONTH_DAY_LABEL, WEEK_VALUES, false},
    {"MHRDOW7",
     "(/18X,'* SOURCE EMISSION RATE SCALARS WHICH VARY',"
     "' MONTHLY, DIURNALLY AND BY DAY OF WEEK (MHRDOW7) *'/)",
     DAYS, MONTHS, MONTH_DAY_LABEL, WEEK_VALUES, false},
};

// Whether source i has the qualifier and its count of factors stored.
bool has_qualifier(const State& s, int i, std::string_view qualifier, std::size_t count)
{
    // The extent is the factor dimension of the whole array, shared by all sources. Testing it
    // here is what lets the printing functions index a column without a check; a source that fails
    // is passed over without a message.
    const Array<double>& q = s.src.QFACT;
    return s.src.QFLAG(i).trimmed() == qualifier && q.allocated() &&
           static_cast<std::size_t>(q.extent(1)) >= count;
}

// The pairs hour, factor of the 24 factors from first + 1 on.
std::vector<Value> hour_pairs(std::span<const double> factors, std::size_t first)
{
    // first counts from zero: with first = 24 the pairs run from hour 1 with factors[24] to hour
    // 24 with factors[47].
    std::vector<Value> items;
    for (int h = 1; h <= HOURS; ++h) {
        items.emplace_back(h);
        items.emplace_back(factors[first + static_cast<std::size_t>(h - 1)]);
    }
    return items;
}

// Written at the top of each shared page. The wind-speed categories are left to shared_source,
// which repeats them for each source.
void shared_heading(State& s, Shared kind)
{
    const int u = s.fil.IOUNIT;
    switch (kind) {
    case Shared::season:
        s.io.put(u, SEASON_TITLE);
        s.io.put(u, SEASON_NAMES, {SEASONS[0], SEASONS[1], SEASONS[2], SEASONS[3]});
        break;
    case Shared::month:
        s.io.put(u, MONTH_TITLE);
        s.io.put(u, MONTH_NAMES);
        s.io.put(u, RULE);
        break;
    case Shared::hrofdy:
        s.io.put(u, HROFDY_TITLE);
        s.io.put(u, HOUR_HEAD);
        s.io.put(u, RULE);
        break;
    case Shared::wspeed:
        s.io.put(u, WSPEED_TITLE);
        s.io.put(u, RULE);
        break;
    }
}

// Prints one source's factors under the current heading. It reads as many factors as the kind has
// without a check, so the caller must first have passed has_qualifier with the count of that kind.
void shared_source(State& s, Shared kind, int i)
{
    const int u = s.fil.IOUNIT;
    const Value id = s.src.SRCID(i).view(), type = s.src.SRCTYP(i).view();
    const std::span<const double> q = s.src.QFACT.column(i);
    switch (kind) {
    case Shared::season:
        s.io.put(u, SEASON_SOURCE, {id, type});
        s.io.put(u, SEASON_VALUES, {q[0], q[1], q[2], q[3]});
        break;
    case Shared::month:
        s.io.put(u, SOURCE_LINE, {id, type});
        // Cut to twelve because the column may be longer; further items would restart the format
        // on a second line.
        report_items(s, MONTH_VALUES, std::vector<Value>(q.begin(), q.begin() + 12));
        break;
    case Shared::hrofdy:
        s.io.put(u, SOURCE_LINE, {id, type});
        report_items(s, HOUR_VALUES, hour_pairs(q, 0));
        break;
    case Shared::wspeed:
        s.io.put(u, SOURCE_LINE, {id, type});
        s.io.put(u, WSPEED_HEAD, {1, 2, 3, 4, 5, 6});
        s.io.put(u, WSPEED_VALUES, {q[0], q[1], q[2], q[3], q[4], q[5]});
        break;
    }
}

// The max counts an empty inner list as one, so HRDOW needs 3 x 1 x 24 = 72 factors and SHRDOW 3 x
// 4 x 24 = 288.
std::size_t factors(const OwnPageLayout& p)
{
    return p.outer.size() * std::max<std::size_t>(p.inner.size(), 1) * HOURS;
}

// Puts out the header once and then the blocks one after another, with no further page heading
// even for the 7 x 12 = 84 blocks of MHRDOW7. The column must hold factors(p) values.
void own_page(State& s, const OwnPageLayout& p, int i)
{
    const int u = s.fil.IOUNIT;
    const Value id = s.src.SRCID(i).view(), type = s.src.SRCTYP(i).view();
    header(s, u);
    s.io.put(u, p.title);
    // HOUR_HEAD goes with the six-pair lines of HOUR_VALUES, the other branch with the eight-pair
    // lines of WEEK_VALUES, so head_first and values must agree in each OWN_PAGE entry.
    if (p.head_first) {
        s.io.put(u, HOUR_HEAD);
        s.io.put(u, RULE);
        s.io.put(u, SOURCE_LINE, {id, type});
    } else {
        s.io.put(u, WEEK_SOURCE_LINE, {id, type});
        s.io.put(u, WEEK_HOUR_HEAD);
        s.io.put(u, WEEK_RULE);
    }
    const std::span<const double> q = s.src.QFACT.column(i);
    // The same rule as in factors, so the last block ends at the checked count.
    const std::size_t ninner = p.inner.empty() ? 1 : p.inner.size();
    for (std::size_t d = 0; d < p.outer.size(); ++d) {
        for (std::size_t e = 0; e < ninner; ++e) {
            if (p.inner.empty()) s.io.put(u, p.label, {p.outer[d]});
            else s.io.put(u, p.label, {p.inner[e], p.outer[d]});
            // The inner index runs fastest. For SHRDOW, SATURDAY is d = 1 and SPRING is e = 1,
            // giving (1 x 4 + 1) x 24 = 120, so that block shows q[120] to q[143].
            report_items(s, p.values, hour_pairs(q, (d * ninner + e) * HOURS));
        }
    }
}

}  // namespace

// Goes through the sources once per qualifier, the shared ones first, so a source appears under
// the one qualifier its QFLAG holds. A qualifier that no source has prints nothing.
void factor_pages(State& s)
{
    const int n = s.src.NUMSRC;
    for (const SharedLayout& l : SHARED) {
        // Counts the sources of this qualifier alone, so each qualifier starts on a fresh page.
        int printed = 0;
        for (int i = 1; i <= n; ++i) {
            if (!has_qualifier(s, i, l.qualifier, l.count)) continue;
            // Tested before the count goes up, so that the heading comes out at 0 and then after
            // each full page: with five HROFDY sources a page, the sixth opens the second.
            if (printed % l.per_page == 0) {
                header(s, s.fil.IOUNIT);
                shared_heading(s, l.kind);
            }
            ++printed;
            shared_source(s, l.kind, i);
        }
    }
    for (const OwnPageLayout& p : OWN_PAGE) {
        for (int i = 1; i <= n; ++i) {
            if (has_qualifier(s, i, p.qualifier, factors(p))) own_page(s, p, i);
        }
    }
}

}  // namespace plumex
