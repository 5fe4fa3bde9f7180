// The maximum-value tables: the two-column layout of the ranks, the
// entries, the heading and the legend.
#include <string>
#include <utility>
#include <vector>

#include "plumex/output/reports.hpp"
#include "tables_fixture.hpp"

namespace {

using plumex_test::blanks;
using plumex_test::disccart_records;
using plumex_test::f;
using plumex_test::rule;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// Five lines, the first blank, printed after the entries. The tests on page size count them in.
const V LEGEND{"", "  *** RECEPTOR TYPES:  GC = GRIDCART", blanks(23) + "GP = GRIDPOLR",
               blanks(23) + "DC = DISCCART", blanks(23) + "DP = DISCPOLR"};

// run() prepares a MAXTABLE of m ranks over two receptors, the test fills the maxima it needs or
// leaves them empty, and print() writes the pages. The layout tests look only at the rank numbers,
// the others at the text of the lines.
class PrtmaxTest : public TablesTest {
protected:
    // MAXTABLE of m values for the first of the averaging periods.
    void run(int m, const std::string& averages = "1", int groups = 1)
    {
        TableRun r;
        r.averages = averages;
        r.groups = groups;
        r.receptors = disccart_records(2);
        r.ou = "OU MAXTABLE ALLAVE " + std::to_string(m) + "\n";
        start(r);
        disccart(100.0, -200.0);
        disccart(0.0, 0.0);
        // The flag that selects a period and its number of ranks are stored directly, so a test
        // may move the table to another period by changing them after run().
        s->out.MAXAVE(1) = 1;
        s->out.IMXVAL(1) = m;
        results(0);
    }
    void print()
    {
        s->opt.ITYP = 1;
        plumex::prtmax(*s);
    }
};

// The ranks of the entry lines of each page: (left, right), right 0 when
// the line holds one entry.
std::vector<std::vector<std::pair<int, int>>> layout(const std::vector<V>& pages)
{
    std::vector<std::vector<std::pair<int, int>>> out;
    for (const V& page : pages) {
        out.emplace_back();
        for (const std::string& l : page) {
            // Both conditions are needed: the column heads also contain ") AT" but have no point
            // at index 5. The size test comes first so that index 5 exists.
            if (l.size() < 6 || l[5] != '.' || l.find(") AT") == std::string::npos) continue;
            // A left entry takes 63 columns and five blanks follow, so the right rank starts at
            // 68. stoi skips its leading blanks.
            const int right = l.size() > 73 ? std::stoi(l.substr(68, 4)) : 0;
            out.back().emplace_back(std::stoi(l.substr(1, 4)), right);
        }
    }
    return out;
}

using Lines = std::vector<std::pair<int, int>>;

// Forty lines with the right column 40 ranks ahead: page 2 starts at 81 and pairs it with 121.
Lines full_page(int first)
{
    Lines l;
    for (int i = 0; i < 40; ++i) l.emplace_back(first + i, first + 40 + i);
    return l;
}

TEST_F(PrtmaxTest, RanksReadDownTwoColumns)
{
    struct Case {
        int m;
        std::vector<Lines> pages;
    };
    // A page that is not full splits its own ranks in halves, the left one longer by one when the
    // number is odd: 7 gives four lines, 1 to 4 beside 5 to 7, and the last page of 84 pairs 81
    // with 83.
    for (const Case& c : {
             Case{1, {{{1, 0}}}},
             Case{3, {{{1, 3}, {2, 0}}}},
             Case{7, {{{1, 5}, {2, 6}, {3, 7}, {4, 0}}}},
             Case{80, {full_page(1)}},
             Case{81, {full_page(1), {{81, 0}}}},
             Case{84, {full_page(1), {{81, 83}, {82, 84}}}},
             Case{161, {full_page(1), full_page(81), {{161, 0}}}},
             Case{162, {full_page(1), full_page(81), {{161, 162}}}},
         }) {
        // Each case needs a fresh state, or the pages of the earlier cases would be read again.
        TearDown();
        SetUp();
        run(c.m);
        print();
        EXPECT_EQ(layout(pages()), c.pages) << "M = " << c.m;
    }
}

TEST_F(PrtmaxTest, PageHeadingEntriesAndLegend)
{
    run(3, "1");
    plumex::Results& r = s->res;
    // The rank is the first index. Only ranks 1 and 2 of the three are filled, so one page shows
    // an entry with a flag, one without, and an empty one.
    r.RMXVAL(1, 1, 1, 1) = 12.345;
    r.MCLMSG(1, 1, 1, 1) = "c";
    r.MXDATE(1, 1, 1, 1) = 21010101;
    r.MXLOCA(1, 1, 1, 1) = 1;
    r.RMXVAL(2, 1, 1, 1) = 1.5;
    r.MXDATE(2, 1, 1, 1) = 21010102;
    // Receptor 2 lies at (0, 0), the same coordinates that an empty rank prints. The type DC after
    // the bracket is what tells them apart.
    r.MXLOCA(2, 1, 1, 1) = 2;
    print();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const std::string words = "RANK        CONC    (YYMMDDHH) AT      RECEPTOR (XR,YR) OF TYPE ";
    // The flag stands directly behind the value, in the place of a blank. Rank 3 heads the right
    // column because three ranks split into two and one.
    V want{"",
           blanks(30) + "*** THE MAXIMUM    3   1-HR AVERAGE CONCENTRATION   VALUES FOR SOURCE GROUP:  G1       ***",
           blanks(34) + "INCLUDING SOURCE(S):     S1          , ",
           "",
           blanks(40) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **",
           "",
           " " + words + "   " + words,
           rule(),
           "    1.      12.34500c(21010101) AT (    100.00,    -200.00)  DC" + blanks(5) +
               "   3.       0.00000 (00000000) AT (      0.00,       0.00)    ",
           "    2.       1.50000 (21010102) AT (      0.00,       0.00)  DC"};
    want.insert(want.end(), LEGEND.begin(), LEGEND.end());
    EXPECT_EQ(p[0], want);
}

TEST_F(PrtmaxTest, AnEmptyRankPrintsZeros)
{
    run(1);
    print();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    // Eight lines of heading, one entry and the five lines of the legend.
    ASSERT_EQ(p[0].size(), 14u);
    EXPECT_EQ(p[0][8], "    1.       0.00000 (00000000) AT (      0.00,       0.00)    ");
}

TEST_F(PrtmaxTest, OnlyPeriodsWithMaxtablePrintEveryGroupWithItsLegend)
{
    run(2, "1 24", 2);
    // IMXVAL(1) keeps the 2 that run() stored, so it is the zero in MAXAVE alone that keeps the
    // first period from printing.
    s->out.MAXAVE(1) = 0;
    s->out.MAXAVE(2) = 1;
    s->out.IMXVAL(2) = 2;
    print();
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
        EXPECT_NE(p[g][1].find("24-HR AVERAGE CONCENTRATION   VALUES FOR SOURCE GROUP:  G" + std::to_string(g + 1)),
                  std::string::npos);
        EXPECT_EQ(V(p[g].end() - 5, p[g].end()), LEGEND);
        // Ranks 1 and 2 share one line, which again makes 8 + 1 + 5.
        EXPECT_EQ(p[g].size(), 14u);
    }
}

}  // namespace
