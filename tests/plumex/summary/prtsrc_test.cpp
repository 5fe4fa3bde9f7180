// The source pages of the input summary: the parameter tables by source
// type, the buoyant lines, the group and urban lists, the NO2 ratios, the
// particle and gas data, the building dimensions and the emission-factor
// pages. A sized state fed with the runstream, a few values set where
// setup would need files; then the pages written and read back.
#include <algorithm>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "common/text.hpp"
#include "plumex/summary/pages.hpp"

namespace {

using plumex_test::StateTest;
using V = std::vector<std::string>;

// Callers pass an unsigned count. left() computes it as n minus the text length, so its text must
// not be longer than n: the difference would wrap to a huge number and the string constructor
// would throw.
std::string sp(std::size_t n) { return std::string(n, ' '); }
// text blank-padded to n columns.
std::string left(const std::string& text, std::size_t n) { return text + sp(n - text.size()); }

// The unit is repeated n times, so the default " -" gives 2n columns that begin with a blank and
// end in a dash; rule(65) is 130 columns wide. A unit of "- " ends in a blank instead, which is
// why its callers cut the last column or append a dash.
std::string rule(int n, const std::string& unit = " -")
{
    std::string r;
    for (int i = 0; i < n; ++i) r += unit;
    return r;
}

// The pages of a report, each without its page header (the form-feed line
// and the three after it), trailing blanks trimmed.
std::vector<V> pages(const V& lines)
{
    std::vector<V> out;
    // Counts the lines still to drop. It is set to 4 on a form feed and that same line is the
    // first to use it up, so the form-feed line and exactly three more are lost.
    int skip = 0;
    for (const std::string& l : lines) {
        if (!l.empty() && l[0] == '\f') {
            out.emplace_back();
            skip = 4;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        // Lines ahead of the first form feed belong to no page and are dropped by the emptiness
        // test. Trimming here means that expected lines must be written without trailing blanks,
        // and that a blank line compares equal to "".
        if (!out.empty()) out.back().emplace_back(common::trimr(l));
    }
    return out;
}

bool has(const V& page, const std::string& line)
{
    return std::find(page.begin(), page.end(), line) != page.end();
}

// Where block starts in page as consecutive lines, or -1.
long find_block(const V& page, const V& block)
{
    // The block must match whole lines, one after the other. An empty block would match at once
    // and give 0, so callers need a block that has lines.
    const auto it = std::search(page.begin(), page.end(), block.begin(), block.end());
    return it == page.end() ? -1 : it - page.begin();
}

// The title line of each page (its first line that is not blank).
V titles(const std::vector<V>& ps)
{
    V out;
    for (const V& p : ps) {
        // A test for empty() is enough to find blank lines because pages() has already trimmed
        // them. Only the first title line is taken, so a page with a two-line title is known by
        // its first. A page with nothing but blanks yields "", which still keeps one entry per
        // page.
        const auto it = std::find_if(p.begin(), p.end(), [](const std::string& l) { return !l.empty(); });
        out.push_back(it == p.end() ? "" : std::string(common::triml(*it)));
    }
    return out;
}

// These titles carry no leading blanks, since titles() strips the centring. Tests that check the
// full line put the indent back with sp().
const std::string POINT_TITLE = "*** POINT SOURCE DATA ***";
const std::string VOLUME_TITLE = "*** VOLUME SOURCE DATA ***";
const std::string AREA_TITLE = "*** AREA SOURCE DATA ***";
const std::string BUOYLINE_TITLE = "*** BUOYANT LINE SOURCE DATA ***";
const std::string GROUP_TITLE = "*** SOURCE IDs DEFINING SOURCE GROUPS ***";
const std::string URBAN_TITLE = "*** SOURCE IDs DEFINED AS URBAN SOURCES ***";

// Each test builds its runstream through source_pages(), which returns the report already cut into
// pages. A test that runs more than once calls fresh() before each further run, so that the next
// runstream is fed to a new start.
class SourcePagesTest : public StateTest {
protected:
    // Sizes and feeds a runstream of the CO options co and the SO records
    // so; then set() changes what it needs and the source pages are written.
    template <class F>
    std::vector<V> source_pages(const V& so, const V& co, F set)
    {
        // The fixed CO records come first, then the caller's options, then FINISHED, so co must
        // hold neither STARTING nor FINISHED. The same holds for so in its own block.
        V lines = {"CO STARTING", "CO TITLEONE Source pages", "CO AVERTIME 1", "CO POLLUTID OTHER",
                   "CO RUNORNOT NOT"};
        lines.insert(lines.end(), co.begin(), co.end());
        lines.insert(lines.end(), {"CO FINISHED", "SO STARTING"});
        lines.insert(lines.end(), so.begin(), so.end());
        lines.push_back("SO FINISHED");
        // The feed has to come before set(): the arrays must be sized before they are indexed, and
        // a value placed by set() must not be overwritten by a record. prtsrc() then sees the
        // changed state.
        size_and_feed(lines);
        set(*s);
        plumex::prtsrc(*s);
        return pages(report());
    }
    // Only this overload has a default for co. The one with the callable needs all three
    // arguments, so a call with one or two always lands here and runs with a callable that changes
    // nothing.
    std::vector<V> source_pages(const V& so, const V& co = {"CO MODELOPT CONC FLAT"})
    {
        return source_pages(so, co, [](plumex::State&) {});
    }
};

// n sources idN of type type, each with the SRCPARAM values params.
V sources(const std::string& id, int n, const std::string& type, const std::string& params)
{
    // Two records per source, LOCATION ahead of the SRCPARAM that refers to it. All sources sit at
    // the origin with elevation 0, and ids count from 1, so in a runstream that starts with this
    // list source number i is also index i in the state arrays.
    V out;
    for (int i = 1; i <= n; ++i) {
        out.push_back("SO LOCATION " + id + std::to_string(i) + " " + type + " 0 0 0");
        out.push_back("SO SRCPARAM " + id + std::to_string(i) + " " + params);
    }
    return out;
}

// A volume source stands between the point types in the runstream. It must go to its own page and
// leave no gap in the point table, whose rows stay in the order STK1, CAP1, HOR1.
TEST_F(SourcePagesTest, PointTableTakesTheThreeStackTypesInRunstreamOrder)
{
    const auto ps = source_pages({"SO LOCATION STK1 POINT 0 0 10", "SO SRCPARAM STK1 100 50 400 20 2",
                                  "SO LOCATION V1 VOLUME 0 0 0", "SO SRCPARAM V1 1 10 2 3",
                                  "SO LOCATION CAP1 POINTCAP 10 -20 0", "SO SRCPARAM CAP1 1 10 300 5 1",
                                  "SO LOCATION HOR1 POINTHOR 0 0 0", "SO SRCPARAM HOR1 1 10 300 5 1"});
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, VOLUME_TITLE}));
    const V& p = ps[0];
    // Nine lines, blanks included, so the rows of a table start at index 9. The other table tests
    // use that number directly.
    const V title = {"", "", sp(50) + POINT_TITLE, "",
                     sp(15) + "NUMBER EMISSION RATE" + sp(20) + "BASE     STACK   STACK" + sp(4) +
                         "STACK     STACK    BLDG   URBAN  CAP/  EMIS RATE",
                     sp(3) + "SOURCE" + sp(7) + "PART.  (GRAMS/SEC)" + sp(5) + "X" + sp(8) + "Y" + sp(6) +
                         "ELEV.    HEIGHT  TEMP.   EXIT VEL. DIAMETER  EXISTS SOURCE HOR   SCALAR",
                     sp(4) + " ID         CATS.              " + sp(1) + "(METERS) (METERS) (METERS) (METERS) " +
                         "(DEG.K)  (M/SEC) " + sp(1) + "(METERS)" + sp(22) + "VARY BY",
                     rule(65), ""};
    EXPECT_EQ(find_block(p, title), 0);
    // The rows end at the CAP/HOR column because these sources have no emission factors: the last
    // column is blank and pages() trims it. The rate of 100 shows as 0.10000E+03.
    const V rows = {
        " STK1             0   0.10000E+03       0.0       0.0    10.0    50.00   400.00    20.00     2.00"
        "    NO      NO    NO",
        " CAP1             0   0.10000E+01      10.0     -20.0     0.0    10.00   300.00     5.00     1.00"
        "    NO      NO   CAP",
        " HOR1             0   0.10000E+01       0.0       0.0     0.0    10.00   300.00     5.00     1.00"
        "    NO      NO   HOR"};
    // Comparing everything after the title, and not only searching for the rows, also proves that
    // V1 or any extra line did not slip into the table.
    EXPECT_EQ(V(p.begin() + static_cast<long>(title.size()), p.end()), rows);
}

