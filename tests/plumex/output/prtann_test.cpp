// The PERIOD and ANNUAL tables: titles, the layout of network pages of nine
// columns, discrete Cartesian and polar pages.
#include <string>
#include <vector>

#include "plumex/output/output.hpp"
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

// The units line as it stands on each page; the pollutant is OTHER unless a test chooses another.
const std::string UNITS = blanks(40) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **";
// The hours take six columns, so the 744 that the tests store in IANHRS is preceded by three
// blanks. The group name fills eight.
const std::string PERIOD_G1 =
    blanks(30) + "*** THE PERIOD (   744 HRS) AVERAGE CONCENTRATION   VALUES FOR SOURCE GROUP: G1       ***";
const std::string SOURCES_S1 = blanks(34) + "INCLUDING SOURCE(S):     S1          , ";

// The coordinate line of a network page: the head and the values in F12.2
// after a blank each.
std::string coords(const std::string& head, const std::vector<double>& v)
{
    // The heads passed in are ten characters long, so the row bar ends up under the one in the
    // heading line.
    std::string line = "   " + head + " ";
    for (double d : v) line.append(" ").append(f(12, 2, d));
    return line;
}

// A test calls run() to set up the model, places its receptors with the gridcart, gridpolr,
// disccart or discpolr helpers, and then prints and compares whole pages. print() serves the tests
// that need no values of their own; the others call results(0), store into ANNVAL and call prtann
// directly, so that the values are stored after the arrays are made ready.
class PrtannTest : public TablesTest {
protected:
    void run(const std::string& averages, const std::string& receptors, int groups = 1,
             const std::string& options = "CONC FLAT")
    {
        TableRun r;
        r.options = options;
        r.averages = averages;
        r.receptors = receptors;
        r.groups = groups;
        start(r);
    }
    void print()
    {
        // Zero ranks: these tables read ANNVAL and need no ranked values.
        results(0);
        s->res.IANHRS = 744;
        // prtann prints the output type that ITYP names, so a direct call has to set it. When
        // output() drives the tables it goes through the types itself.
        s->opt.ITYP = 1;
        plumex::prtann(*s);
    }
};

TEST_F(PrtannTest, PeriodAndAnnualTitles)
{
    run("PERIOD", disccart_records(1));
    disccart(0, 0);
    s->grp.GRPID(1) = "ALL";
    print();
    EXPECT_EQ(only_page().at(1),
              blanks(30) + "*** THE PERIOD (   744 HRS) AVERAGE CONCENTRATION   VALUES FOR SOURCE GROUP: ALL      ***");

    // Replaces the fixture's state in the middle of the test, so that the ANNUAL run does not
    // inherit the pages or settings of the PERIOD run.
    TearDown();
    SetUp();
    run("ANNUAL", disccart_records(1));
    disccart(0, 0);
    s->grp.GRPID(1) = "ALL";
    // The ANNUAL title gives this count in three columns. It shows no hours, although print() sets
    // them here too.
    s->hr.NUMYRS = 3;
    print();
    EXPECT_EQ(only_page().at(1), blanks(19) +
                           "*** THE ANNUAL AVERAGE CONCENTRATION    VALUES AVERAGED OVER   3 YEARS FOR SOURCE "
                           "GROUP: ALL      ***");
}

TEST_F(PrtannTest, NetworkPageLayout)
{
    run("PERIOD", gridcart_records("NET1", 2, 2));
    gridcart("NET1", {0.0, 250.0}, {-500.0, 500.0});
    results(0);
    // Receptors are numbered along x first: with two x points, number 3 is (2 - 1) x 2 + 1, the
    // first x at the second y. Two unequal values off the diagonal would reveal swapped rows or
    // columns.
    s->res.ANNVAL(3, 1, 1) = 1.25;      // x 0, y 500: the first row
    s->res.ANNVAL(2, 1, 1) = 123.4567;  // x 250, y -500
    s->res.IANHRS = 744;
    s->opt.ITYP = 1;
    plumex::prtann(*s);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    // The rows run from the highest y down, so y 500 comes before y -500, and receptors without a
    // value print as 0.00000.
    EXPECT_EQ(p[0], (V{"", PERIOD_G1, SOURCES_S1, "",
                       blanks(35) + "*** NETWORK ID: NET1     ;  NETWORK TYPE: GRIDCART ***", "", UNITS, "",
                       "    Y-COORD  |" + blanks(48) + "X-COORD (METERS)",
                       coords(" (METERS) |", {0.0, 250.0}), rule(), "",
                       "      500.00 | " + f(13, 5, 1.25) + f(13, 5, 0.0),
                       "     -500.00 | " + f(13, 5, 0.0) + f(13, 5, 123.4567)}));
}

