// The receptor tables of a high-value rank: the page layout of networks and
// discrete receptors, the order of the pages and rows, the cells.
#include <string>
#include <vector>

#include "plumex/output/reports.hpp"
#include "tables_fixture.hpp"

namespace {

using plumex_test::blanks;
using plumex_test::disccart_records;
using plumex_test::f;
using plumex_test::gridcart_records;
using plumex_test::halves;
using plumex_test::network_pages;
using plumex_test::NetworkPage;
using plumex_test::points;
using plumex_test::rule;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// A cell of the network rows: F13.5, the flag, the date in parentheses.
std::string cell(double v, const std::string& flag, const std::string& date)
{
    // 13 + 1 + 10 = 24 columns. The column headings keep to the same step, with 13 columns for the
    // coordinate and 11 blanks between.
    return f(13, 5, v) + flag + "(" + date + ")";
}

// The id fills eight columns, so G1 is followed by six blanks and the one before the asterisks.
// Grid and discrete pages share this title.
const std::string TITLE_G1 = blanks(30) +
                             "*** THE   1ST HIGHEST  1-HR AVERAGE CONCENTRATION   VALUES FOR SOURCE "
                             "GROUP:  G1       ***";
// Each source id fills twelve columns and is followed by a comma and a blank, the last one too.
const std::string SOURCES_S1 = blanks(34) + "INCLUDING SOURCE(S):     S1          , ";
const std::string UNITS = blanks(40) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **";

// Holds the setup shared by the sprtht tests. grid prepares a complete Cartesian network, whereas
// discrete only starts the run, so its tests must add their receptors and then call results(1)
// before they fill values with high or call print.
class SprthtTest : public TablesTest {
protected:
    void grid(int nx, int ny)
    {
        TableRun run;
        run.receptors = gridcart_records("NET1", nx, ny);
        run.ou = "OU RECTABLE 1 FIRST\n";
        start(run);
        // Coordinates are fixed by the counts: x starts at -100 in steps of 50, y at 10 in steps
        // of 20.
        gridcart("NET1", points(nx, -100.0, 50.0), points(ny, 10.0, 20.0));
        results(1);
    }
    // Rank 1 of receptor irec (group 1, period 1, type 1).
    void high(int irec, double v, const std::string& flag, int date)
    {
        // Value, flag and date are separate arrays; where a test sets only some of them, the cell
        // shows a blank flag or the date 00000000.
        s->res.HIVALU(irec, 1, 1, 1, 1) = v;
        s->res.HCLMSG(irec, 1, 1, 1, 1) = flag;
        s->res.NHIDAT(irec, 1, 1, 1, 1) = date;
    }
    // The tables of rank 1 of period 1, output type 1.
    void print()
    {
        // sprtht takes the output type from the state and not as an argument, so it has to be set
        // before the call.
        s->opt.ITYP = 1;
        plumex::sprtht(*s, 1, 1);
    }
    // n discrete receptors sized, the receptors themselves left to the test.
    void discrete(int n, int sources = 1)
    {
        TableRun run;
        run.sources = sources;
        run.receptors = disccart_records(n);
        run.ou = "OU RECTABLE 1 FIRST\n";
        start(run);
    }
};

TEST_F(SprthtTest, NetworkPageLayout)
{
    // Receptors are numbered along x first: number 5 is (3 - 1) x 2 + 1, and number 2 is x point 2
    // of y point 1.
    grid(2, 3);
    // Receptor 5 is x point 1 of y point 3 (y = 50), the first printed row.
    high(5, 12.5, "c", 21030224);
    // No flag is set here, so the cell must print a blank between the value and the date.
    s->res.HIVALU(2, 1, 1, 1, 1) = 1234.56789;
    s->res.NHIDAT(2, 1, 1, 1, 1) = 21010101;
    print();

    const auto pages = this->pages();
    ASSERT_EQ(pages.size(), 1u);
    const std::string empty = cell(0.0, " ", "00000000");
    // The rows run from y = 50 down to 10, the reverse of the storage order, so receptor 5 is in
    // the first row and receptor 2 in the last.
    const V want{
        "",
        TITLE_G1,
        SOURCES_S1,
        "",
        blanks(35) + "*** NETWORK ID: NET1     ;  NETWORK TYPE: GRIDCART ***",
        "",
        UNITS,
        "",
        "  Y-COORD  |" + blanks(50) + "X-COORD (METERS)",
        "  (METERS) |   " + f(13, 2, -100.0) + blanks(11) + f(13, 2, -50.0),
        rule(),
        "",
        "      50.0 |     12.50000c(21030224)" + empty,
        "      30.0 |" + empty + empty,
        "      10.0 |" + empty + cell(1234.56789, " ", "21010101"),
    };
    EXPECT_EQ(pages[0], want);
}

TEST_F(SprthtTest, GridPagesRunAcrossBlocksOfFiveColumnsThenDownFortyRows)
{
    // Seven columns split into 5 + 2 and 41 rows into 40 + 1, which makes four pages. The highest
    // y is 10 + 40 x 20 = 810.
    grid(7, 41);  // x from -100 by 50, y from 10 by 20
    print();
    const auto x = [](std::initializer_list<double> v) {
        std::string line = "  (METERS) |   ";
        bool first = true;
        for (double d : v) {
            line += (first ? "" : blanks(11)) + f(13, 2, d);
            first = false;
        }
        return line;
    };
    const std::string cols1 = x({-100, -50, 0, 50, 100}), cols2 = x({150, 200});
    // Each entry gives the column heading, the first and last row label and the number of rows.
    // The first block is finished, down to y = 10, before columns 150 and 200 begin.
    const std::vector<NetworkPage> want{
        {cols1, "     810.0 |", "      30.0 |", 40},
        {cols1, "      10.0 |", "      10.0 |", 1},
        {cols2, "     810.0 |", "      30.0 |", 40},
        {cols2, "      10.0 |", "      10.0 |", 1},
    };
    EXPECT_EQ(network_pages(pages()), want);
}

TEST_F(SprthtTest, ExactPageFitsOnePage)
{
    // Both limits are met exactly, five columns and forty rows, and must not open a further, empty
    // page.
    grid(5, 40);
    print();
    EXPECT_EQ(pages().size(), 1u);
}

TEST_F(SprthtTest, PolarGridRowsFollowTheDirections)
{
    TableRun run;
    // The record describes a 2 by 3 network; gridpolr then stores it as polar, with two rings and
    // three directions, and the page names it GRIDPOLR.
    run.receptors = gridcart_records("POL", 2, 3);
    run.ou = "OU RECTABLE 1 FIRST\n";
    start(run);
    gridpolr("POL", {100.0, 500.0}, {90.0, 180.0, 270.0});
    results(1);
    s->res.HIVALU(2, 1, 1, 1, 1) = 2.0;  // direction 90, ring 500
    s->res.HIVALU(5, 1, 1, 1, 1) = 5.0;  // direction 270, ring 100
    print();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const std::string empty = cell(0.0, " ", "00000000");
    // Leaves out the first four lines, which hold the title and the sources and do not depend on
    // the network type.
    const V tail(p[0].begin() + 4, p[0].end());
    // Directions print in rising order from the top, unlike the y rows of a Cartesian grid. The
    // ring varies fastest in the numbering, so receptor 5 is ring 1 of direction 3.
    EXPECT_EQ(tail, (V{blanks(35) + "*** NETWORK ID: POL      ;  NETWORK TYPE: GRIDPOLR ***",
                       "",
                       UNITS,
                       "",
                       " DIRECTION |" + blanks(50) + "DISTANCE (METERS)",
                       " (DEGREES) |   " + f(13, 2, 100.0) + blanks(11) + f(13, 2, 500.0),
                       rule(),
                       "",
                       "      90.0 |" + empty + cell(2.0, " ", "00000000"),
                       "     180.0 |" + empty + empty,
                       "     270.0 |" + cell(5.0, " ", "00000000") + empty}));
}

// A discrete Cartesian entry, as the line buffer holds it in its half.
std::string dc_entry(double x, double y, double v, const std::string& flag, const std::string& date)
{
    // An entry is 57 columns wide and so fits into its half of 65.
    return blanks(6) + f(11, 2, x) + "  " + f(11, 2, y) + "  " + f(13, 5, v) + flag + " (" + date + ")";
}

TEST_F(SprthtTest, DiscreteCartesianTwoToALineEightyToAPage)
{
    // EVALCART receptors carry type DC and print without any DISCCART
    // record.
    for (const int slot : {3, 7}) {
        TearDown();
        SetUp();
        discrete(82);
        for (int i = 1; i <= 82; ++i) disccart(10.0 * i, -5.0 * i);
        // All the slots are cleared and one is set, so each pass shows that this slot alone is
        // enough to get the table printed.
        s->kw.IRSTAT = {};
        s->kw.IRSTAT[static_cast<std::size_t>(slot)] = 1;
        results(1);
        // Receptor 81 is the first beyond a full page of 80, so its value must open the second
        // page.
        high(81, 3.25, "m", 90123124);
        print();

        const auto p = pages();
        ASSERT_EQ(p.size(), 2u) << slot;
        const std::string head = blanks(6) + "X-COORD (M)  Y-COORD (M)        CONC" + blanks(5) + "(YYMMDDHH)" +
                                 blanks(14) + "X-COORD (M)  Y-COORD (M)        CONC" + blanks(5) + "(YYMMDDHH)";
        const V top{"", TITLE_G1, SOURCES_S1, "", blanks(45) + "*** DISCRETE CARTESIAN RECEPTOR POINTS ***",
                    "", UNITS, "", head, rule()};
        for (const V& page : p) EXPECT_EQ(V(page.begin(), page.begin() + 10), top);
        // Ten heading lines and forty lines of two receptors.
        ASSERT_EQ(p[0].size(), 50u);
        EXPECT_EQ(p[0][10], halves(dc_entry(10, -5, 0, " ", "00000000"), 65,
                                   dc_entry(20, -10, 0, " ", "00000000"), 65));
        // The last line of the full page holds receptors 79 and 80: 10 x 79 = 790 and -5 x 79 =
        // -395.
        EXPECT_EQ(p[0][49], halves(dc_entry(790, -395, 0, " ", "00000000"), 65,
                                   dc_entry(800, -400, 0, " ", "00000000"), 65));
        // The ten heading lines are repeated, and the one line left holds receptors 81 and 82.
        ASSERT_EQ(p[1].size(), 11u);
        EXPECT_EQ(p[1][10], halves(dc_entry(810, -405, 3.25, "m", "90123124"), 65,
                                   dc_entry(820, -410, 0, " ", "00000000"), 65));
    }
}

TEST_F(SprthtTest, OddCountEndsWithTheLeftHalfAlone)
{
    discrete(3);
    for (int i = 1; i <= 3; ++i) disccart(i, i);
    results(1);
    print();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].size(), 12u);
    // The right half has width 0, so the line stops after the left half and is not filled up with
    // an empty entry.
    EXPECT_EQ(p[0][11], halves(dc_entry(3, 3, 0, " ", "00000000"), 65, "", 0));
}