TEST_F(SourcePagesTest, FortyRowsAPageAndTheRowFields)
{
    // One source more than the 40 rows of a page, so that the 41st opens a second volume page.
    V so = sources("V", 41, "VOLUME", "1 10 2 3");
    // P1 is the last source in the runstream, index 42, yet its table is expected first: the
    // tables follow the source type, not the input order.
    so.insert(so.end(), {"SO LOCATION P1 POINT 0 0 0", "SO SRCPARAM P1 1 10 300 5 1"});
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT"}, [](plumex::State& st) {
        // With this flag the row shows METH2 where the number of particle categories would stand.
        st.dep.L_METHOD2(2) = true;
        st.src.L_FLATSRC(3) = true;
        // Three cases of the last column: source 4 is HOURLY with the sigma flag and prints
        // HRLYSIG, source 5 is HOURLY without it and prints HOURLY, and source 6 prints its
        // qualifier as it is.
        st.src.QFLAG(4) = "HOURLY";
        st.src.L_HRLYSIG(4) = true;
        st.src.QFLAG(5) = "HOURLY";
        st.src.QFLAG(6) = "MHRDOW7";
        // The same pair of settings as for volume source 4, but on the point source, where the
        // flag must not change the printed word.
        st.src.QFLAG(42) = "HOURLY";
        st.src.L_HRLYSIG(42) = true;
    });
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, VOLUME_TITLE, VOLUME_TITLE}));
    // Each volume page: its title block (9 lines), then its rows.
    ASSERT_EQ(ps[1].size(), 9u + 40u);
    // The second page repeats the nine title lines above its single row, V41.
    ASSERT_EQ(ps[2].size(), 9u + 1u);
    EXPECT_EQ(ps[2][2], sp(50) + VOLUME_TITLE);
    EXPECT_EQ(ps[1][5], sp(3) + "SOURCE" + sp(7) + "PART.  (GRAMS/SEC)" + sp(5) + "X" + sp(8) + "Y" + sp(6) +
                            "ELEV.   HEIGHT      SY       SZ     SOURCE  SCALAR VARY");
    EXPECT_EQ(ps[1][7], rule(61));
    // The row is put together from the rate with X and Y, then the elevation column, then height,
    // SY, SZ and the urban flag. Only the parts that a flag changes are written out in each check.
    const std::string numbers = "   0.10000E+01       0.0       0.0";
    const std::string plain = "    10.00     2.00     3.00     NO";
    EXPECT_EQ(ps[1][9], " V1               0" + numbers + "     0.0" + plain);
    // METH2 ends one column further right than a one-digit count does, so one leading blank of the
    // rate column is dropped to keep the later columns in place.
    EXPECT_EQ(ps[1][10], " V2            METH2" + numbers.substr(1) + "     0.0" + plain);
    EXPECT_EQ(ps[1][11], " V3               0" + numbers + "    FLAT" + plain);
    EXPECT_EQ(ps[1][12], " V4               0" + numbers + "     0.0" + plain + "    HRLYSIG");
    EXPECT_EQ(ps[1][13], " V5               0" + numbers + "     0.0" + plain + "    HOURLY");
    EXPECT_EQ(ps[1][14], " V6               0" + numbers + "     0.0" + plain + "    MHRDOW7");
    EXPECT_EQ(ps[2][9].substr(0, 4), " V41");
    // A point source shows its HOURLY qualifier whatever its hourly records.
    EXPECT_EQ(ps[0][9].substr(ps[0][9].size() - 8), "  HOURLY");
}

