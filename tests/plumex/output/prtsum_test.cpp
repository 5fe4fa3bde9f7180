// The result summary: the ten highest PERIOD or ANNUAL values of every
// group, and the highest value of every RECTABLE rank of each short-term
// averaging period, on the report and on the summary file.
#include <string>
#include <vector>

#include "plumex/output/reports.hpp"
#include "tables_fixture.hpp"

namespace {

using plumex_test::blanks;
using plumex_test::disccart_records;
using plumex_test::page_numbers;
using plumex_test::pages_of;
using plumex_test::read_lines;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// Checks prtsum, which writes the summary of highest values to the unit it is given, by comparing
// whole pages, titles and page breaks with expected text. run builds a state with one receptor and
// marks the ranks asked for; each test then fills the maxima it needs and calls prtsum. Short-term
// values come from HMAX and its companions HMDATE, HMLOC and HMCLM, PERIOD values from AMXVAL and
// IMXLOC. Those arrays are written after run, since run calls results to prepare them.
class PrtsumTest : public TablesTest {
protected:
    // A run of the averaging periods and groups given with one discrete
    // receptor at (350, -75.25), elevation 3; the ranks asked for in
    // every short-term period; output type 1 current.
    void run(const std::string& averages, int groups, const std::vector<int>& asked, int nhival)
    {
        TableRun r;
        r.averages = averages;
        r.groups = groups;
        r.receptors = disccart_records(1);
        // nhival is the highest rank the run can hold, so the largest entry of asked must not
        // exceed it.
        r.ou = "OU RECTABLE ALLAVE " + std::to_string(nhival) + "\n";
        start(r);
        // This is receptor 1, the number that HMLOC and IMXLOC refer to in the tests.
        disccart(350.0, -75.25);
        s->rec.AZELEV(1) = 3.0;
        results(nhival);
        for (int p = 1; p <= s->opt.NUMAVE; ++p) {
            // The same ranks are marked in each short-term period; a test that wants periods to
            // differ passes an empty list and sets NHIAVE itself.
            for (int n : asked) s->out.NHIAVE(n, p) = 1;
        }
        s->opt.ITYP = 1;
    }