TEST_F(PrtannTest, GridPagesOfNineColumns)
{
    // 20 columns at nine to a page give 9 + 9 + 2, hence three pages, each with all 40 rows.
    run("PERIOD", gridcart_records("NET1", 20, 40));
    gridcart("NET1", points(20, 0.0, 10.0), points(40, 0.0, 5.0));
    print();
    // Column i lies at 10 x (i - 1), so the second page, columns 10 to 18, is headed 90.00 to
    // 170.00.
    const auto x = [](int from, int to) {
        std::vector<double> v;
        for (int i = from; i <= to; ++i) v.push_back(10.0 * (i - 1));
        return coords(" (METERS) |", v);
    };
    // For each page: the coordinate line, the first and last row labels and the number of rows.
    // The top row is 39 x 5 = 195, as y runs downwards.
    const std::vector<NetworkPage> want{
        {x(1, 9), "      195.00", "        0.00", 40},
        {x(10, 18), "      195.00", "        0.00", 40},
        {x(19, 20), "      195.00", "        0.00", 40},
    };
    EXPECT_EQ(network_pages(pages()), want);
}

TEST_F(PrtannTest, PolarGridStartsWithItsFirstDirection)
{
    run("PERIOD", gridcart_records("POL", 3, 2));
    // Distances first, then directions. The distances become the columns and the directions the
    // rows.
    gridpolr("POL", {100.0, 200.0, 300.0}, {45.0, 225.0});
    print();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    // The first eight lines, from the title to the blank after the units, are built as on a
    // Cartesian page and are skipped. The rows keep the order of the directions, 45 before 225,
    // where a Cartesian grid starts with its highest y.
    EXPECT_EQ(V(p[0].begin() + 8, p[0].end()),
              (V{"   DIRECTION |" + blanks(48) + "DISTANCE (METERS)", coords("(DEGREES) |", {100.0, 200.0, 300.0}),
                 rule(), "", "       45.00 | " + f(13, 5, 0) + f(13, 5, 0) + f(13, 5, 0),
                 "      225.00 | " + f(13, 5, 0) + f(13, 5, 0) + f(13, 5, 0)}));
}

TEST_F(PrtannTest, DiscreteCartesianPages)
{
    run("PERIOD", disccart_records(83));
    // The coordinates i and -i make every receptor recognisable by its number in the printed
    // entry.
    for (int i = 1; i <= 83; ++i) disccart(i, -i);
    results(0);
    s->res.ANNVAL(83, 1, 1) = 8.5;
    s->res.IANHRS = 744;
    s->opt.ITYP = 1;
    plumex::prtann(*s);
    const auto entry = [](double x, double y, double v) {
        return blanks(6) + f(12, 2, x) + "  " + f(12, 2, y) + "  " + f(13, 5, v);
    };
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    const std::string words = " X-COORD (M)   Y-COORD (M)        CONC";
    const V top{"", PERIOD_G1, SOURCES_S1, "", blanks(45) + "*** DISCRETE CARTESIAN RECEPTOR POINTS ***",
                "", UNITS, "", blanks(6) + words + blanks(22) + words, rule(65)};
    for (const V& page : p) EXPECT_EQ(V(page.begin(), page.begin() + 10), top);
    // Ten heading lines and 40 lines of two entries, so a page holds 80 receptors and the other
    // three move to a second page.
    EXPECT_EQ(p[0].size(), 50u);
    // Entries read across, 1 and 2 on the first line, unlike the maximum tables, whose ranks read
    // down the columns.
    EXPECT_EQ(p[0][10], halves(entry(1, -1, 0), 60, entry(2, -2, 0), 60));
    // 83 is odd, so the last line has only a left half.
    EXPECT_EQ(V(p[1].begin() + 10, p[1].end()),
              (V{halves(entry(81, -81, 0), 60, entry(82, -82, 0), 60), halves(entry(83, -83, 8.5), 60, "", 0)}));
}