// The label of the rate column depends on EMISUNIT and must change in the point, area and buoyant
// line headings alike.
TEST_F(SourcePagesTest, UnitLabelInEveryTitle)
{
    const V so = {"SO LOCATION P1 POINT 0 0 0",        "SO SRCPARAM P1 1 10 300 5 1",
                  "SO LOCATION A1 AREA 0 0 0",         "SO SRCPARAM A1 0.001 5 10",
                  "SO LOCATION B1 BUOYLINE 0 0 100 0 0", "SO SRCPARAM B1 1 10",
                  "SO BLPINPUT 100 10 20 5 15 900"};
    // The three headings are kept apart because the spacing after the label differs, and because
    // the area label leaves its bracket open: the next heading line closes it with /METER**2).
    struct Case {
        V extra;
        std::string point, area, buoyline;
    };
    const std::string x = sp(5) + "X";
    // Both labels are 18 columns wide, "PART.  (GRAMS/SEC)" with two blanks and "PART. (USER
    // UNITS)" with one, so the columns to their right do not move.
    const std::vector<Case> cases = {
        {{}, "PART.  (GRAMS/SEC)" + x, "PART.  (GRAMS/SEC" + sp(2) + x, "PART.  (GRAMS/SEC)" + sp(2) + x},
        {{"SO EMISUNIT 1.0E6 GRAMS/SEC MICROGRAMS/M**3"}, "PART. (USER UNITS)" + x,
         "PART. (USER UNITS" + sp(2) + x, "PART. (USER UNITS)" + sp(2) + x},
    };
    for (const Case& c : cases) {
        fresh();
        V all = so;
        // The unit record goes in front of the sources, directly after SO STARTING. For the first
        // case there is nothing to insert.
        all.insert(all.begin(), c.extra.begin(), c.extra.end());
        const auto ps = source_pages(all);
        ASSERT_EQ(titles(ps), (V{POINT_TITLE, AREA_TITLE, BUOYLINE_TITLE})) << c.point;
        EXPECT_EQ(ps[0][5], sp(3) + "SOURCE" + sp(7) + c.point + sp(8) + "Y" + sp(6) +
                                "ELEV.    HEIGHT  TEMP.   EXIT VEL. DIAMETER  EXISTS SOURCE HOR   SCALAR");
        const std::string area = sp(3) + "SOURCE" + sp(7) + c.area, line = sp(3) + "SOURCE" + sp(7) + c.buoyline;
        // Only the start of the heading, up to the X column, is compared; the rest does not depend
        // on the unit.
        EXPECT_EQ(ps[1][5].substr(0, area.size()), area);
        EXPECT_EQ(ps[1][6].substr(0, 36), sp(4) + " ID         CATS.   /METER**2)  ");
        EXPECT_EQ(ps[2][5].substr(0, line.size()), line);
    }
}

// The three lines are mixed with a point and an open pit source. They must still share one table,
// placed after the other types, followed once by the averages from BLPINPUT.
TEST_F(SourcePagesTest, BuoyantLinesInOneTableAfterTheOthers)
{
    const V so = {"SO LOCATION BL1 BUOYLINE 0 0 100 0 12", "SO SRCPARAM BL1 2.5 4.5",
                  "SO LOCATION P1 POINT 0 0 0",           "SO SRCPARAM P1 1 10 300 5 1",
                  "SO LOCATION BL2 BUOYLINE 0 20 100 20 3", "SO SRCPARAM BL2 1 5",
                  "SO LOCATION O1 OPENPIT 0 0 0",         "SO SRCPARAM O1 1 5 100 50 1000 0",
                  "SO LOCATION BL3 BUOYLINE 0 40 100 40 3", "SO SRCPARAM BL3 1 5",
                  "SO BLPINPUT 100 10 20 5 15 900",       "SO URBANSRC BL1"};
    // The urban option gives only a population and no area id, and URBANSRC names only the source.
    // BL1 must then show YES in its urban column and an urban list must follow the tables.
    const V co = {"CO MODELOPT CONC FLAT", "CO URBANOPT 100000"};
    const std::string bl1 =
        " BL1              0   0.25000E+01       0.0       0.0     100.0       0.0    12.0     4.50       YES";
    for (bool flat : {false, true}) {
        fresh();
        // BL1 is the first source of the runstream, hence index 1. The flag replaces the elevation
        // of 12.0 with the word FLAT and must leave the rest of the row alone.
        const auto ps = source_pages(so, co, [&](plumex::State& st) { st.src.L_FLATSRC(1) = flat; });
        ASSERT_EQ(titles(ps), (V{POINT_TITLE, "*** OPENPIT SOURCE DATA ***", BUOYLINE_TITLE, URBAN_TITLE}));
        const V& p = ps[2];
        // Nine title lines, three rows, six lines of blank and heading for the averages, and one
        // line of values. The heading block thus covers indices 12 to 17 and the values stand at
        // 18.
        ASSERT_EQ(p.size(), 9u + 3u + 6u + 1u);
        std::string row = bl1;
        // The old and the new text are both eight columns wide, so the columns after the elevation
        // keep their place.
        if (flat) row.replace(row.find("    12.0"), 8, "    FLAT");
        EXPECT_EQ(p[9], row);
        EXPECT_EQ(p[10].substr(0, 4), " BL2");
        EXPECT_EQ(p[11].substr(0, 4), " BL3");
        EXPECT_EQ(p[12], "");
        EXPECT_EQ(p[13], sp(15) + "AVG BLDG   AVG BLDG   AVG BLDG   AVG LINE   AVG SEPARATION     AVG BUOYANCY");
        // The six BLPINPUT values in the order in which they were entered.
        EXPECT_EQ(p[18], sp(13) + "   100.0" + sp(3) + "    10.0" + sp(3) + "    20.0" + sp(3) + "     5.0" +
                             sp(6) + "    15.0" + sp(10) + "   900.0");
    }
}