    // The group ids that begin the summary lines of each page.
    std::vector<V> groups_of_pages(const std::vector<V>& pages)
    {
        std::vector<V> out;
        for (const V& page : pages) {
            // One entry is added per page even if no group line follows, so the result has as many
            // elements as there are pages.
            out.emplace_back();
            for (const std::string& l : page) {
                // The heading line "GROUP ID" starts with G too and is excluded; the other lines
                // of a group begin with blanks instead of the id.
                if (l.size() > 8 && l[0] == 'G' && l.rfind("GROUP", 0) != 0) out.back().push_back(l.substr(0, 8));
            }
        }
        return out;
    }
};

// The end of a line whose position has no receptor: zero coordinates, with neither receptor type
// nor network id after them.
constexpr const char* EMPTY_AT = ": AT (       0.00,        0.00,     0.00,     0.00,    0.00)";

TEST_F(PrtsumTest, ShortTermLinesByPosition)
{
    // Three ranks with gaps between them: the maxima are stored by position in this list, so ranks
    // 2, 5 and 14 are positions 1, 2 and 3.
    run("3", 1, {2, 5, 14}, 14);
    s->grp.GRPID(1) = "STACKS";
    plumex::Results& r = s->res;
    // Position 1 is the first rank asked for, so this value is printed as 2ND HIGH, not as 1ST.
    r.HMAX(1, 1, 1, 1) = 50.0;
    r.HMDATE(1, 1, 1, 1) = 21070321;
    r.HMLOC(1, 1, 1, 1) = 1;
    // Position 2 (rank 5) has no receptor.
    r.HMAX(3, 1, 1, 1) = 45.67891;
    // The flag prints directly behind the value, as in 45.67891b; position 1 has none and shows a
    // blank there.
    r.HMCLM(3, 1, 1, 1) = "b";
    r.HMDATE(3, 1, 1, 1) = 21070324;
    r.HMLOC(3, 1, 1, 1) = 1;
    plumex::prtsum(*s, s->fil.IOUNIT);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    std::string dashes;
    for (int i = 0; i < 66; ++i) dashes += "- ";
    // Position 2 was left unset, so its 5TH HIGH line keeps its place with value 0, date 00000000
    // and EMPTY_AT.
    const V want = {
        "",
        blanks(48) + "*** THE SUMMARY OF HIGHEST  3-HR RESULTS ***",
        "",
        "",
        blanks(36) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **",
        "",
        blanks(54) + "DATE" + blanks(68) + "NETWORK",
        "GROUP ID" + blanks(26) + "AVERAGE CONC" + blanks(5) + "(YYMMDDHH)" + blanks(13) +
            "RECEPTOR  (XR, YR, ZELEV, ZHILL, ZFLAG)" + blanks(4) + "OF TYPE" + blanks(2) + "GRID-ID",
        dashes,
        " ",
        "STACKS   HIGH   2ND HIGH VALUE IS      50.00000  ON 21070321: AT (     350.00,      -75.25,"
        "     3.00,     0.00,    0.00)  DC          ",
        std::string("         HIGH   5TH HIGH VALUE IS       0.00000  ON 00000000") + EMPTY_AT,
        "         HIGH  14TH HIGH VALUE IS      45.67891b ON 21070324: AT (     350.00,      -75.25,"
        "     3.00,     0.00,    0.00)  DC          ",
        "",
        "",
        " *** RECEPTOR TYPES:  GC = GRIDCART",
        blanks(22) + "GP = GRIDPOLR",
        blanks(22) + "DC = DISCCART",
        blanks(22) + "DP = DISCPOLR",
    };
    EXPECT_EQ(p[0], want);
}

TEST_F(PrtsumTest, FirstLineOfAGroupCarriesItsId)
{
    // With rank 14 alone, position 1 is the 14th high. The group id must stand on that line
    // because it is the group's first line, whatever its rank.
    run("3", 1, {14}, 14);
    s->grp.GRPID(1) = "STACKS";
    plumex::Results& r = s->res;
    r.HMAX(1, 1, 1, 1) = 45.67891;
    r.HMCLM(1, 1, 1, 1) = "b";
    r.HMDATE(1, 1, 1, 1) = 21070324;
    r.HMLOC(1, 1, 1, 1) = 1;
    plumex::prtsum(*s, s->fil.IOUNIT);
    const V page = only_page();
    // Ten lines, numbers 0 to 9, come before the first group line, so the page needs at least
    // eleven before page[10] is read.
    ASSERT_GE(page.size(), 11u);
    EXPECT_EQ(page[10], "STACKS   HIGH  14TH HIGH VALUE IS      45.67891b ON 21070324: AT (     350.00,      "
                        "-75.25,     3.00,     0.00,    0.00)  DC          ");
}

TEST_F(PrtsumTest, Titles)
{
    struct Case {
        const char* name;
        bool period, annual, multyear;
        int years;
        V lines;  // from the first line of the page
    };
    // The lines run only as far as the title block. With MULTYEAR a second title line stands
    // directly under the first; without it that line is blank. The plain PERIOD case has two years
    // as well, but its title does not mention them.
    const std::vector<Case> cases = {
        {"PERIOD", true, false, false, 2,
         {"", blanks(40) + "*** THE SUMMARY OF MAXIMUM PERIOD ( 17544 HRS) RESULTS ***", ""}},
        {"PERIOD, MULTYEAR", true, false, true, 2,
         {"", blanks(40) + "*** THE SUMMARY OF MAXIMUM PERIOD ( 17544 HRS) RESULTS ***",
          blanks(40) + "***    ACROSS      2 YEARS WITH THE MULTYEAR OPTION    ***", ""}},
        {"ANNUAL", false, true, false, 3,
         {"", blanks(35) + "*** THE SUMMARY OF MAXIMUM ANNUAL RESULTS AVERAGED OVER   3 YEARS ***", ""}},
        {"3-HR, MULTYEAR", false, false, true, 2,
         {"", blanks(48) + "*** THE SUMMARY OF HIGHEST  3-HR RESULTS ***",
          blanks(44) + "*** ACROSS      2 YEARS WITH THE MULTYEAR OPTION ***", ""}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The ANNUAL case also starts as a PERIOD run; the two flags set next decide which summary
        // is printed.
        run(c.period || c.annual ? "PERIOD" : "3", 1, {1}, 1);
        s->opt.PERIOD = c.period;
        s->opt.ANNUAL = c.annual;
        s->ctl.MULTYR = c.multyear;
        s->res.IANHRS = 17544;
        s->hr.NUMYRS = c.years;
        plumex::prtsum(*s, s->fil.IOUNIT);
        const auto p = pages();
        ASSERT_EQ(p.size(), 1u) << c.name;
        // Only as many lines as the case lists are compared; the rest of the page is covered by
        // the layout tests.
        EXPECT_EQ(V(p[0].begin(), p[0].begin() + static_cast<long>(c.lines.size())), c.lines) << c.name;
    }
}

TEST_F(PrtsumTest, GroupsPerPage)
{
    struct Case {
        const char* name;
        std::vector<int> ranks;
        int nhival, groups;
        std::vector<std::size_t> per_page;
    };
    // The numbers fit 50 / (ranks + 1) groups to a page, rounded down: 50 / 4 = 12, 50 / 2 = 25
    // and 50 / 50 = 1. Each case has one group more than fills a page, so a second page with one
    // group must follow.
    const std::vector<Case> cases = {
        {"ranks 1, 2 and 5", {1, 2, 5}, 5, 13, {12, 1}},
        {"rank 2 alone", {2}, 2, 26, {25, 1}},
        {"49 ranks", {}, 49, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        std::vector<int> ranks = c.ranks;
        // An empty list stands for the ranks 1 to nhival, which spares writing out 49 numbers.
        if (ranks.empty()) {
            for (int n = 1; n <= c.nhival; ++n) ranks.push_back(n);
        }
        run("24", c.groups, ranks, c.nhival);
        plumex::prtsum(*s, s->fil.IOUNIT);
        std::vector<std::size_t> per_page;
        for (const V& g : groups_of_pages(pages())) per_page.push_back(g.size());
        EXPECT_EQ(per_page, c.per_page) << c.name;
    }
}

TEST_F(PrtsumTest, PeriodWithoutARankPrintsNothing)
{
    // Neither period gets a rank from run, so the 1-hour period must be skipped without leaving an
    // empty page.
    run("1 24", 2, {}, 1);
    s->out.NHIAVE(1, 2) = 1;  // the 24-hour period alone
    plumex::prtsum(*s, s->fil.IOUNIT);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].at(1), blanks(48) + "*** THE SUMMARY OF HIGHEST 24-HR RESULTS ***");

    // Design-value runs get no short-term summary here.
    TearDown();
    SetUp();
    run("24", 1, {1}, 1);
    // Set after run, so the state differs from an ordinary 24-hour run with rank 1 only in this
    // flag.
    s->opt.PM25AVE = true;
    plumex::prtsum(*s, s->fil.IOUNIT);
    EXPECT_TRUE(report().empty());
}

TEST_F(PrtsumTest, PeriodSummaryOfNineGroups)
{
    run("PERIOD", 9, {}, 1);
    // Makes sure the PERIOD keyword in the averages was taken; otherwise the page checks below
    // would say nothing about the period summary.
    ASSERT_TRUE(s->opt.PERIOD);
    s->res.IANHRS = 8760;
    // Only the highest value of the first group is filled; the other places and groups print all
    // the same, and the page breaks depend on that.
    s->res.AMXVAL(1, 1, 1) = 12.5;
    s->res.IMXLOC(1, 1, 1) = 1;
    plumex::prtsum(*s, s->fil.IOUNIT);
    const auto p = pages();
    // Each group takes ten lines, and four groups fill a page: 9 = 4 + 4 + 1.
    EXPECT_EQ(groups_of_pages(p), (std::vector<V>{{"G1      ", "G2      ", "G3      ", "G4      "},
                                                  {"G5      ", "G6      ", "G7      ", "G8      "},
                                                  {"G9      "}}));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].at(4), blanks(36) + "** CONC OF OTHER    IN MICROGRAMS/M**3" + blanks(25) + " **");
    EXPECT_EQ(p[0].at(7), "GROUP ID" + blanks(23) + "AVERAGE CONC" + blanks(16) +
                              "RECEPTOR  (XR, YR, ZELEV, ZHILL, ZFLAG)  OF TYPE  GRID-ID");
    EXPECT_EQ(p[0].at(10), "G1        1ST HIGHEST VALUE IS      12.50000 AT (     350.00,      -75.25,     3.00,"
                          "     0.00,    0.00)  DC          ");
    // The legend once, after the last group.
    EXPECT_EQ(p[2].at(p[2].size() - 4), " *** RECEPTOR TYPES:  GC = GRIDCART");
    // The second page ends with the tenth line of G8, so no legend follows there.
    EXPECT_EQ(p[1].back().substr(0, 13), "         10TH");
}

TEST_F(PrtsumTest, SummaryFileCountsItsOwnPages)
{
    open(s->fil.ISUMUNT, dir / "summary.out", platform::FileStatus::replace);
    // A run with both kinds of period writes two pages in each call of prtsum, one for PERIOD and
    // one for 24-HR.
    run("24 PERIOD", 3, {1}, 1);
    ASSERT_TRUE(s->opt.PERIOD);
    plumex::prtsum(*s, s->fil.IOUNIT);
    // The second call brings the report to four pages, so a page count shared between the units
    // would start the file at page 5.
    plumex::prtsum(*s, s->fil.IOUNIT);
    plumex::prtsum(*s, s->fil.ISUMUNT);
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.ISUMUNT)));
    const V summary = read_lines(dir / "summary.out");
    EXPECT_EQ(page_numbers(summary), (V{"PAGE   1", "PAGE   2"}));
    const auto report_pages = pages();
    ASSERT_EQ(report_pages.size(), 4u);
    // The file's two pages equal those of the second report call; the same state gives the same
    // text on either unit.
    EXPECT_EQ(pages_of(summary), (std::vector<V>{report_pages[2], report_pages[3]}));
}

}  // namespace
