// End of a normal run: the PERIOD averages, the ten highest of each group,
// the order and choices of the report driver; and the rank labels of the
// table titles.
#include <cmath>
#include <string>
#include <vector>

#include "plumex/output/output.hpp"
#include "plumex/hourloop/tables.hpp"
#include "tables_fixture.hpp"

namespace {

using plumex_test::disccart_records;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// Drives the end-of-run code on a small state: run() sets up options, averaging periods, groups
// and receptors, results() follows it, and each test then writes totals or high values straight
// into the result arrays. The function under test reads those arrays in place of hours that were
// computed. Options that no record here sets, such as SCIM or PM25AVE, are assigned between run()
// and results(). The checks look at the arrays, the event file and the report pages.
class EndRunTest : public TablesTest {
protected:
    void run(const std::string& options, const std::string& averages, int receptors, int groups = 1,
             const std::string& ou = "")
    {
        TableRun r;
        r.options = options;
        r.averages = averages;
        r.groups = groups;
        r.receptors = disccart_records(receptors);
        r.ou = ou;
        start(r);
        for (int i = 1; i <= receptors; ++i) disccart(i, 0.0);
    }
};

TEST_F(EndRunTest, PeriodAveragesOverTheValidHours)
{
    struct Case {
        std::string options;
        bool scim;
        int hours, calm, missing, skipped;
        std::vector<double> before, after;  // one value per output type
    };
    // Valid hours are the total less calm and missing: 100 - 10 - 10 = 80, so a concentration of
    // 400 becomes 400 / 80 = 5. Deposition is a sum and stays 8, except under SCIM, where it is
    // scaled by skipped over valid hours: 8 * 2400 / 80 = 240.
    for (const Case& c : {
             Case{"CONC FLAT", false, 100, 10, 10, 0, {400.0}, {5.0}},
             Case{"CONC DDEP FLAT", true, 100, 10, 10, 2400, {400.0, 8.0}, {5.0, 240.0}},
             Case{"CONC DDEP FLAT", false, 100, 10, 10, 0, {400.0, 8.0}, {5.0, 8.0}},
             Case{"DDEP FLAT", false, 100, 10, 10, 0, {8.0}, {8.0}},
             // Every hour calm or missing: nothing divided, no NaN.
             Case{"CONC DDEP FLAT", true, 24, 20, 4, 48, {0.0, 0.0}, {0.0, 0.0}},
         }) {
        // The framework has already run SetUp once for the whole test, so each case first ends
        // that state and begins a new one; otherwise totals and options of the previous case would
        // carry over.
        TearDown();
        SetUp();
        run(c.options, "PERIOD", 2);
        s->opt.SCIM = c.scim;
        results(0);
        plumex::Results& r = s->res;
        r.IANHRS = c.hours;
        r.IANCLM = c.calm;
        r.IANMSG = c.missing;
        r.NSKIPTOT = c.skipped;
        // Only receptor 2 gets a total; receptor 1 stays at zero and must still be zero after the
        // division. Types count from 1 in the array and from 0 in the vectors.
        for (std::size_t t = 0; t < c.before.size(); ++t) r.ANNVAL(2, 1, static_cast<int>(t) + 1) = c.before[t];
        plumex::perave(*s);
        for (std::size_t t = 0; t < c.after.size(); ++t) {
            EXPECT_EQ(r.ANNVAL(2, 1, static_cast<int>(t) + 1), c.after[t]) << c.options << " type " << t + 1;
            EXPECT_EQ(r.ANNVAL(1, 1, static_cast<int>(t) + 1), 0.0);
        }
        // perave uses the shared ITYP as its loop counter and leaves it one past the last type, so
        // code that depends on ITYP must set it again.
        EXPECT_EQ(s->opt.ITYP, s->opt.NUMTYP + 1);
    }
}

TEST_F(EndRunTest, TenHighestOfEachGroup)
{
    run("CONC DDEP FLAT", "PERIOD", 12, 2);
    results(0);
    plumex::Results& r = s->res;
    // Group 1: ties keep receptor order; the 1 of receptor 12 equals the
    // tenth value and stays out; 0 and below never enter.
    const std::vector<double> g1{5, 3, 9, -3, 9, 7, 2, 8, 1, 2, 4, 1};
    for (int i = 1; i <= 12; ++i) r.ANNVAL(i, 1, 1) = g1[static_cast<std::size_t>(i - 1)];
    r.ANNVAL(2, 2, 1) = 1.5;
    r.ANNVAL(7, 2, 1) = 0.5;
    r.ANNVAL(1, 1, 2) = 99.0;  // another output type
    // hiper ranks only the type that ITYP names, which is why the 99 stored for type 2 must not
    // show up in any list below.
    s->opt.ITYP = 1;
    plumex::hiper(*s);

    const auto list = [&](int g, int t) {
        std::vector<std::pair<double, int>> l;
        for (int k = 1; k <= 10; ++k) l.emplace_back(r.AMXVAL(k, g, t), r.IMXLOC(k, g, t));
        return l;
    };
    using L = std::vector<std::pair<double, int>>;
    EXPECT_EQ(list(1, 1), (L{{9, 3}, {9, 5}, {8, 8}, {7, 6}, {5, 1}, {4, 11}, {3, 2}, {2, 7}, {2, 10}, {1, 9}}));
    // Unused places hold value 0 with receptor 0, so a receptor number of 0 means that there is no
    // entry.
    EXPECT_EQ(list(2, 1), (L{{1.5, 2}, {0.5, 7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(list(1, 2), L(10, {0.0, 0}));
}

TEST_F(EndRunTest, EventFileWithoutRankTablesGetsAnEmptyBlock)
{
    run("CONC FLAT", "1", 1);
    results(0);
    s->ctl.EVENTS = true;
    plumex::output(*s);
    EXPECT_EQ(events(), (V{"EV STARTING", "EV FINISHED"}));
    EXPECT_EQ(s->rs.PATH, "OU");
    EXPECT_TRUE(report().empty());

    // Without an event file nothing is written.
    TearDown();
    SetUp();
    run("CONC FLAT", "1", 1);
    results(0);
    plumex::output(*s);
    EXPECT_TRUE(events().empty());
}

TEST_F(EndRunTest, RankTablesWriteTheBlockOnceTypeByType)
{
    run("CONC DDEP FLAT", "24", 1, 1, "OU RECTABLE ALLAVE FIRST\n");
    results(1);
    s->out.NHIAVE(1, 1) = 1;
    s->ctl.EVENTS = true;
    // The two values differ only in the last index, the output type, so the reports can be told
    // apart by type.
    s->res.HIVALU(1, 1, 1, 1, 1) = 2.0;
    s->res.HIVALU(1, 1, 1, 1, 2) = 3.0;
    plumex::output(*s);
    const V ev = events();
    // Two of the four lines are the block's start and end, and the other two are the one event of
    // the first type. The 3.0 of the second type adds no event, though its maximum is still
    // stored.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev.front(), "EV STARTING");
    EXPECT_EQ(ev[1].substr(0, 23), "   EVENTPER H001H24001 ");
    EXPECT_EQ(ev[1].substr(ev[1].size() - 7), "2.00000");
    EXPECT_EQ(ev.back(), "EV FINISHED");
    // The rank tables of each type, then the result summary of each.
    const auto p = pages();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NE(p[0][1].find("AVERAGE CONCENTRATION"), std::string::npos);
    EXPECT_NE(p[1][1].find("DRY DEPOSITION"), std::string::npos);
    for (int k : {2, 3}) EXPECT_NE(p[k][1].find("THE SUMMARY OF HIGHEST 24-HR RESULTS"), std::string::npos);
    EXPECT_NE(p[2][7].find("AVERAGE CONC"), std::string::npos);
    EXPECT_NE(p[3][7].find("    DRY DEPO"), std::string::npos);
    EXPECT_EQ(s->res.HMAX(1, 1, 1, 2), 3.0);
}

TEST_F(EndRunTest, DesignValueRunsTakeTheRankTablesOnlyWithOneDailyPeriod)
{
    struct Case {
        std::string averages;
        bool pm25, no2;
        bool rank_tables;
    };
    // PM25AVE gives the rank tables with periods 24 and 1 but not with 24 alone; NO2AVE does not
    // give them even with two periods.
    for (const Case& c : {Case{"24 1", true, false, true}, Case{"24", true, false, false},
                          Case{"1 24", false, true, false}}) {
        TearDown();
        SetUp();
        run("CONC FLAT", c.averages, 1, 1, "OU RECTABLE ALLAVE FIRST\n");
        s->opt.PM25AVE = c.pm25;
        s->opt.NO2AVE = c.no2;
        results(1);
        for (int a = 1; a <= s->opt.NUMAVE; ++a) s->out.NHIAVE(1, a) = 1;
        plumex::output(*s);
        bool high_value_title = false;
        for (const auto& page : pages()) {
            if (page.size() > 1 && page[1].find("1ST HIGHEST") != std::string::npos) high_value_title = true;
        }
        EXPECT_EQ(high_value_title, c.rank_tables) << c.averages;
        // Either table writes the EV block whether or not an event file was
        // asked for; that of the design values is empty.
        const V ev = events();
        // Each period's highest value takes two event lines, so periods 24 and 1 give 2 + 2 * 2 =
        // 6 lines.
        if (c.rank_tables) EXPECT_EQ(ev.size(), 2u + 2u * static_cast<std::size_t>(s->opt.NUMAVE)) << c.averages;
        else EXPECT_EQ(ev, (V{"EV STARTING", "EV FINISHED"})) << c.averages;
    }
}

TEST_F(EndRunTest, EndOfRunAveragesRanksAndReports)
{
    run("CONC FLAT", "24 PERIOD", 3, 1, "OU RECTABLE ALLAVE FIRST\n");
    results(1);
    s->out.NHIAVE(1, 1) = 1;
    s->ctl.EVENTS = true;
    s->hr.NTOTHRS = 48;
    plumex::Results& r = s->res;
    r.IANHRS = 48;
    r.IANCLM = 8;
    r.ANNVAL(1, 1, 1) = 20.0;
    r.ANNVAL(3, 1, 1) = 60.0;
    r.HIVALU(2, 1, 1, 1, 1) = 4.0;
    r.NHIDAT(2, 1, 1, 1, 1) = 21010224;
    // Averaging has to come before ranking: with 48 - 8 = 40 valid hours, 60 becomes 1.5 and 20
    // becomes 0.5, and the list must hold 1.5 rather than the total of 60. Receptor 3 therefore
    // leads receptor 1.
    EXPECT_TRUE(plumex::end_of_run(*s));
    EXPECT_EQ(r.ANNVAL(3, 1, 1), 1.5);
    EXPECT_EQ(r.AMXVAL(1, 1, 1), 1.5);
    EXPECT_EQ(r.IMXLOC(1, 1, 1), 3);
    EXPECT_EQ(r.IMXLOC(2, 1, 1), 1);
    EXPECT_EQ(r.HMLOC(1, 1, 1, 1), 2);
    const V ev = events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[1], "   EVENTPER H001H24001  24  G1         21010224           4.00000");
}

TEST_F(EndRunTest, RankLabels)
{
    // The number is right-aligned in three columns before its suffix. The last two digits decide
    // first: 11 to 13 take TH, so 311 is 311TH, while 101 and 121 go by their last digit and take
    // ST.
    const std::vector<std::pair<int, std::string>> cases{
        {1, "  1ST"},   {2, "  2ND"},   {3, "  3RD"},   {4, "  4TH"},   {10, " 10TH"},  {11, " 11TH"},
        {12, " 12TH"},  {13, " 13TH"},  {19, " 19TH"},  {20, " 20TH"},  {21, " 21ST"},  {22, " 22ND"},
        {23, " 23RD"},  {31, " 31ST"},  {42, " 42ND"},  {53, " 53RD"},  {100, "100TH"}, {101, "101ST"},
        {111, "111TH"}, {112, "112TH"}, {114, "114TH"}, {121, "121ST"}, {200, "200TH"}, {311, "311TH"},
        {723, "723RD"}, {999, "999TH"}};
    for (const auto& [n, label] : cases) EXPECT_EQ(plumex::rank_label(*s, n).str(), label) << n;
}

}  // namespace