// Without sources not even an empty table or a title may be written.
TEST_F(SourcePagesTest, NoSourcesNoPages)
{
    EXPECT_TRUE(source_pages({}).empty());
}

// ---------------------------------------------------------------- group lists

// The ids name1 .. nameN as on a list line: each from a blank, 12 columns
// and a comma.
std::string names(const std::string& id, int from, int to)
{
    // Each name takes 14 columns and the last one keeps its comma too. An id with its number must
    // fit in 12 columns, as left() requires.
    std::string out;
    for (int i = from; i <= to; ++i) {
        out += ' ';
        out += left(id + std::to_string(i), 12);
        out += ',';
    }
    return out;
}

TEST_F(SourcePagesTest, SourceGroupListsTwentyLinesAPage)
{
    V so = sources("S", 20, "POINT", "1 10 300 5 1");
    so.push_back("SO SRCGROUP ALL");
    so.push_back("SO SRCGROUP G2 S1-S8");
    for (int g = 3; g <= 16; ++g) so.push_back("SO SRCGROUP G" + std::to_string(g) + " S1");
    so.push_back("SO SRCGROUP G17 S1-S9");
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT"}, [](plumex::State& st) {
        // G2 has eight members, a full line, so the background entry is forced onto a line of its
        // own.
        st.grp.GRP_BACK(2) = true;
        // Takes S1, the only member of G16, out again. Group 16 is G16 because ALL is the first
        // group and G2 the second.
        st.grp.IGROUP(1, 16) = 0;
    });
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, GROUP_TITLE, GROUP_TITLE}));
    const V title = {"", "", sp(43) + GROUP_TITLE, "", " SRCGROUP ID" + sp(46) + "SOURCE IDs",
                     " -----------" + sp(46) + "----------", ""};
    const V& p = ps[1];
    ASSERT_EQ(find_block(p, title), 0);
    // Every list line has a blank line above it. Lines that continue a group are indented by 12
    // columns, the width of the id column, and BACKGROUND fills the same 14 columns as a name.
    EXPECT_EQ(find_block(p, {"", "  ALL     " + sp(2) + names("S", 1, 8), "", sp(12) + names("S", 9, 16), "",
                             sp(12) + names("S", 17, 20), "", "  G2      " + sp(2) + names("S", 1, 8), "",
                             sp(12) + " BACKGROUND  ,"}),
              7);
    EXPECT_TRUE(has(p, "  G15       " + names("S", 1, 1)));
    EXPECT_TRUE(has(p, "  G16"));  // a group without members: its id alone
    // Lines 1-19 before G17; its first line is the 20th, its second opens
    // the next page under the title.
    EXPECT_EQ(p.back(), "  G17       " + names("S", 1, 8));
    // The title plus 20 pairs of a blank and a list line, 47 lines in all.
    EXPECT_EQ(p.size(), title.size() + 2u * 20u);
    V next = title;
    // The continued line does not repeat the group id, so after the title the page starts with the
    // indent and S9.
    next.insert(next.end(), {"", sp(12) + names("S", 9, 9)});
    EXPECT_EQ(ps[2], next);

    // Under PSDCREDIT the source groups are not listed.
    fresh();
    const auto psd = source_pages(so, {"CO MODELOPT CONC FLAT"}, [](plumex::State& st) { st.opt.PSDCREDIT = true; });
    EXPECT_EQ(titles(psd), (V{POINT_TITLE}));
}

// The population column takes room from the names, so the first line holds seven and S8 moves to a
// second one. Unlike in the group list, that second line is not indented and has no blank line
// above it; the blank comes only before each new area.
TEST_F(SourcePagesTest, UrbanListKeepsSevenNamesOnItsFirstLine)
{
    V so = sources("S", 9, "POINT", "1 10 300 5 1");
    so.push_back("SO URBANSRC URB1 S1-S8");
    so.push_back("SO URBANSRC URB2 S9");
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT", "CO URBANOPT URB1 250000", "CO URBANOPT URB2 1000"});
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, URBAN_TITLE}));
    const V title = {"", "", sp(42) + URBAN_TITLE, "", "  URBAN ID   URBAN POP" + sp(36) + "SOURCE IDs",
                     "  --------   ---------" + sp(36) + "----------", ""};
    V want = title;
    want.insert(want.end(), {"", "  URB1    " + sp(3) + "  250000." + sp(2) + names("S", 1, 7), names("S", 8, 8), "",
                             "  URB2    " + sp(3) + "    1000." + sp(2) + names("S", 9, 9)});
    EXPECT_EQ(ps[1], want);
}

