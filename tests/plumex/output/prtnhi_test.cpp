// The high-value tables driver: the maxima of the selected ranks over all
// receptors and the EV block of the temporary event file.
#include <string>
#include <vector>

#include "plumex/output/reports.hpp"
#include "tables_fixture.hpp"

namespace {

using plumex_test::disccart_records;
using plumex_test::TableRun;
using plumex_test::TablesTest;
using V = std::vector<std::string>;

// run() makes the model and empty ranked values, select() marks the ranks to be tabulated, and the
// test fills HIVALU and its date and flag arrays before calling prtnhi. Three results are then
// examined: the maxima left in HMAX and its companions, the printed pages, and the event lines.
// The RECTABLE record passed to the setup does not mark ranks for prtnhi; without select() or a
// direct store in NHIAVE a period has none.
class PrtnhiTest : public TablesTest {
protected:
    // Discrete receptors at (10 i, 0), the averaging periods and groups
    // given; the selected ranks are set per test.
    void run(const std::string& averages, int groups, int receptors, int nhival, int types = 1)
    {
        TableRun r;
        r.options = types == 1 ? "CONC FLAT" : "CONC DDEP FLAT";
        r.averages = averages;
        r.groups = groups;
        r.receptors = disccart_records(receptors);
        r.ou = "OU RECTABLE ALLAVE " + std::to_string(nhival) + "\n";
        start(r);
        for (int i = 1; i <= receptors; ++i) disccart(10.0 * i, 0.0);
        results(nhival);
        s->rs.PATH = "OU";
    }
    void select(int iave, std::initializer_list<int> ranks)
    {
        for (int n : ranks) s->out.NHIAVE(n, iave) = 1;
    }
};

TEST_F(PrtnhiTest, MaximaOfTheSelectedRanksByPosition)
{
    run("24", 1, 3, 9);
    select(1, {2, 5, 9});
    plumex::Results& r = s->res;
    // Rank 2: receptor 2 highest. Rank 5: receptors 1 and 3 tie. Rank 9:
    // nothing above zero.
    r.HIVALU(1, 2, 1, 1, 1) = 4.0;
    r.HIVALU(2, 2, 1, 1, 1) = 6.0;
    r.NHIDAT(2, 2, 1, 1, 1) = 21010524;
    r.HCLMSG(2, 2, 1, 1, 1) = "c";
    // The tie goes to the lower receptor number, 1, together with its date, so a later equal value
    // must not replace the one found.
    r.HIVALU(1, 5, 1, 1, 1) = 3.0;
    r.NHIDAT(1, 5, 1, 1, 1) = 21020324;
    r.HIVALU(3, 5, 1, 1, 1) = 3.0;
    r.NHIDAT(3, 5, 1, 1, 1) = 21030324;
    // The search starts from zero, so a negative value is not taken as a maximum: value, date and
    // receptor stay 0.
    r.HIVALU(2, 9, 1, 1, 1) = -1.0;
    s->opt.ITYP = 1;
    plumex::prtnhi(*s);

    struct Max {
        double v;
        int date;
        std::string flag;
        int loc;
        bool operator==(const Max&) const = default;
    };
    std::vector<Max> got;
    // The first index of HMAX is the position among the selected ranks and not the rank: ranks 2,
    // 5 and 9 are at 1, 2 and 3. Position 4 is read to show that it stays untouched.
    for (int j = 1; j <= 4; ++j)
        got.push_back({r.HMAX(j, 1, 1, 1), r.HMDATE(j, 1, 1, 1), r.HMCLM(j, 1, 1, 1).str(), r.HMLOC(j, 1, 1, 1)});
    const std::vector<Max> want{{6.0, 21010524, "c", 2}, {3.0, 21020324, " ", 1}, {0.0, 0, " ", 0}, {0.0, 0, " ", 0}};
    EXPECT_EQ(got, want);
    // One table per selected rank (one page each: one group, three receptors).
    EXPECT_EQ(pages().size(), 3u);
}

TEST_F(PrtnhiTest, EventBlockOfTheFirstOutputType)
{
    // Two periods and five groups, two event lines for each combination and the two lines around
    // the block: 22 in all.
    run("8 MONTH", 5, 2, 3);
    select(1, {3});
    select(2, {2});
    plumex::Results& r = s->res;
    s->rec.AXR(2) = 150.5;
    s->rec.AYR(2) = -20.25;
    s->rec.AZELEV(2) = 10.0;
    s->rec.AZHILL(2) = 12.5;
    s->rec.AZFLAG(2) = 1.5;
    r.HIVALU(2, 3, 2, 1, 1) = 25.5;
    r.NHIDAT(2, 3, 2, 1, 1) = 90010316;
    // Rank 2 and group 5 of the second period, MONTH, at receptor 1, which run() placed at (10,
    // 0).
    r.HIVALU(1, 2, 5, 2, 1) = 0.125;
    r.NHIDAT(1, 2, 5, 2, 1) = 90013124;
    s->opt.ITYP = 1;
    plumex::prtnhi(*s);

    // A group without a maximum still gets its two lines, with zeros for the place, the heights,
    // the date and the value.
    const std::string zero_loc = " XR=        0.000000 YR=        0.000000     0.0000     0.0000     0.0000";
    V want{"EV STARTING"};
    // The events of the five groups of a period: zero events but group g's.
    const auto period = [&](const std::string& prefix, const std::string& hours, int g, const V& lines) {
        for (int k = 1; k <= 5; ++k) {
            if (k == g) {
                want.insert(want.end(), lines.begin(), lines.end());
                continue;
            }
            const std::string name = prefix + std::to_string(k);
            want.push_back("   EVENTPER " + name + hours + "  G" + std::to_string(k) + "         00000000           0.00000");
            want.push_back("   EVENTLOC " + name + zero_loc);
        }
    };
    // An event name is H and the rank in three digits, H and the hours in two, then the group in
    // three: H003, H08 and 002.
    period("H003H0800", "   8", 2,
           {"   EVENTPER H003H08002   8  G2         90010316          25.50000",
            "   EVENTLOC H003H08002 XR=      150.500000 YR=      -20.250000    10.0000    12.5000     1.5000"});
    // MONTH counts as 720 hours. The name has room for only two digits and takes 72, while the
    // field after the name shows 720.
    period("H002H7200", " 720", 5,
           {"   EVENTPER H002H72005 720  G5         90013124           0.12500",
            "   EVENTLOC H002H72005 XR=       10.000000 YR=        0.000000     0.0000     0.0000     0.0000"});
    want.push_back("EV FINISHED");
    EXPECT_EQ(events(), want);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PrtnhiTest, OtherOutputTypesWriteNoEvents)
{
    run("24", 1, 2, 1, 2);
    select(1, {1});
    s->res.HIVALU(2, 1, 1, 1, 2) = 9.0;
    // With type 2 not even the EV STARTING line is written, but the maxima and the table are still
    // produced.
    s->opt.ITYP = 2;
    plumex::prtnhi(*s);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(s->res.HMAX(1, 1, 1, 2), 9.0);
    EXPECT_EQ(s->res.HMLOC(1, 1, 1, 2), 2);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0][1].find("24-HR     DRY DEPOSITION      VALUES"), std::string::npos) << p[0][1];
}

