// The table-driven keyword dispatcher: the order of its stages (rules
// before counting, before the repeat test and before the handler), the
// three repeat rules, counting after the handler, and E110.
#include "plumex/framework/dispatch.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using namespace plumex;
using plumex_test::StateTest;
using V = std::vector<std::string>;

// A handler and two rules that leave a trace.
void handler(State& s) { Record(s, "HANDLER").info("440", "handled"); }
bool stops(Record& r)
{
    r.warning("385", "stops");
    return false;
}
bool goes_on(Record& r)
{
    r.warning("385", "goes on");
    return true;
}

using enum CoSlot;
constexpr Repeat ONCE = Repeat::refused;

constexpr std::array<Keyword<CoSlot>, 8> TABLE = {{
    {"TITLEONE", TITLEONE, handler, ONCE},
    {"TITLETWO", TITLETWO, handler, Repeat::noted},
    {"MODELOPT", MODELOPT, handler, Repeat::any},
    {"AVERTIME", AVERTIME, handler, Repeat::any, {{Stage::before_count, stops}}},
    {"POLLUTID", POLLUTID, handler, ONCE,
     {{{Stage::before_handler, stops}, {Stage::before_repeat, goes_on}}}},
    {"HALFLIFE", HALFLIFE, handler, Repeat::noted, {}, Count::last},
    {"DCAYCOEF", DCAYCOEF, nullptr, ONCE, {NORMAL_RUN_ONLY}},
    {"STARTING", STARTING, nullptr, ONCE},
}};

class DispatchTest : public StateTest {
protected:
    // The keyword of each record dispatched through TABLE, twice.
    V twice(const std::string& keyword)
    {
        fresh();
        for (int i = 0; i < 2; ++i) {
            take("CO " + keyword, i + 1);
            dispatch(*s, "TESTCARD", TABLE);
        }
        V out;
        for (const plumex_test::Message& m : message_records()) {
            out.push_back(std::to_string(m.line) + " " + m.module + " " + m.id());
        }
        return out;
    }
};

TEST_F(DispatchTest, StagesAndRepeats)
{
    struct Case {
        std::string keyword;
        V messages;  // line, module and message of the two records
        int count;   // the keyword's counter after both
    };
    const std::vector<Case> cases = {
        {"TITLEONE", {"1 HANDLER I440 handled", "2 TESTCARD E135 TITLEONE"}, 2},
        {"TITLETWO",
         {"1 HANDLER I440 handled", "2 TESTCARD E135 TITLETWO", "2 HANDLER I440 handled"}, 2},
        {"MODELOPT", {"1 HANDLER I440 handled", "2 HANDLER I440 handled"}, 2},
        // A rule before counting that stops: not counted, not handled.
        {"AVERTIME", {"1 TESTCARD W385 stops", "2 TESTCARD W385 stops"}, 0},
        // Rules run by stage, not by their place in the table; a refused
        // repeat stops the record before the rules of the handler stage.
        {"POLLUTID",
         {"1 TESTCARD W385 goes on", "1 TESTCARD W385 stops", "2 TESTCARD W385 goes on",
          "2 TESTCARD E135 POLLUTID"},
         2},
        // Counted after the handler: the repeat is noted after it.
        {"HALFLIFE",
         {"1 HANDLER I440 handled", "2 HANDLER I440 handled", "2 TESTCARD E135 HALFLIFE"}, 2},
        {"STARTING", {"2 TESTCARD E135 STARTING"}, 2},  // no handler
        {"FINISHED", {"1 TESTCARD E110 FINISHED", "2 TESTCARD E110 FINISHED"}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(twice(c.keyword), c.messages) << c.keyword;
        int count = 0;
        for (const auto& k : TABLE) {
            if (k.key == c.keyword) count = counter(*s, k.slot);
        }
        EXPECT_EQ(count, c.count) << c.keyword;
    }
}

TEST_F(DispatchTest, NormalRunOnlyKeywordsAreNoKeywordsOfAnEventOnlyRun)
{
    EXPECT_EQ(twice("DCAYCOEF"), (V{"2 TESTCARD E135 DCAYCOEF"}));
    EXPECT_EQ(counter(*s, DCAYCOEF), 2);

    fresh();
    s->sz.EVONLY = true;
    take("CO DCAYCOEF", 1);
    dispatch(*s, "TESTCARD", TABLE);
    EXPECT_EQ(message_ids(), V{"E110 DCAYCOEF"});
    EXPECT_EQ(counter(*s, DCAYCOEF), 0);
}

TEST(Slots, CountersAndLabelsAreNumberedFromOne)
{
    auto state = std::make_unique<State>();
    State& s = *state;
    counter(s, SoSlot::BLPINPUT) = 4;
    counter(s, ReSlot::FINISHED) = 1;
    EXPECT_EQ(s.kw.ISSTAT[42], 4);
    EXPECT_EQ(s.kw.IRSTAT[49], 1);
    EXPECT_TRUE(given(s, ReSlot::FINISHED));
    EXPECT_FALSE(given(s, MeSlot::FINISHED));
    modops(s, 25) = "BUOYLINE";
    EXPECT_EQ(s.hdr.MODOPS[24], "BUOYLINE");
}

}  // namespace