TEST_F(SourcePagesTest, OlmAndPsdGroupListsUnderTheirOwnTitles)
{
    V so = sources("S", 3, "POINT", "1 10 300 5 1");
    so.insert(so.end(), {"SO OLMGROUP OG1 S1 S2", "SO SRCGROUP ALL"});
    // The option for OLM brings two pages beyond the group list: its own groups, and after them
    // the NO2 ratios.
    const auto olm = source_pages(so, {"CO MODELOPT CONC FLAT OLM", "CO OZONEVAL 40 PPB"});
    const std::string olm_title = "*** SOURCE IDs DEFINING OLM SOURCE GROUPS ***";
    const std::string ratios = "*** IN-STACK NO2 RATIOS FOR OLM/PVMRM OPTIONS ***";
    ASSERT_EQ(titles(olm), (V{POINT_TITLE, GROUP_TITLE, olm_title, ratios}));
    // The whole page is compared. S3 is in no OLM group and so must not appear. The title has two
    // lines, of which titles() sees the first.
    EXPECT_EQ(olm[2], (V{"", "", sp(41) + olm_title, sp(41) + "***        FOR COMBINING PLUMES           ***", "",
                         " OLMGROUP ID" + sp(47) + "SOURCE IDs", " -----------" + sp(47) + "----------", "", "",
                         "  OG1     " + sp(2) + names("S", 1, 2)}));

    // Under PSDCREDIT the PSD groups, and no source groups.
    fresh();
    // One source in each of the three PSD groups, so that each list line can be told apart by its
    // member.
    V psd = sources("S", 3, "POINT", "1 10 300 5 1");
    psd.insert(psd.end(), {"SO PSDGROUP INCRCONS S1", "SO PSDGROUP RETRBASE S2", "SO PSDGROUP NONRBASE S3",
                           "SO SRCGROUP ALL"});
    const auto ps = source_pages(psd, {"CO MODELOPT CONC FLAT PVMRM PSDCREDIT", "CO OZONEVAL 40 PPB"});
    const std::string psd_title = "*** SOURCE IDs DEFINING PSD SOURCE GROUPS ***";
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, psd_title, ratios}));
    // This title starts after one blank line, where the group and OLM pages have two, and its
    // heading has no row of dashes below it.
    EXPECT_EQ(V(ps[1].begin(), ps[1].begin() + 7),
              (V{"", sp(41) + psd_title, sp(41) + "***      FOR PVMRM PSDCREDIT OPTION       ***", "",
                 " PSDGROUP ID" + sp(47) + "SOURCE IDs", "", ""}));
    EXPECT_TRUE(has(ps[1], "  RETRBASE  " + names("S", 2, 2)));
}

// ---------------------------------------------------------------- NO2 ratios, deposition, buildings

TEST_F(SourcePagesTest, No2RatiosFourToARow)
{
    V so = sources("S", 9, "POINT", "1 10 300 5 1");
    // The ratio carries the number of its source, S1 with 0.1 up to S9 with 0.9, so a pair printed
    // in the wrong place would show.
    for (int i = 1; i <= 9; ++i) so.push_back("SO NO2RATIO S" + std::to_string(i) + " 0." + std::to_string(i));
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT OLM", "CO OZONEVAL 40 PPB"});
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, "*** IN-STACK NO2 RATIOS FOR OLM/PVMRM OPTIONS ***"}));
    auto pair = [](int i) {
        const std::string d = std::to_string(i);
        return left("S" + d, 12) + "    0." + d + "00";
    };
    // Nine sources make rows of 4, 4 and 1. The heading always names four pairs, also when the
    // last row holds fewer. The ratios print with three decimals, 0.1 as 0.100.
    const V want = {"", "", sp(39) + "*** IN-STACK NO2 RATIOS FOR OLM/PVMRM OPTIONS ***", "", "",
                    " SOURCE_ID    NO2_RATIO      SOURCE_ID    NO2_RATIO      SOURCE_ID    NO2_RATIO      "
                    "SOURCE_ID    NO2_RATIO",
                    "",
                    " " + pair(1) + sp(7) + pair(2) + sp(7) + pair(3) + sp(7) + pair(4),
                    " " + pair(5) + sp(7) + pair(6) + sp(7) + pair(7) + sp(7) + pair(8),
                    " " + pair(9)};
    EXPECT_EQ(ps[1], want);
}

