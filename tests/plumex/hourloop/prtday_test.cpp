// The daily result tables: the CONCURRENT title of the hour, the source
// list under it, network pages of nine columns and forty rows, and the
// discrete receptors of the period and output type that ended.
#include "plumex/hourloop/prtday.hpp"

#include <string>
#include <vector>

#include "../output/tables_fixture.hpp"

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

// These tests fill a result array by hand, call prtday for one averaging period and one output
// type, and compare the printed pages with expected text. Each test starts a state from a
// TableRun, places its receptors, calls results(0), and only then writes to AVEVAL, whose
// subscripts are receptor, group, period and type. Hour, day and year go straight into the met
// state, and the CONCURRENT title shows them. Page heading, network paging, source list and
// discrete layouts are checked separately.
const std::string TITLE_3HR = blanks(20) +
                              "*** CONCURRENT  3-HR AVERAGE CONCENTRATION   VALUES ENDING WITH HOUR  6 FOR DAY  32 OF "
                              "2021 ***";
// The unit name takes 15 characters and the 25 blanks fill it to 40, so the closing asterisks keep
// their column whatever the unit.
const std::string UNITS = blanks(40) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **";

class PrtdayTest : public TablesTest {
protected:
    // A run of the averages, sources and receptors, ended at hour 6 of day
    // 32 of 2021.
    void run(const std::string& averages, const std::string& receptors, int sources = 1,
             const std::string& options = "CONC FLAT")
    {
        TableRun r;
        r.options = options;
        r.averages = averages;
        r.receptors = receptors;
        r.sources = sources;
        start(r);
        // The clock is set after start(r), directly in the state, as no met file is read here.
        s->met.IHOUR = 6;
        s->met.JDAY = 32;
        s->met.IYR = 2021;
    }
};

TEST_F(PrtdayTest, NetworkPageOfTheHour)
{
    // With two averages the 3-HR one is period 2, so a mixed-up period subscript shows in the
    // values.
    run("1 3", gridcart_records("NET1", 2, 2));
    gridcart("NET1", {0.0, 250.0}, {-500.0, 500.0});
    results(0);
    // Receptors count along x first, from the lowest y: with two x points, x 0 and y 500 is number
    // (2 - 1) * 2 + 1 = 3.
    s->res.AVEVAL(3, 1, 2, 1) = 1.25;      // period 2 (3-HR), x 0, y 500: the first row
    s->res.AVEVAL(2, 1, 2, 1) = 123.4567;  // x 250, y -500
    s->res.AVEVAL(2, 1, 1, 1) = 9.0;       // period 1: not printed
    plumex::prtday(*s, 2, 1);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    // Each x takes a blank and 12 characters, the 13 columns of the F13.5 value below it.
    const auto coords = [](const std::vector<double>& v) {
        std::string line = "    (METERS) | ";
        for (double d : v) line.append(" ").append(f(12, 2, d));
        return line;
    };
    EXPECT_EQ(p[0], (V{TITLE_3HR, blanks(24) + "FOR SOURCE GROUP: G1      ",
                       blanks(24) + "INCLUDING SOURCE(S):     S1          , ", "",
                       blanks(35) + "*** NETWORK ID: NET1     ;  NETWORK TYPE: GRIDCART ***", "", UNITS, "",
                       "    Y-COORD  |" + blanks(48) + "X-COORD (METERS)", coords({0.0, 250.0}), rule(), "",
                       "      500.00 | " + f(13, 5, 1.25) + f(13, 5, 0.0),
                       "     -500.00 | " + f(13, 5, 0.0) + f(13, 5, 123.4567)}));
}

TEST_F(PrtdayTest, SourceListRunsOverFourLinesAfterFiveIds)
{
    struct Case {
        int sources;
        std::size_t lines;  // of the title block
    };
    const Case cases[] = {{3, 3}, {5, 3}, {6, 4}, {13, 4}, {14, 5}, {30, 6}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        run("3", disccart_records(1), c.sources);
        disccart(0, 0);
        results(0);
        plumex::prtday(*s, 1, 1);
        const auto p = pages();
        ASSERT_EQ(p.size(), 1u) << c.sources;
        // The title block ends at the first empty line, so the count covers title, group and
        // source lines.
        std::size_t n = 0;
        while (n < p[0].size() && !p[0][n].empty()) ++n;
        EXPECT_EQ(n, c.lines) << c.sources;
        EXPECT_EQ(p[0][2].substr(0, 51), blanks(24) + "INCLUDING SOURCE(S):     S1") << c.sources;
        if (c.sources > 5) {
            EXPECT_EQ(p[0][3].substr(0, 19), blanks(17) + "S6") << c.sources;
        }
        if (c.sources == 30) {
            EXPECT_EQ(p[0][5], blanks(17) + "S22         , S23         , S24         , S25         , "
                                                             "S26         , S27         , S28         ,  . . .      , ");
        }
    }
}

