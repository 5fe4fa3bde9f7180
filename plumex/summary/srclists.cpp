// The pages after the source tables: the member lists of the source, OLM
// and PSD groups and of the urban areas (20 list lines a page), the
// in-stack NO2 ratios (40 rows a page), the particle and gas data (3
// sources a page) and the direction-specific building dimensions (4
// sources a page).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plumex/summary/pages.hpp"
#include "plumex/summary/srcpages.hpp"

namespace plumex {

namespace {

using platform::Value;

constexpr int LIST_LINES_PER_PAGE = 20;
constexpr int NAMES_PER_LINE = 8;
constexpr int RATIO_ROWS_PER_PAGE = 40;
constexpr int RATIOS_PER_ROW = 4;
constexpr int DEPOSITION_SOURCES_PER_PAGE = 3;
constexpr int BUILDING_SOURCES_PER_PAGE = 4;

constexpr std::string_view GROUP_LINE = "(/2X,A8,2X,8(1X,A12,','))";
constexpr std::string_view URBAN_LINE = "(/2X,A8,3X,F9.0,2X,7(1X,A12,','))";
constexpr std::string_view MORE_NAMES = "(/12X,8(1X,A12,','))";

constexpr std::string_view GROUP_TITLE =
    "(//43X,'*** SOURCE IDs DEFINING SOURCE GROUPS ***'//1X,'SRCGROUP ID',46X,'SOURCE IDs'"
    "/1X,'-----------',46X,'----------'/)";
constexpr std::string_view OLM_TITLE =
    "(//41X,'*** SOURCE IDs DEFINING OLM SOURCE GROUPS ***'"
    "/41X,'***        FOR COMBINING PLUMES           ***'//1X,'OLMGROUP ID',47X,'SOURCE IDs'"
    "/1X,'-----------',47X,'----------'/)";
constexpr std::string_view PSD_TITLE =
    "(/41X,'*** SOURCE IDs DEFINING PSD SOURCE GROUPS ***'"
    "/41X,'***      FOR PVMRM PSDCREDIT OPTION       ***'//1X,'PSDGROUP ID',47X,'SOURCE IDs'/)";
constexpr std::string_view URBAN_TITLE =
    "(//42X,'*** SOURCE IDs DEFINED AS URBAN SOURCES ***'//2X,'URBAN ID',3X,'URBAN POP',36X,"
    "'SOURCE IDs'/2X,'--------',3X,'---------',36X,'----------'/)";

constexpr std::string_view RATIO_TITLE =
    "(//39X,'*** IN-STACK NO2 RATIOS FOR OLM/PVMRM OPTIONS ***'///"
    "1X,4('SOURCE_ID',4X,'NO2_RATIO',6X)/)";
constexpr std::string_view RATIO_ROW = "(1X,4(A12,2X,F7.3,7X))";

constexpr std::string_view DEPOSITION_TITLE = "(/48X,'*** SOURCE PARTICULATE/GAS DATA ***'//)";
constexpr std::string_view DEPOSITION_SOURCE =
    "(//8X,'*** SOURCE ID = ',A12,'; SOURCE TYPE = ',A8,' ***')";
// In this and the next three formats the colons stop the output once the items run out: 12 values
// print as a line of ten and a line of two. Four lines of ten give room for 40 categories.
constexpr std::string_view FINE_MASS =
    "(/8X,'FINE PARTICLE MASS FRACTION ='/4(:10X,10(:F9.5,', ')/))";
constexpr std::string_view MASS_FRACTION = "(/8X,'MASS FRACTION ='/4(:10X,10(:F9.5,', ')/))";
constexpr std::string_view DIAMETER =
    "(/8X,'PARTICLE DIAMETER (MICRONS) ='/4(:10X,10(:F9.5,', ')/))";
constexpr std::string_view DENSITY =
    "(/8X,'PARTICLE DENSITY (G/CM**3)  ='/4(:10X,10(:F9.5,', ')/))";
constexpr std::string_view DIFF_AIR = "(/10X,'DIFF IN AIR (M**2/SEC)     =',2X,E9.2)";
constexpr std::string_view DIFF_WATER = "(/10X,'DIFF IN WATER (M**2/SEC)   =',2X,E9.2)";
constexpr std::string_view LEAF_RESIST = "(/10X,'LEAF LIPID RESIST (SEC/M)  =',2X,E9.2)";
constexpr std::string_view HENRY_COEFF = "(/10X,'HENRY`S LAW COEFFICIENT    =',2X,E9.2)";

constexpr std::string_view BUILDING_TITLE =
    "(/42X,'*** DIRECTION SPECIFIC BUILDING DIMENSIONS ***'/)";
// Two sectors a line on 18 lines, so one pass of the format takes the id and 36 sectors of six
// values each.
constexpr std::string_view BUILDING_SOURCE =
    "(/' SOURCE ID: ',A12,/,2('  IFV    BH      BW      BL     XADJ    YADJ',3X),"
    "/,18(2(2X,I3,5(F7.1,','),2X)/))";

// One family of member lists: its title, its first-line format, and for
// each group its id, the population of an urban area, and membership.
struct ListFamily {
    std::string_view title, first_line;
    int groups;
    const Array<Text<8>>& ids;
    const Array<int>& members;  // (NSRC, groups)
    const Array<double>* population;  // urban areas only
    const Array<bool>* background;    // source groups only
};

// The member lists of one family, the line count running on across its
// groups.
void member_lists(State& s, const ListFamily& f)
{
    // WORKID is scratch space shared through State and overwritten for each group. It must hold
    // NUMSRC + 1 names, since BACKGROUND can follow a group of all sources.
    Array<Text<12>>& names = s.src.WORKID;
    int lines = 0;
    for (int g = 1; g <= f.groups; ++g) {
        int n = 0;
        for (int i = 1; i <= s.src.NUMSRC; ++i) {
            if (f.members(i, g) == 1) names(++n) = s.src.SRCID(i);
        }
        // Counts as one more name, so a group of eight sources with background runs to a second
        // line.
        if (f.background && (*f.background)(g)) names(++n) = "BACKGROUND";
        // With n = 17 this gives 16 / 8 + 1 = 3 lines. With n = 0 the division truncates to zero
        // and gives one line, so an empty group still shows its id.
        const int nlines = (n - 1) / NAMES_PER_LINE + 1;
        for (int k = 1; k <= nlines; ++k) {
            page_entry(s, lines, LIST_LINES_PER_PAGE, f.title);
            std::vector<Value> items;
            if (k == 1) {
                items.emplace_back(f.ids(g).view());
                if (f.population) items.emplace_back((*f.population)(g));
            }
            const int last = std::min(NAMES_PER_LINE * k, n);
            for (int j = NAMES_PER_LINE * (k - 1) + 1; j <= last; ++j) items.emplace_back(names(j).view());
            report_items(s, k == 1 ? f.first_line : MORE_NAMES, items);
        }
    }
}

void no2_ratios(State& s)
{
    const int n = s.src.NUMSRC;
    // Needed because the row formula below gives 1, not 0, for n = 0.
    if (n <= 0) return;
    const int rows = (n - 1) / RATIOS_PER_ROW + 1;
    int printed = 0;
    for (int r = 1; r <= rows; ++r) {
        page_entry(s, printed, RATIO_ROWS_PER_PAGE, RATIO_TITLE);
        std::vector<Value> items;
        // Ten sources make three rows; the third starts at 9 and stops at 10, and the row format
        // ends when its items do.
        const int last = std::min(RATIOS_PER_ROW * r, n);
        for (int i = RATIOS_PER_ROW * (r - 1) + 1; i <= last; ++i) {
            items.emplace_back(s.src.SRCID(i).view());
            items.emplace_back(s.opt.ANO2_RATIO(i));
        }
        report_items(s, RATIO_ROW, items);
    }
}

// The first count values of column i of a (categories, sources) array.
std::vector<Value> categories(const Array<double>& a, int i, int count)
{
    // count must not exceed the first dimension of the array; the rest of the column is left out.
    const auto c = a.column(i);
    return std::vector<Value>(c.begin(), c.begin() + count);
}

void deposition_data(State& s)
{
    const Deposition& d = s.dep;
    // LDGAS asks for the gas data only while LUSERVD is off; LWGAS does so by itself.
    const bool gases = d.LWGAS || (d.LDGAS && !d.LUSERVD);
    int printed = 0;
    for (int i = 1; i <= s.src.NUMSRC; ++i) {
        const int ncat = d.INPD(i);
        // Past this test a source has particle categories or gases is true, so the last branch
        // below is reached only when gas data are wanted. Skipping before page_entry keeps the
        // source out of the three a page.
        if (ncat <= 0 && !gases) continue;
        page_entry(s, printed, DEPOSITION_SOURCES_PER_PAGE, DEPOSITION_TITLE);
        s.io.put(s.fil.IOUNIT, DEPOSITION_SOURCE, {s.src.SRCID(i).view(), s.src.SRCTYP(i).view()});
        if (ncat > 0) {
            if (d.L_METHOD2(i)) {
                // FINEMASS is a single value for the source; it is repeated for each category so
                // that the list matches the diameters and densities below.
                report_items(s, FINE_MASS, std::vector<Value>(static_cast<std::size_t>(ncat), d.FINEMASS(i)));
            } else {
                report_items(s, MASS_FRACTION, categories(d.APHI, i, ncat));
            }
            report_items(s, DIAMETER, categories(d.APDIAM, i, ncat));
            report_items(s, DENSITY, categories(d.APDENS, i, ncat));
        } else {
            s.io.put(s.fil.IOUNIT, DIFF_AIR, {d.PDIFF(i)});
            s.io.put(s.fil.IOUNIT, DIFF_WATER, {d.PDIFFW(i)});
            s.io.put(s.fil.IOUNIT, LEAF_RESIST, {d.RCLI(i)});
            s.io.put(s.fil.IOUNIT, HENRY_COEFF, {d.HENRY(i)});
        }
    }
}

void building_dimensions(State& s)
{
    const Sources& c = s.src;
    int printed = 0;
    for (int i = 1; i <= c.NUMSRC; ++i) {
        // Also guards the column calls below, as it returns false when there are no sectors or no
        // height array.
        if (!has_building(s, i)) continue;
        page_entry(s, printed, BUILDING_SOURCES_PER_PAGE, BUILDING_TITLE);
        std::vector<Value> items{c.SRCID(i).view()};
        const auto bh = c.ADSBH.column(i), bw = c.ADSBW.column(i), bl = c.ADSBL.column(i);
        const auto xa = c.ADSXADJ.column(i), ya = c.ADSYADJ.column(i);
        for (std::size_t k = 0; k < bh.size(); ++k) {
            // Sectors are numbered from 1. The sign of the height is dropped for printing, as
            // has_building accepts negative heights as well.
            items.insert(items.end(), {static_cast<int>(k + 1), std::fabs(bh[k]), bw[k], bl[k], xa[k], ya[k]});
        }
        report_items(s, BUILDING_SOURCE, items);
    }
}

}  // namespace

// The order of the calls is the order of the pages. The deposition and building pages are called
// without a condition, since they skip sources one by one and print nothing when none qualifies.
void group_pages(State& s)
{
    const Groups& g = s.grp;
    // PSDCREDIT drops the ordinary source-group lists; the OLM, PSD and urban lists depend on
    // their counts alone.
    if (!s.opt.PSDCREDIT) {
        member_lists(s, {GROUP_TITLE, GROUP_LINE, g.NUMGRP, g.GRPID, g.IGROUP, nullptr, &g.GRP_BACK});
    }
    if (g.NUMOLM > 0) member_lists(s, {OLM_TITLE, GROUP_LINE, g.NUMOLM, g.OLMID, g.IGRP_OLM, nullptr, nullptr});
    if (g.NUMPSD > 0) member_lists(s, {PSD_TITLE, GROUP_LINE, g.NUMPSD, g.PSDID, g.IGRP_PSD, nullptr, nullptr});
    const Urban& u = s.urb;
    if (u.NUMURB > 0) member_lists(s, {URBAN_TITLE, URBAN_LINE, u.NUMURB, u.URBID, u.IURBGRP, &u.URBPOP, nullptr});
    if (s.opt.OLM || s.opt.PVMRM) no2_ratios(s);
    deposition_data(s);
    building_dimensions(s);
}

}  // namespace plumex