// The four sources cover the kinds of entry: S1 has particle categories, S2 and S4 have gas data,
// S3 has method 2 data set in the state. At three a page, S4 opens the second one.
TEST_F(SourcePagesTest, ParticleAndGasDataThreeSourcesAPage)
{
    V so = sources("S", 4, "POINT", "1 10 300 5 1");
    std::string diam = "SO PARTDIAM S1", frac = "SO MASSFRAX S1", dens = "SO PARTDENS S1";
    // Twelve categories go past the ten values that fit on a line. The mass fractions add up to 1:
    // eleven times 0.08 is 0.88, and 0.12 for the last.
    for (int k = 1; k <= 12; ++k) {
        diam += ' ';
        diam += std::to_string(k);
        frac += k <= 11 ? " 0.08" : " 0.12";
        dens += " 1.5";
    }
    so.insert(so.end(), {diam, frac, dens, "SO GASDEPOS S2 0.1 0.2 30 0.01", "SO GASDEPOS S4 1 1 1 1"});
    auto gases = [](plumex::State& st) {
        // This switch makes the gas sources part of the list; the second run below turns it off
        // and loses them.
        st.dep.LWGAS = true;
        st.dep.PDIFF(2) = 0.1;
        st.dep.PDIFFW(2) = 0.2;
        st.dep.RCLI(2) = 30;
        st.dep.HENRY(2) = 0.01;
        // S3 has a single category. Its block is headed by the fine particle mass fraction, where
        // S1 shows a list of mass fractions.
        st.dep.INPD(3) = 1;
        st.dep.L_METHOD2(3) = true;
        st.dep.FINEMASS(3) = 0.25;
        st.dep.APDIAM(1, 3) = 2.5;
        st.dep.APDENS(1, 3) = 1.25;
    };
    const auto ps = source_pages(so, {"CO MODELOPT DEPOS FLAT"}, gases);
    const std::string title = "*** SOURCE PARTICULATE/GAS DATA ***";
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, title, title}));
    const std::string ten = sp(10) + "  1.00000,   2.00000,   3.00000,   4.00000,   5.00000,   6.00000,"
                                     "   7.00000,   8.00000,   9.00000,  10.00000,";
    V want = {"", sp(48) + title, "", "", "", "", sp(8) + "*** SOURCE ID = S1          ; SOURCE TYPE = POINT    ***",
              "", sp(8) + "MASS FRACTION ="};
    // The first value has two blanks in front and the other nine have three, so the loop starts at
    // the second.
    want.push_back(sp(10) + "  0.08000," + [] { std::string r; for (int k = 2; k <= 10; ++k) r += "   0.08000,"; return r; }());
    want.insert(want.end(), {sp(10) + "  0.08000,   0.12000,", "", sp(8) + "PARTICLE DIAMETER (MICRONS) =", ten,
                             sp(10) + " 11.00000,  12.00000,"});
    EXPECT_EQ(find_block(ps[1], want), 0);
    // The blocks of S2 and S3 are only searched for, since where they start depends on the length
    // of the blocks above them.
    EXPECT_NE(find_block(ps[1], {sp(8) + "*** SOURCE ID = S2          ; SOURCE TYPE = POINT    ***", "",
                                 sp(10) + "DIFF IN AIR (M**2/SEC)     =   0.10E+00", "",
                                 sp(10) + "DIFF IN WATER (M**2/SEC)   =   0.20E+00", "",
                                 sp(10) + "LEAF LIPID RESIST (SEC/M)  =   0.30E+02", "",
                                 sp(10) + "HENRY`S LAW COEFFICIENT    =   0.10E-01"}),
              -1);
    EXPECT_NE(find_block(ps[1], {"", sp(8) + "FINE PARTICLE MASS FRACTION =", sp(10) + "  0.25000,", "",
                                 sp(8) + "PARTICLE DIAMETER (MICRONS) =", sp(10) + "  2.50000,", "",
                                 sp(8) + "PARTICLE DENSITY (G/CM**3)  =", sp(10) + "  1.25000,"}),
              -1);
    EXPECT_EQ(ps[2][6], sp(8) + "*** SOURCE ID = S4          ; SOURCE TYPE = POINT    ***");

    // Dry gas deposition with a user velocity, no wet: the gas sources are
    // not listed.
    fresh();
    // Starts from the same data as the first run, then changes only the switches, so the missing
    // gas sources can have no other cause. S1 and S3 are left and fit on one page.
    const auto dry = source_pages(so, {"CO MODELOPT DEPOS FLAT"}, [&](plumex::State& st) {
        gases(st);
        st.dep.LWGAS = false;
        st.dep.LDGAS = st.dep.LUSERVD = true;
    });
    ASSERT_EQ(titles(dry), (V{POINT_TITLE, title}));
    EXPECT_FALSE(has(dry[1], sp(8) + "*** SOURCE ID = S2          ; SOURCE TYPE = POINT    ***"));
    EXPECT_TRUE(has(dry[1], sp(8) + "*** SOURCE ID = S3          ; SOURCE TYPE = POINT    ***"));
}