TEST_F(PrtannTest, DiscretePolarDistanceAndDirection)
{
    // Built by hand because run() has no argument for the number of sources, and the second
    // receptor needs S2 as its origin.
    TableRun r;
    r.averages = "PERIOD";
    r.sources = 2;
    r.receptors = disccart_records(2);
    start(r);
    s->src.AXS(2) = 500.0;
    s->src.AYS(2) = -300.0;
    // The first argument is the origin source. S2 is at (500, -300), so the offset is (100, 100):
    // distance 141.42 and direction 45 degrees, measured clockwise from north.
    discpolr(2, 600.0, -200.0);  // 100 m east and 100 m north of S2
    discpolr(1, 0.0, 10.0);      // due north of S1
    results(0);
    s->res.ANNVAL(1, 1, 1) = 0.5;
    s->res.IANHRS = 744;
    s->opt.ITYP = 1;
    plumex::prtann(*s);
    const auto entry = [](const std::string& id, double dist, double dir, double v) {
        return "  " + id + blanks(12 - static_cast<int>(id.size())) + ": " + f(12, 2, dist) + "  " +
               f(10, 2, dir) + "  " + f(13, 5, v);
    };
    // Due north is printed as 360.00 and not as 0.00, which the second entry pins down.
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const std::string words = " SRCID         DIST (M)   DIR (DEG)        CONC";
    EXPECT_EQ(V(p[0].begin() + 4, p[0].end()),
              (V{blanks(47) + "*** DISCRETE POLAR RECEPTOR POINTS ***", "", UNITS, "",
                 blanks(5) + "ORIGIN" + blanks(59) + "ORIGIN", blanks(5) + words + blanks(18) + words, rule(65),
                 halves(entry("S2", 141.42135623730951, 45.0, 0.5), 65, entry("S1", 10.0, 360.0, 0.0), 65)}));
    // Looks for the rounded digits as literal text, so that a mistake in the helper f could not
    // hide a wrong distance.
    EXPECT_NE(p[0].back().find("      141.42       45.00"), std::string::npos);
}

TEST_F(PrtannTest, GroupsThenOutputTypes)
{
    run("PERIOD", disccart_records(1), 2, "CONC DDEP FLAT");
    disccart(0, 0);
    // IANHRS is not set in this test, hence the 0 HRS in the titles.
    results(0);
    s->opt.PERIOD = true;
    plumex::output(*s);
    V titles;
    // Drops the 30 columns of margin and stops before the group name, which is checked separately
    // below.
    for (const V& page : pages()) titles.push_back(page.at(1).substr(30, 62));
    // The output type is the outer loop and the group the inner one: both groups of CONC, then
    // both of DDEP. The summaries come only after all the tables.
    EXPECT_EQ(titles, (V{"*** THE PERIOD (     0 HRS) AVERAGE CONCENTRATION   VALUES FOR",
                         "*** THE PERIOD (     0 HRS) AVERAGE CONCENTRATION   VALUES FOR",
                         "*** THE PERIOD (     0 HRS)     DRY DEPOSITION      VALUES FOR",
                         "*** THE PERIOD (     0 HRS)     DRY DEPOSITION      VALUES FOR",
                         // then the result summary of each type
                         "          *** THE SUMMARY OF MAXIMUM PERIOD (     0 HRS) RESUL",
                         "          *** THE SUMMARY OF MAXIMUM PERIOD (     0 HRS) RESUL"}));
    const auto p = pages();
    EXPECT_NE(p[1][1].find("GROUP: G2"), std::string::npos);
    EXPECT_NE(p[2][1].find("GROUP: G1"), std::string::npos);
}

}  // namespace