TEST_F(SprthtTest, DiscretePolarByOriginDistanceAndDirection)
{
    discrete(4, 2);
    // The origin of S2 is moved away from that of S1, so distance and direction can only come out
    // right if each receptor is measured from its own source.
    s->src.AXS(2) = 1000.0;
    s->src.AYS(2) = 2000.0;
    discpolr(2, 1100.0, 2000.0);  // east of S2
    discpolr(2, 1000.0, 1900.0);  // south
    discpolr(2, 900.0, 2000.0);   // west
    // Due north must print as 360 degrees, not as 0.
    discpolr(1, 0.0, 250.0);      // north of S1
    results(1);
    // The date is printed as the eight digits stored; it need not be a real date.
    high(4, 7.5, "b", 12345678);
    print();

    const auto entry = [](const std::string& id, double dist, double dir, double v, const std::string& flag,
                          const std::string& date) {
        return " " + id + blanks(12 - static_cast<int>(id.size())) + ": " + f(11, 2, dist) + " " + f(10, 2, dir) +
               " " + f(13, 5, v) + flag + " (" + date + ")";
    };
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const std::string group = blanks(30) +
                              "*** THE   1ST HIGHEST  1-HR AVERAGE CONCENTRATION   VALUES FOR SOURCE "
                              "GROUP:  G1       ***";
    const std::string words = "SRCID        DIST (M)  DIR (DEG)       CONC" + blanks(5) + "(YYMMDDHH)";
    // The entries follow the receptor order, not the source order: three of S2 come first, then
    // the one of S1. The heading is one line longer than the Cartesian one because ORIGIN has a
    // line of its own.
    EXPECT_EQ(p[0], (V{"", group,
                       blanks(34) + "INCLUDING SOURCE(S):     S1          , S2          , ", "",
                       blanks(47) + "*** DISCRETE POLAR RECEPTOR POINTS ***", "", UNITS, "",
                       blanks(4) + "ORIGIN" + blanks(60) + "ORIGIN",
                       blanks(5) + words + blanks(8) + words, rule(65),
                       halves(entry("S2", 100, 90, 0, " ", "00000000"), 66,
                              entry("S2", 100, 180, 0, " ", "00000000"), 66),
                       halves(entry("S2", 100, 270, 0, " ", "00000000"), 66,
                              entry("S1", 250, 360, 7.5, "b", "12345678"), 66)}));
}