// S1 to S5 have height, width and length for all 36 sectors and are listed, four on the first page
// and S5 on the second. S6 lacks the length and must be left out.
TEST_F(SourcePagesTest, BuildingDimensionsFourSourcesAPage)
{
    V so = sources("S", 6, "POINT", "1 10 300 5 1");
    for (int i = 1; i <= 5; ++i) {
        const std::string id = " S" + std::to_string(i);
        so.insert(so.end(), {"SO BUILDHGT" + id + " 36*10", "SO BUILDWID" + id + " 36*20", "SO BUILDLEN" + id + " 36*30"});
    }
    // S6 has building values, but in no sector all three.
    so.insert(so.end(), {"SO BUILDHGT S6 36*10", "SO BUILDWID S6 36*20"});
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT"}, [](plumex::State& st) {
        for (int k : {1, 2}) {
            // A negative height must print without its sign, 25.0, while the negative XADJ of -5
            // keeps it. Only sectors 1 and 2 of S1 are changed, so sector 3 still shows the values
            // from the runstream.
            st.src.ADSBH(k, 1) = -25;
            st.src.ADSBW(k, 1) = 30;
            st.src.ADSBL(k, 1) = 40;
            st.src.ADSXADJ(k, 1) = -5;
            st.src.ADSYADJ(k, 1) = 2;
        }
    });
    const std::string title = "*** DIRECTION SPECIFIC BUILDING DIMENSIONS ***";
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, title, title}));
    // Building data shown in the point table for S1-S5, not S6.
    EXPECT_EQ(ps[0][13].substr(98, 6), "   YES");
    // Rows start at index 9, so 13 is S5 and 14 is S6.
    EXPECT_EQ(ps[0][14].substr(98, 6), "   NO ");
    const std::string head = "  IFV    BH      BW      BL     XADJ    YADJ   ";
    const std::string sector3 = "    3   10.0,   20.0,   30.0,    0.0,    0.0,";
    V want = {"", sp(42) + title, "", "", " SOURCE ID: S1", std::string(common::trimr(head + head)),
              "    1   25.0,   30.0,   40.0,   -5.0,    2.0,      2   25.0,   30.0,   40.0,   -5.0,    2.0,",
              sector3 + "      4   10.0,   20.0,   30.0,    0.0,    0.0,"};
    EXPECT_EQ(find_block(ps[1], want), 0);
    // Each source: a blank line, its id, the heading, 18 lines, a blank line.
    EXPECT_EQ(ps[1].size(), 3u + 4u * 22u);
    EXPECT_EQ(ps[2][4], " SOURCE ID: S5");
    // The id is at index 4, the heading at 5 and the 18 lines at 6 to 23. With two sectors a line,
    // the last one holds 35 and 36.
    EXPECT_EQ(ps[2][23], "   35   10.0,   20.0,   30.0,    0.0,    0.0,     36   10.0,   20.0,   30.0,    0.0,    0.0,");
}

// ---------------------------------------------------------------- emission factors

TEST_F(SourcePagesTest, SharedFactorPagesCountTheirOwnSources)
{
    // S1 to S10 get factors of four kinds and S11 is only marked HOURLY, for which no factor page
    // may appear.
    V so = sources("S", 11, "POINT", "1 10 300 5 1");
    so.push_back("SO EMISFACT S1 SEASHR 96*1");
    // Seven seasonal sources at six a page. S1 with its SEASHR factors must not be counted among
    // them, or the break would come one source too early and S7 would open the second page.
    for (int i = 2; i <= 8; ++i) so.push_back("SO EMISFACT S" + std::to_string(i) + " SEASON 1 2 3 4");
    so.insert(so.end(), {"SO EMISFACT S9 MONTH 12*0.5", "SO EMISFACT S10 WSPEED 1 2 3 4 5 6"});
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT"}, [](plumex::State& st) { st.src.QFLAG(11) = "HOURLY"; });
    const std::string season = "* SOURCE EMISSION RATE SCALARS WHICH VARY SEASONALLY *";
    const std::string month = "* SOURCE EMISSION RATE SCALARS WHICH VARY MONTHLY *";
    const std::string wspeed = "* SOURCE EMISSION RATE SCALARS WHICH VARY WITH WIND SPEED *";
    const std::string seashr = "* SOURCE EMISSION RATE SCALARS WHICH VARY SEASONALLY AND DIURNALLY (SEASHR) *";
    // The pages follow the kind of factor and not the runstream: SEASHR, entered first, comes
    // last.
    ASSERT_EQ(titles(ps), (V{POINT_TITLE, season, season, month, wspeed, seashr}));
    const V heading = {"", sp(39) + season, "", sp(40) + "WINTER" + sp(9) + "SPRING" + sp(9) + "SUMMER" + sp(9) +
                                                " FALL", sp(20) + rule(40, "- ").substr(0, 79), ""};
    const V s2 = {"", sp(10) + " SOURCE ID = S2           ;  SOURCE TYPE = POINT    :",
                  sp(38) + ".10000E+01     .20000E+01     .30000E+01     .40000E+01"};
    EXPECT_EQ(find_block(ps[1], heading), 0);
    EXPECT_EQ(find_block(ps[1], s2), 6);
    // Each source takes three lines: a blank, its id and its factors. Six of them follow the six
    // heading lines.
    EXPECT_EQ(ps[1].size(), heading.size() + 6u * 3u);
    EXPECT_EQ(find_block(ps[2], heading), 0);
    EXPECT_EQ(ps[2][7], sp(10) + " SOURCE ID = S8           ;  SOURCE TYPE = POINT    :");
    EXPECT_EQ(ps[3][8], " SOURCE ID = S9           ; SOURCE TYPE = POINT    :");
    EXPECT_EQ(ps[3][9], sp(5) + "0.500E+00 0.500E+00 0.500E+00 0.500E+00 0.500E+00 0.500E+00 0.500E+00"
                                " 0.500E+00 0.500E+00 0.500E+00 0.500E+00 0.500E+00");
    // The wind-speed source repeats the category heading under its line.
    EXPECT_EQ(V(ps[4].begin() + 5, ps[4].end()),
              (V{"", " SOURCE ID = S10          ; SOURCE TYPE = POINT    :", "",
                 sp(26) + "   WIND SPEED   WIND SPEED   WIND SPEED   WIND SPEED   WIND SPEED   WIND SPEED",
                 sp(26) + "   CATEGORY 1   CATEGORY 2   CATEGORY 3   CATEGORY 4   CATEGORY 5   CATEGORY 6",
                 sp(26) + "  0.10000E+01  0.20000E+01  0.30000E+01  0.40000E+01  0.50000E+01  0.60000E+01"}));
    // Season by hour: the column heading, the source line, four blocks.
    const V& p = ps[5];
    EXPECT_EQ(p[3], sp(5) + "HOUR    SCALAR      HOUR    SCALAR      HOUR    SCALAR      HOUR    SCALAR"
                            "      HOUR    SCALAR      HOUR    SCALAR");
    EXPECT_EQ(p[6], "");
    EXPECT_EQ(p[7], " SOURCE ID = S1           ; SOURCE TYPE = POINT    :");
    EXPECT_EQ(p[8], sp(59) + "SEASON = WINTER");
    std::string first;
    // Builds the row for hours 1 to 6. The first cell has one more leading blank than the others.
    for (int h = 1; h <= 6; ++h) first += sp(h == 1 ? 7 : 6) + std::to_string(h) + sp(3) + ".10000E+01";
    EXPECT_EQ(p[9], first);
    // The 24 hours of a season take four lines of six, so the fourth line, at index 12, starts
    // with hour 19.
    EXPECT_EQ(p[12].substr(0, 8), sp(5) + " 19");
    EXPECT_EQ(p[13], "");
    EXPECT_EQ(p[14], sp(59) + "SEASON = SPRING");
    EXPECT_EQ(p[26], sp(59) + "SEASON =  FALL");
    // Eight lines up to and including the source line, then four seasons of six lines each: a
    // label, four lines of hours and a blank. The labels therefore stand at 8, 14, 20 and 26.
    EXPECT_EQ(p.size(), 8u + 4u * 6u);
}