TEST_F(PrtnhiTest, PeriodWithoutRanksGetsNothing)
{
    run("1 24", 1, 1, 1);
    select(2, {1});
    // Larger than the value of period 2, so it would be noticed if the unselected period were
    // searched as well.
    s->res.HIVALU(1, 1, 1, 1, 1) = 5.0;  // period 1: no rank selected
    s->res.HIVALU(1, 1, 1, 2, 1) = 2.0;
    s->opt.ITYP = 1;
    plumex::prtnhi(*s);
    EXPECT_EQ(s->res.HMAX(1, 1, 1, 1), 0.0);
    EXPECT_EQ(s->res.HMAX(1, 1, 2, 1), 2.0);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0][1].find("1ST HIGHEST 24-HR"), std::string::npos) << p[0][1];
    const V ev = events();
    // One event of two lines between the opening and closing lines.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[1].substr(0, 26), "   EVENTPER H001H24001  24");

    // No period with a rank: the two lines of an empty block.
    TearDown();
    SetUp();
    run("1", 1, 1, 1);
    s->opt.ITYP = 1;
    plumex::prtnhi(*s);
    EXPECT_EQ(events(), (V{"EV STARTING", "EV FINISHED"}));
    EXPECT_TRUE(pages().empty());
}

TEST_F(PrtnhiTest, GroupsBeyondTheNameLimitAreNamed999WithW235)
{
    // Without networks or discrete receptors the tables print nothing.
    run("1", 1000, 0, 1);
    s->out.NHIAVE(1, 1) = 1;
    s->opt.ITYP = 1;
    plumex::prtnhi(*s);
    const V ev = events();
    // 2 x 1000 + 2 lines. The event of group g starts at index 2g - 1, so groups 999 and 1000 are
    // at 1997 and 1999.
    ASSERT_EQ(ev.size(), 2002u);
    EXPECT_EQ(ev[1997].substr(0, 32), "   EVENTPER H001H01999   1  G999");
    // The group part of the name stops at 999, so the last two events share a name and only the
    // group column differs. Group 999 itself raises no warning.
    EXPECT_EQ(ev[1999].substr(0, 33), "   EVENTPER H001H01999   1  G1000");
    EXPECT_EQ(message_keys(), V{"W235|PRTNHI|01hr IG=1000"});
    // The path in the message is the one run() stored in s->rs.PATH.
    EXPECT_EQ(message_records().at(0).path, "OU");
}

}  // namespace