TEST_F(SprthtTest, SourceListsInTitles)
{
    struct Case {
        int sources;
        bool background, psdcredit;
        V lines;  // the title lines after the group line
    };
    // Builds the ids from S<from> to S<to>, each in a field of 12 columns plus a comma and a
    // blank.
    const auto ids = [](int from, int to) {
        std::string t;
        for (int i = from; i <= to; ++i) {
            const std::string id = std::string("S").append(std::to_string(i));
            t += id + blanks(12 - static_cast<int>(id.size())) + ", ";
        }
        return t;
    };
    const std::string lead = blanks(34) + "INCLUDING SOURCE(S):     ";
    const std::string more = blanks(17);
    // As wide as one id with its comma, 14 columns, so it takes exactly one place in the list.
    const std::string dots = " . . .      , ";
    const std::string back = "BACKGROUND  , ";
    // The list has 5 + 3 x 8 = 29 places on four lines. 29 sources fill it; 28 and BACKGROUND fill
    // it too. With 29 and a background, or with 40, the last place turns into dots after S28, and
    // BACKGROUND is not shown. With PSDCREDIT the ids give way to N/A, while BACKGROUND still
    // follows.
    for (const Case& c : {
             Case{29, false, false, {lead + ids(1, 5), more + ids(6, 13), more + ids(14, 21), more + ids(22, 29)}},
             Case{29, true, false, {lead + ids(1, 5), more + ids(6, 13), more + ids(14, 21), more + ids(22, 28) + dots}},
             Case{28, true, false, {lead + ids(1, 5), more + ids(6, 13), more + ids(14, 21), more + ids(22, 28) + back}},
             Case{40, false, false, {lead + ids(1, 5), more + ids(6, 13), more + ids(14, 21), more + ids(22, 28) + dots}},
             Case{5, false, false, {lead + ids(1, 5)}},
             Case{6, false, false, {lead + ids(1, 5), more + ids(6, 6)}},
             Case{3, false, true, {lead + "N/A         , "}},
             Case{3, true, true, {lead + "N/A         , " + back}},
         }) {
        TearDown();
        SetUp();
        discrete(1, c.sources);
        disccart(0, 0);
        // Both flags are set after discrete() has started the run, directly on the state that
        // print() reads.
        s->grp.GRP_BACK(1) = c.background;
        s->opt.PSDCREDIT = c.psdcredit;
        results(1);
        print();
        const auto p = pages();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(V(p[0].begin() + 2, p[0].begin() + 2 + static_cast<long>(c.lines.size())), c.lines)
            << c.sources << " sources";
        // The blank line right after the expected ones shows that no further line of sources was
        // printed.
        EXPECT_EQ(p[0][2 + c.lines.size()], "") << c.sources << " sources";
    }
}

}  // namespace
