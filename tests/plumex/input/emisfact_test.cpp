// SO EMISFACT: tables of emission factors by qualifier, over one or more
// records.
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/input/soset.hpp"

namespace {

using plumex_test::StateTest;
using plumex_test::series;
using plumex_test::series_text;
using V = std::vector<std::string>;

class EmisfactTest : public StateTest {
protected:
    // Three point sources; the pre-scan sizes the tables for the largest
    // qualifier of the extra records.
    void run(const V& extra)
    {
        size_and_feed({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO LOCATION S2 POINT 0 0 0",
                       "SO LOCATION S3 POINT 0 0 0"},
                      extra);
    }
    // Factor values 1 to n of source isrc.
    std::vector<double> factors(int isrc, int n) { return plumex_test::column(s->src.QFACT, isrc, 1, n); }
    int count(int isrc) { return s->src.IWRK2(isrc, 4); }
};

TEST_F(EmisfactTest, AMonthTableTakesTwelveValues)
{
    run({"SO EMISFACT S1 MONTH" + series_text(1, 13), "SO EMISFACT S2 MONTH" + series_text(1, 11)});
    // One message for the one value beyond the table; the short table is
    // left to the checks at the end of the pathway.
    EXPECT_EQ(message_ids(), V{"E231 QFACT Src001"});
    EXPECT_EQ(factors(1, 12), series(1, 12));
    EXPECT_EQ(count(1), 13);
    EXPECT_EQ(s->src.QFLAG(1), "MONTH");
    EXPECT_EQ(count(2), 11);
    EXPECT_FALSE(s->out.L_DAYOFWEEKOPTS);
}

TEST_F(EmisfactTest, RecordsContinueTheTableAndRepeatCountsFillIt)
{
    run({"SO EMISFACT S1 HROFDY" + series_text(1, 12), "SO EMISFACT S1 HROFDY" + series_text(13, 24),
         "SO EMISFACT S2 MONTH 6*1.0 6*0.5 0*7", "SO EMISFACT S3 SEASON 1 X 2 -3 4"});
    EXPECT_EQ(factors(1, 24), series(1, 24));
    EXPECT_EQ(count(1), 24);
    EXPECT_EQ(factors(2, 12), (std::vector<double>{1, 1, 1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(count(2), 12);
    // A field that is no number is passed over; a negative factor is kept.
    EXPECT_EQ(factors(3, 4), (std::vector<double>{1, 2, -3, 4}));
    EXPECT_EQ(message_ids(), (V{"E208 EMISFACT", "E209 EMISFACT"}));
}

TEST_F(EmisfactTest, ARangeFillsEachOfItsSources)
{
    run({"SO EMISFACT S1-S3 SEASON 0.5 1.5 2.5 3.5"});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(factors(i, 4), (std::vector<double>{0.5, 1.5, 2.5, 3.5})) << i;
        EXPECT_EQ(s->src.QFLAG(i), "SEASON") << i;
    }
    EXPECT_TRUE(message_ids().empty());
}

TEST_F(EmisfactTest, ALaterQualifierContinuesAfterTheValuesStored)
{
    run({"SO EMISFACT S1 SEASON 1 2", "SO EMISFACT S1 MONTH 3 4"});
    EXPECT_EQ(s->src.QFLAG(1), "MONTH");
    EXPECT_EQ(factors(1, 4), series(1, 4));
    EXPECT_EQ(count(1), 4);
}

TEST_F(EmisfactTest, QualifiersAndSourcesThatAreRefused)
{
    struct Case { const char* line; V ids; } cases[] = {
        {"SO EMISFACT S1 SEASONAL 1 2 3 4", {"E203 QFLAG"}},
        {"SO EMISFACT S1 HOURLY 1", {"E203 QFLAG"}},
        {"SO EMISFACT S1 ANNUAL 1", {"E203 QFLAG"}},
        {"SO EMISFACT S1-S2 WEEKDAY 1", {"E203 QFLAG", "E203 QFLAG"}},
        {"SO EMISFACT S9 MONTH 1", {"E300 EMISFACT"}},
        {"SO EMISFACT S3-S1 MONTH 1", {"E203 SRCRANGE"}},
        {"SO EMISFACT S1 MONTH", {"E201 EMISFACT"}},
        {"SO EMISFACT", {"E200 EMISFACT"}},
    };
    for (const auto& c : cases) {
        fresh();
        run({"SO EMISFACT S3 MONTH 1", c.line});
        EXPECT_EQ(message_ids(), c.ids) << c.line;
        EXPECT_EQ(count(1), 0) << c.line;
        EXPECT_EQ(count(2), 0) << c.line;
    }
}

TEST_F(EmisfactTest, ATableLargerThanTheRunsLargestIsRefused)
{
    // The pre-scan sizes the tables for MONTH; an HROFDY table then does
    // not fit (the runstream is fed without that record being counted).
    size("SO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO EMISFACT S1 MONTH 1\n");
    feed({"SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO EMISFACT S1 HROFDY 1"});
    EXPECT_EQ(message_ids(), V{"E260 NQF =    12"});
    EXPECT_EQ(count(1), 0);
}

TEST_F(EmisfactTest, DayOfWeekTablesTurnOnTheDayOfWeek)
{
    run({"SO EMISFACT S1 MHRDOW7 2016*1.5", "SO EMISFACT S2 HRDOW 72*2"});
    EXPECT_TRUE(s->out.L_DAYOFWEEKOPTS);
    EXPECT_EQ(count(1), 2016);
    EXPECT_EQ(s->src.QFACT(2016, 1), 1.5);
    EXPECT_EQ(count(2), 72);
    EXPECT_TRUE(message_ids().empty());
}

TEST_F(EmisfactTest, TheSurplusDetailNamesLargeSourceIndicesInFiveDigits)
{
    V lines{"SO STARTING"};
    for (int i = 1; i <= 1001; ++i) lines.push_back("SO LOCATION S" + std::to_string(i) + " POINT 0 0 0");
    lines.push_back("SO EMISFACT S1001 SEASON 1 2 3 4 5");
    size_and_feed(lines);
    EXPECT_EQ(message_ids(), V{"E231 QF Src01001"});
}

TEST_F(EmisfactTest, AHugeRepeatCountEndsWithTheMessageLimit)
{
    run({"SO EMISFACT S1 SEASON 2000000000*1.0 2000000000*1.0"});
    EXPECT_EQ(factors(1, 4), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(count(1), 2147483647);
    // 998 surplus messages, then the line that the limit is reached.
    const V ids = message_ids();
    ASSERT_EQ(ids.size(), 999u);
    EXPECT_EQ(ids.front(), "E231 QFACT Src001");
    EXPECT_EQ(ids.back(), "E999");
}

}  // namespace
