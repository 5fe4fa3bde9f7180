// The design-value tables by receptor, the ten highest design values of
// each group and rank, and their summary pages.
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
using plumex_test::network_pages;
using plumex_test::page_numbers;
using plumex_test::pages_of;
using plumex_test::points;
using plumex_test::read_lines;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// Runs the design-value printers prtpm25, maxpm25 and prtpm25sum, directly or through output, on
// small states and compares the pages they write with exact expected text. The tests put values
// into SUMHNH, indexed by receptor, group and rank. prtpm25 prints these as receptor tables, while
// maxpm25 first reduces them to the lists MXPMVAL and MXPMLOC that the summary shows. Setup has a
// fixed order: run starts the state, then come the receptors, the result arrays and the ranks, and
// last ITYP before a printer is called.
class Pm25Test : public TablesTest {
protected:
    // A design-value run (pm25: PM2.5 with 24-hour values, else NO2) of
    // the averaging periods, groups and receptors given, three years.
    void run(bool pm25, const std::string& averages, int groups, const std::string& receptors, int nhival,
             const std::string& options = "CONC FLAT")
    {
        TableRun r;
        r.options = options;
        r.averages = averages;
        r.groups = groups;
        r.receptors = receptors;
        // The same nhival goes into the RECTABLE record here and into results() later, so a rank
        // given to ranks() must not exceed it.
        r.ou = "OU RECTABLE ALLAVE " + std::to_string(nhival) + "\n";
        start(r);
        // Exactly one of the two flags is on. They are set on the state after start(), not through
        // the run's options.
        s->opt.PM25AVE = pm25;
        s->opt.NO2AVE = !pm25;
        // Appears in the titles as "AVERAGED OVER   3 YEARS".
        s->hr.NUMYRS = 3;
        s->rs.PATH = "OU";
    }
    // The same with one discrete receptor at (0, 0), the result arrays and
    // the ranks asked for; output type 1 current.
    void one_receptor(bool pm25, const std::string& averages, int groups, std::initializer_list<int> asked,
                      int nhival = 1, const std::string& options = "CONC FLAT")
    {
        // The receptor is stored after the run has been started with its records, and the rank
        // marks come after results(), as in the tests that build their own state.
        run(pm25, averages, groups, disccart_records(1), nhival, options);
        disccart(0, 0);
        results(nhival);
        ranks(asked);
        s->opt.ITYP = 1;
    }
    void ranks(std::initializer_list<int> ns)
    {
        // Marks ranks for averaging period 1 only; a test that needs another period sets NHIAVE
        // itself.
        for (int n : ns) s->out.NHIAVE(n, 1) = 1;
    }
    std::vector<std::pair<double, int>> top_ten(int igrp, int n)
    {
        std::vector<std::pair<double, int>> l;
        // Each pair is a value and its receptor number, with k = 1 the highest; a receptor number
        // of 0 means the position is unfilled.
        for (int k = 1; k <= 10; ++k) l.emplace_back(s->res.MXPMVAL(k, igrp, n), s->res.MXPMLOC(k, igrp, n));
        return l;
    }
};

TEST_F(Pm25Test, TitlesOfTheDailyMaximaAndOfThePm25Averages)
{
    // An NO2 run titles its values "MAX DAILY 1-HR", which the 24-hour PM2.5 title further down
    // does not have.
    one_receptor(false, "1", 1, {1});
    // The id is padded to eight columns in the title, so ALL is followed by five blanks and then
    // the separating one.
    s->grp.GRPID(1) = "ALL";
    plumex::prtpm25(*s);
    const V page = only_page();
    EXPECT_EQ(page.at(1), blanks(4) +
                           "*** THE   1ST-HIGHEST MAX DAILY 1-HR AVERAGE CONCENTRATION    VALUES AVERAGED OVER   3 "
                           "YEARS FOR SOURCE GROUP: ALL      ***");
    EXPECT_EQ(page.at(4), blanks(45) + "*** DISCRETE CARTESIAN RECEPTOR POINTS ***");

    // Starts the second case on a fresh state, so that only_page() does not meet the page of the
    // first.
    TearDown();
    SetUp();
    // Rank 8 needs result arrays of eight ranks, hence nhival 8.
    one_receptor(true, "24", 1, {8}, 8);
    plumex::prtpm25(*s);
    EXPECT_EQ(only_page().at(1), blanks(13) +
                           "*** THE   8TH-HIGHEST 24-HR AVERAGE CONCENTRATION    VALUES AVERAGED OVER   3 YEARS "
                           "FOR SOURCE GROUP: G1       ***");
}