TEST_F(PrtdayTest, CartesianNetworkPagesRunDownThenAcross)
{
    // Twelve columns split into 9 and 3, and 45 rows into 40 and 5, which makes four pages.
    run("3", gridcart_records("NET1", 12, 45));
    gridcart("NET1", points(12, 0.0, 10.0), points(45, 0.0, 5.0));
    results(0);
    plumex::prtday(*s, 1, 1);
    const auto x = [](int from, int to) {
        std::string line = "    (METERS) | ";
        for (int i = from; i <= to; ++i) line.append(" ").append(f(12, 2, 10.0 * (i - 1)));
        return line;
    };
    // Rows from the last y point (y 220, row 1) to the first (y 0, row 45).
    const std::vector<NetworkPage> want{
        {x(1, 9), "      220.00", "       25.00", 40},
        {x(1, 9), "       20.00", "        0.00", 5},
        {x(10, 12), "      220.00", "       25.00", 40},
        {x(10, 12), "       20.00", "        0.00", 5},
    };
    EXPECT_EQ(network_pages(pages()), want);
}

TEST_F(PrtdayTest, DiscreteReceptorsOfThePeriodAndType)
{
    TableRun r;
    r.options = "CONC DDEP FLAT";
    r.averages = "1 3";
    r.sources = 2;
    r.receptors = disccart_records(4);
    start(r);
    s->met.IHOUR = 6;
    s->met.JDAY = 32;
    s->met.IYR = 2021;
    // S2 is moved off the origin so that the polar receptor at (500, -200) lies 100 m from it, and
    // due north prints as 360, not 0.
    s->src.AXS(2) = 500.0;
    s->src.AYS(2) = -300.0;
    disccart(10.0, 20.0);
    disccart(30.0, 40.0);
    disccart(50.0, 60.0);
    discpolr(2, 500.0, -200.0);  // due north of S2
    results(0);
    // The 99.0 in the CONC plane would show up if the wrong output type were printed.
    for (int i = 1; i <= 4; ++i) {
        s->res.AVEVAL(i, 1, 2, 2) = 0.5 * i;  // period 2, DDEP
        s->res.AVEVAL(i, 1, 2, 1) = 99.0;
    }
    plumex::prtday(*s, 2, 2);
    EXPECT_EQ(s->opt.ITYP, 2);
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    const auto dc = [](double x, double y, double v) {
        return blanks(6) + f(12, 2, x) + "  " + f(12, 2, y) + "  " + f(13, 5, v);
    };
    EXPECT_EQ(p[0][0], blanks(20) + "*** CONCURRENT  3-HR     DRY DEPOSITION      VALUES ENDING WITH HOUR  6 FOR "
                                    "DAY  32 OF 2021 ***");
    // Two receptors share a line, so the third stands alone with an empty right half.
    EXPECT_EQ(V(p[0].end() - 2, p[0].end()),
              (V{halves(dc(10, 20, 0.5), 60, dc(30, 40, 1.0), 60), halves(dc(50, 60, 1.5), 60, "", 0)}));
    EXPECT_EQ(p[1][4], blanks(47) + "*** DISCRETE POLAR RECEPTOR POINTS ***");
    EXPECT_EQ(p[1].back(), halves("  S2          : " + f(12, 2, 100.0) + "  " + f(10, 2, 360.0) + "  " +
                                      f(13, 5, 2.0),
                                  65, "", 0));
}

TEST_F(PrtdayTest, NetworksOnlyPrintNoDiscretePages)
{
    run("3", gridcart_records("NET1", 2, 1));
    gridcart("NET1", {0.0, 10.0}, {0.0});
    results(0);
    plumex::prtday(*s, 1, 1);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][4], blanks(35) + "*** NETWORK ID: NET1     ;  NETWORK TYPE: GRIDCART ***");
}

}  // namespace
