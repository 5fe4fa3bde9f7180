// The working object of the source calculations: its starting values and
// the sink that keeps messages and debug records in the order they were
// raised.
#include "plumex/plume/work.hpp"

#include <gtest/gtest.h>

#include "../prescan_fixture.hpp"
#include "plumex/framework/state.hpp"

namespace {

using plumex_test::RunstreamTest;

class WorkTest : public RunstreamTest {};

TEST_F(WorkTest, SizeWorkGivesTheStartingValues)
{
    s->sz.NPDMAX = 2;
    s->sz.NVMAX = 8;
    plumex::Work w;
    w.DQCORG = 0.5;
    w.WQCOR = {0.25};
    plumex::size_work(*s, w);
    EXPECT_EQ(w.XVERT.size(), 9u);
    EXPECT_EQ(w.YVERT.size(), 9u);
    for (const auto* v : {&w.PDIAM, &w.PHI, &w.PDENS, &w.VGRAV, &w.TSTOP, &w.VDEP, &w.SCHMIDT,
                          &w.PSCVRT, &w.WASHOUT, &w.ECOLL, &w.EFRAC, &w.QPART})
        EXPECT_EQ(*v, (std::vector<double>{0.0, 0.0}));
    // Depletion factors: 1 means no depletion.
    EXPECT_EQ(w.DQCOR, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(w.WQCOR, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(w.DQCORG, 1.0);
    EXPECT_EQ(w.WQCORG, 1.0);
    // The hourly values by output type: one for each of the four types.
    EXPECT_EQ(w.HRVAL.size(), 4u);
    EXPECT_EQ(w.QORVAL.size(), 4u);
    EXPECT_EQ(w.PRMVAL.size(), 4u);

    s->sz.NPDMAX = 0;
    s->sz.NVMAX = 0;
    plumex::size_work(*s, w);
    EXPECT_TRUE(w.PDIAM.empty() && w.DQCOR.empty() && w.XVERT.empty());
}

TEST_F(WorkTest, FlushWritesMessagesAndRecordsInTheOrderRaised)
{
    plumex::Sink sink;
    const platform::Format* f = s->io.format("(1X,'REC ',I3,F8.2)");
    ASSERT_NE(f, nullptr);
    const int msg = s->msg.IERUNT;
    s->rs.ILINE = 7;
    sink.message("CN", "PCALC", 'W', "320", "DETAIL1");
    const platform::Value v1[] = {1, 2.5};
    EXPECT_EQ(sink.record(msg, *f, v1), platform::Status::ok);
    sink.record_text(s->fil.IOUNIT, " to the report\n");
    sink.message("CN", "VCALC", 'I', "440", "DETAIL2");
    const platform::Value v2[] = {2, -1.0};
    EXPECT_TRUE(platform::ok(sink.record(msg, *f, v2)));
    EXPECT_FALSE(sink.empty());
    EXPECT_TRUE(messages().empty());  // nothing is written before the flush

    plumex::flush(*s, sink);
    const V m = messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].substr(0, 7), "CN W320");
    EXPECT_NE(m[0].find("PCALC"), std::string::npos);
    EXPECT_NE(m[0].find("DETAIL1"), std::string::npos);
    EXPECT_EQ(m[1], " REC   1    2.50");
    EXPECT_EQ(m[2].substr(0, 7), "CN I440");
    EXPECT_NE(m[2].find("DETAIL2"), std::string::npos);
    EXPECT_EQ(m[3], " REC   2   -1.00");
    EXPECT_EQ(report(), V{" to the report"});
    EXPECT_TRUE(sink.empty());
    EXPECT_FALSE(s->msg.RUNERR);
    EXPECT_FALSE(s->msg.FATAL);

    // A fatal message counts as any other; RUNERR comes from the sink's flag.
    sink.message("CN", "PCALC", 'E', "400", "");
    sink.runerr = true;
    plumex::flush(*s, sink);
    EXPECT_TRUE(s->msg.FATAL);
    EXPECT_TRUE(s->msg.RUNERR);
    EXPECT_EQ(s->msg.NFATAL, 1);
    EXPECT_EQ(messages().size(), 5u);
    EXPECT_TRUE(sink.empty());
    EXPECT_FALSE(sink.runerr);
}

}  // namespace