TEST_F(Pm25Test, RanksThenGroupsOnPagesOfNineColumns)
{
    // 18 columns make two blocks of nine and 41 rows make one page of 40 and one of 1, so a group
    // and rank takes 2 x 2 = 4 pages.
    run(false, "1", 2, gridcart_records("NET1", 18, 41), 2);
    gridcart("NET1", points(18, 0.0, 100.0), points(41, 0.0, 100.0));
    results(2);
    ranks({1, 2});
    // Group 2 and rank 2 are the last combination printed, so this value must turn up among pages
    // 12 to 15.
    s->res.SUMHNH(1, 2, 2) = 4.5;  // the first receptor: x point 1 of y point 1
    s->opt.ITYP = 1;
    plumex::prtpm25(*s);
    const auto p = pages();
    ASSERT_EQ(p.size(), 16u);  // 2 ranks x 2 groups x 4 pages
    V titles;
    // One title per combination is enough, hence the step of 4. Columns 4 to 24 hold "*** THE
    // 1ST-HIGHEST"; the group id starts at column 115, after 4 blanks and 111 characters of title.
    for (std::size_t k = 0; k < p.size(); k += 4) titles.push_back(p[k][1].substr(4, 21) + " " + p[k][1].substr(115));
    // The rank changes slowest: both groups of rank 1 come before rank 2.
    EXPECT_EQ(titles, (V{"*** THE   1ST-HIGHEST G1       ***", "*** THE   1ST-HIGHEST G2       ***",
                         "*** THE   2ND-HIGHEST G1       ***", "*** THE   2ND-HIGHEST G2       ***"}));
    const auto net = network_pages(std::vector<V>(p.begin() + 12, p.end()));
    ASSERT_EQ(net.size(), 4u);
    // 40, 1, 40, 1 shows that the pages go down the rows of one column block before moving to the
    // next block.
    EXPECT_EQ(net[0].rows, 40u);
    EXPECT_EQ(net[1].rows, 1u);
    EXPECT_EQ(net[2].rows, 40u);
    EXPECT_EQ(net[3].rows, 1u);
    // The last row of the second page is the first y point.
    std::string zeros;
    for (int i = 0; i < 8; ++i) zeros += f(13, 5, 0.0);
    // Rows run from the highest y down: 4000 to 100 fill the first page and y = 0 stands alone on
    // the second. Its first cell is the 4.5, and eight zeros complete the nine columns.
    EXPECT_EQ(p[13].back(), "        0.00 | " + f(13, 5, 4.5) + zeros);
}

TEST_F(Pm25Test, EachOutputTypeShowsTheSameValuesUnderItsLabels)
{
    one_receptor(false, "1", 1, {1}, 1, "CONC DDEP FLAT");
    // SUMHNH has no index for the output type, so both types must print this one number.
    s->res.SUMHNH(1, 1, 1) = 2.75;
    plumex::output(*s);
    const auto p = pages();
    ASSERT_EQ(p.size(), 4u);  // the tables, then the summary, of each type
    EXPECT_NE(p[0][1].find("1-HR AVERAGE CONCENTRATION    VALUES"), std::string::npos);
    EXPECT_NE(p[1][1].find("1-HR     DRY DEPOSITION       VALUES"), std::string::npos);
    // Pages 0 and 1 are the tables of the two types, so their last rows, the receptor lines, must
    // agree although the titles differ.
    EXPECT_EQ(p[0].back(), p[1].back());
    EXPECT_NE(p[0].back().find(f(13, 5, 2.75)), std::string::npos);
    // One pair of events covers the tables of both output types.
    EXPECT_EQ(events(), (V{"EV STARTING", "EV FINISHED"}));
}