TEST_F(SourcePagesTest, WeekFactorPageBlocksInTheirOrder)
{
    V so = sources("S", 2, "POINT", "1 10 300 5 1");
    // The counts are full sets: 12 months by 24 hours by 7 days is 2016, and 4 seasons by 24 hours
    // by 3 day types is 288.
    so.insert(so.end(), {"SO EMISFACT S1 MHRDOW7 2016*1", "SO EMISFACT S2 SHRDOW 288*1"});
    const auto ps = source_pages(so, {"CO MODELOPT CONC FLAT"}, [](plumex::State& st) {
        // Each factor is set to its own index, so a printed value tells which element of the array
        // was used. This is what checks the order of the blocks.
        for (int k = 1; k <= 2016; ++k) st.src.QFACT(k, 1) = k;
        for (int k = 1; k <= 288; ++k) st.src.QFACT(k, 2) = k;
    });
    ASSERT_EQ(ps.size(), 3u);
    // The SHRDOW page of S2 comes before the MHRDOW7 page of S1, although S1 is the first source.
    const V& p = ps[2];
    EXPECT_EQ(p[1], sp(18) + "* SOURCE EMISSION RATE SCALARS WHICH VARY MONTHLY, DIURNALLY AND BY DAY OF WEEK (MHRDOW7) *");
    EXPECT_EQ(p[3], " SOURCE ID = S1           ; SOURCE TYPE = POINT    :");
    EXPECT_EQ(p[4], "  HOUR   SCALAR   HOUR   SCALAR   HOUR   SCALAR   HOUR   SCALAR   HOUR   SCALAR"
                    "   HOUR   SCALAR   HOUR   SCALAR   HOUR   SCALAR");
    EXPECT_EQ(p[5], " " + rule(64, "- ") + "-");
    // 84 blocks of a label and three lines, Monday January first.
    ASSERT_EQ(p.size(), 6u + 84u * 4u);
    EXPECT_EQ(p[6], sp(46) + "MONTH = JANUARY  ;  DAY OF WEEK = MONDAY");
    EXPECT_EQ(p[7], "    1  .1000E+01    2  .2000E+01    3  .3000E+01    4  .4000E+01    5  .5000E+01"
                    "    6  .6000E+01    7  .7000E+01    8  .8000E+01");
    EXPECT_EQ(p[9].substr(0, 16), "   17  .1700E+02");
    EXPECT_EQ(p[10], sp(46) + "MONTH = FEBRUARY ;  DAY OF WEEK = MONDAY");
    EXPECT_EQ(p[11].substr(0, 16), "    1  .2500E+02");
    // The hour runs fastest, then the month, then the day. Block 24, counted from 0, is the first
    // of the third day, and its first factor is 24 * 24 + 1 = 577.
    EXPECT_EQ(p[6 + 24 * 4], sp(46) + "MONTH = JANUARY  ;  DAY OF WEEK = WEDNESDY");
    EXPECT_EQ(p[7 + 24 * 4].substr(0, 16), "    1  .5770E+03");
    EXPECT_EQ(p[6 + 83 * 4], sp(46) + "MONTH = DECEMBER ;  DAY OF WEEK = SUNDAY");
    // Season, then day type: weekday winter ... Sunday fall.
    const V& q = ps[1];
    // Twelve blocks, four seasons for each of three day types, again of a label and three lines of
    // eight hours.
    ASSERT_EQ(q.size(), 6u + 12u * 4u);
    EXPECT_EQ(q[6], sp(46) + "SEASON = WINTER;  DAY OF WEEK = WEEKDAY");
    EXPECT_EQ(q[10], sp(46) + "SEASON = SPRING;  DAY OF WEEK = WEEKDAY");
    EXPECT_EQ(q[22], sp(46) + "SEASON = WINTER;  DAY OF WEEK = SATURDAY");
    // Saturday starts after the four weekday blocks, so its first factor is 4 * 24 + 1 = 97.
    EXPECT_EQ(q[23].substr(0, 16), "    1  .9700E+02");
    EXPECT_EQ(q[6 + 11 * 4], sp(46) + "SEASON =  FALL ;  DAY OF WEEK = SUNDAY");
    // The last value of the last block must be factor 288, which shows that the whole array was
    // written.
    EXPECT_EQ(q[9 + 11 * 4].substr(q[9 + 11 * 4].size() - 9), ".2880E+03");
}

}  // namespace