TEST_F(Pm25Test, NoRankForTheFirstPeriodPrintsNothing)
{
    // The empty list leaves period 1 without a rank; a rank in period 2 must not make prtpm25
    // print.
    one_receptor(false, "1 24", 1, {});
    s->out.NHIAVE(1, 2) = 1;  // period 2 only
    plumex::prtpm25(*s);
    EXPECT_TRUE(pages().empty());
    EXPECT_EQ(events(), (V{"EV STARTING", "EV FINISHED"}));
}

TEST_F(Pm25Test, TenHighestOfEachGroupAndRank)
{
    run(true, "24", 2, disccart_records(12), 2);
    for (int i = 1; i <= 12; ++i) disccart(i, 0);
    results(2);
    ranks({2});
    // Twelve values for ten places, with ties at 9, 2 and 1 and one negative value, to test the
    // order of equal values and the cut after the tenth.
    const std::vector<double> v{5, 3, 9, -3, 9, 7, 2, 8, 1, 2, 4, 1};
    for (int i = 1; i <= 12; ++i) s->res.SUMHNH(i, 1, 2) = v[static_cast<std::size_t>(i - 1)];
    s->res.SUMHNH(3, 2, 2) = 0.25;
    s->res.SUMHNH(5, 1, 1) = 50.0;  // rank 1 is not asked for
    plumex::maxpm25(*s);
    using L = std::vector<std::pair<double, int>>;
    // Equal values keep receptor order: 9 at receptor 3 comes before 9 at 5. The last place goes
    // to the 1 at receptor 9, so the equal 1 at receptor 12 and the -3 at receptor 4 drop out.
    EXPECT_EQ(top_ten(1, 2), (L{{9, 3}, {9, 5}, {8, 8}, {7, 6}, {5, 1}, {4, 11}, {3, 2}, {2, 7}, {2, 10}, {1, 9}}));
    // Receptors whose value is zero are not listed: after the single 0.25 the places stay at value
    // 0 and receptor 0.
    EXPECT_EQ(top_ten(2, 2), (L{{0.25, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(top_ten(1, 1), L(10, {0.0, 0}));
}

TEST_F(Pm25Test, SummaryPageLayout)
{
    // The grid point becomes receptor 1 and the discrete one receptor 2, so a single page shows
    // both a GC line with a network id and a DC line without one.
    run(true, "24", 1, gridcart_records("NET1", 1, 1) + disccart_records(1), 1);
    gridcart("NET1", {100.0}, {200.0});
    disccart(-50.0, 75.0);
    results(1);
    ranks({1});
    // Only receptor 1 gets elevation, hill height and flagpole height; receptor 2 must print zeros
    // there.
    s->rec.AZELEV(1) = 10.0;
    s->rec.AZHILL(1) = 20.0;
    s->rec.AZFLAG(1) = 1.5;
    s->res.SUMHNH(1, 1, 1) = 35.5;
    s->res.SUMHNH(2, 1, 1) = 12.25;
    // The lists have to be filled before prtpm25sum, which prints the ten places from them.
    plumex::maxpm25(*s);
    s->opt.ITYP = 1;
    plumex::prtpm25sum(*s, s->fil.IOUNIT);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const auto at = [](double x, double y, double z, double h, double fl) {
        return " AT (" + f(11, 2, x) + ", " + f(11, 2, y) + ", " + f(8, 2, z) + ", " + f(8, 2, h) + ", " +
               f(7, 2, fl) + ")";
    };
    std::string dashes;
    for (int i = 0; i < 60; ++i) dashes += "- ";
    V want{"",
           blanks(27) + "*** THE SUMMARY OF MAXIMUM   1ST-HIGHEST 24-HR RESULTS AVERAGED OVER   3 YEARS ***",
           "",
           "",
           blanks(36) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **",
           "",
           blanks(109) + "NETWORK",
           "GROUP ID" + blanks(23) + "AVERAGE CONC" + blanks(16) + "RECEPTOR  (XR, YR, ZELEV, ZHILL, ZFLAG)" +
               blanks(2) + "OF TYPE" + blanks(2) + "GRID-ID",
           dashes,
           "",
           "G1        1ST HIGHEST VALUE IS" + f(14, 5, 35.5) + at(100, 200, 10, 20, 1.5) + "  GC  NET1    ",
           blanks(8) + "  2ND HIGHEST VALUE IS" + f(14, 5, 12.25) + at(-50, 75, 0, 0, 0) + "  DC          "};
    // With two receptors the places 3 to 10 are empty. They still print, with zeros, but the line
    // ends at the closing parenthesis without type or network id.
    const char* labels[] = {"  3RD", "  4TH", "  5TH", "  6TH", "  7TH", "  8TH", "  9TH", " 10TH"};
    for (const char* l : labels) want.push_back(blanks(8) + l + " HIGHEST VALUE IS" + f(14, 5, 0) + at(0, 0, 0, 0, 0));
    for (const char* l : {"", "", " *** RECEPTOR TYPES:  GC = GRIDCART"}) want.push_back(l);
    for (const char* l : {"GP = GRIDPOLR", "DC = DISCCART", "DP = DISCPOLR"}) want.push_back(blanks(22) + l);
    EXPECT_EQ(p[0], want);
}

TEST_F(Pm25Test, SummaryPagesOfFourGroups)
{
    // Nine groups at four to a page give 4 + 4 + 1. maxpm25 is not called, as only the group ids
    // matter here.
    one_receptor(true, "24", 9, {1});
    plumex::prtpm25sum(*s, s->fil.IOUNIT);
    std::vector<V> groups;  // the groups of each page
    for (const V& page : pages()) {
        groups.emplace_back();
        for (const std::string& l : page) {
            // Only the first line of a group starts with its id; the column heading "GROUP ID"
            // also starts with G and is left out.
            if (l.size() > 8 && l[0] == 'G' && l.rfind("GROUP", 0) != 0) groups.back().push_back(l.substr(0, 8));
        }
    }
    EXPECT_EQ(groups, (std::vector<V>{{"G1      ", "G2      ", "G3      ", "G4      "},
                                      {"G5      ", "G6      ", "G7      ", "G8      "},
                                      {"G9      "}}));
}

TEST_F(Pm25Test, SummaryOnlyWithOneShortTermPeriod)
{
    one_receptor(false, "1 24", 1, {1});
    plumex::prtpm25sum(*s, s->fil.IOUNIT);
    // With two short-term periods nothing is written, not even the legend.
    EXPECT_TRUE(report().empty());

    // One period without a rank asked for: the legend alone, no page.
    TearDown();
    SetUp();
    one_receptor(false, "1", 1, {});
    plumex::prtpm25sum(*s, s->fil.IOUNIT);
    EXPECT_EQ(report(), (V{"", "", " *** RECEPTOR TYPES:  GC = GRIDCART", blanks(22) + "GP = GRIDPOLR",
                           blanks(22) + "DC = DISCCART", blanks(22) + "DP = DISCPOLR"}));
}

TEST_F(Pm25Test, SummaryFileGetsTheSummaryPagesWithItsOwnPageNumbers)
{
    open(s->fil.ISUMUNT, dir / "summary.out", platform::FileStatus::replace);
    // Five groups of one rank give five table pages, and the summary needs two pages, for four
    // groups and one.
    one_receptor(false, "1", 5, {1});
    // Makes output() write the summary to ISUMUNT as well as to the report.
    s->out.SUMMFILE = true;
    plumex::output(*s);
    // The unit is still open, so its lines are flushed before the file is read back.
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.ISUMUNT)));
    const V summary = read_lines(dir / "summary.out");
    EXPECT_EQ(page_numbers(summary), (V{"PAGE   1", "PAGE   2"}));
    // The report: five pages of tables, then the same two summary pages.
    const auto report_pages = pages();
    ASSERT_EQ(report_pages.size(), 7u);
    const auto summary_pages = pages_of(summary);
    ASSERT_EQ(summary_pages.size(), 2u);
    // The page lines compared here do not hold the page number, so the copies can be equal
    // although the file counts from 1.
    EXPECT_EQ(summary_pages[0], report_pages[5]);
    EXPECT_EQ(summary_pages[1], report_pages[6]);
}

}  // namespace
