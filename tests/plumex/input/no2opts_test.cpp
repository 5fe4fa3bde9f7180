// CO ARMRATIO, NO2EQUIL, NO2STACK and LOW_WIND.
#include <string>

#include "handler_fixture.hpp"

namespace {

using plumex_test::HandlerTest;
using plumex_test::V;

// Adds nothing to HandlerTest; it gives these tests a suite name of their own.
class No2OptsTest : public HandlerTest {};

TEST_F(No2OptsTest, ArmRatioBoundsAndTheirMessages)
{
    // DFAULT turns some warnings into errors: a minimum of 0.2 draws W380 without it and E380 with
    // it. Bounds are stored even when refused, and a maximum below the minimum is reported in
    // place of the check against 0.9. In "0.5 2*0.9" the minimum is kept because it was read
    // before the bad field, while a lone 0.5 fails the field count and stores nothing.
    struct Case {
        const char* values;
        bool dfault;
        V messages;
        double min, max;  // stored bounds (0 where not read)
    } cases[] = {
        {"0.5 0.9", false, {}, 0.5, 0.9},
        {"0.5 0.9 0.7", false, {}, 0.5, 0.9},
        {"0.5 1.0", true, {}, 0.5, 1.0},
        {"0.2 0.9", false, {"W380 ARM2Min <0.5"}, 0.2, 0.9},
        {"0.2 0.9", true, {"E380 ARM2Min <0.5"}, 0.2, 0.9},
        {"0.6 0.5", false, {"W380 ARM2Min >0.5", "E380 ARM2 Max<Min"}, 0.6, 0.5},
        {"0.6 0.95", true, {"W380 ARM2Min >0.5"}, 0.6, 0.95},
        {"0 0.9", false, {"E380 ARM2Min <= 0"}, 0.0, 0.9},
        {"1.2 0.95", false, {"E380 ARM2Min > 1", "E380 ARM2 Max<Min"}, 1.2, 0.95},
        {"0.5 0.8", false, {"W380 ARM2Max <0.9"}, 0.5, 0.8},
        {"0.5 0.8", true, {"E380 ARM2Max <0.9"}, 0.5, 0.8},
        {"0.5 1.1", false, {"E380 ARM2Max > 1"}, 0.5, 1.1},
        {"0.5 -1", false, {"E380 ARM2Max <= 0"}, 0.5, -1.0},
        {"X 0.9", false, {"E208 ARMRATIO"}, 0.0, 0.0},
        {"0.5 2*0.9", false, {"E208 ARMRATIO"}, 0.5, 0.0},
        {"0.5", false, {"E201 ARMRATIO"}, 0.0, 0.0},
        {"", false, {"E201 ARMRATIO"}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        sized("CONC ARM2");
        // Set by hand after sized(), which makes a new state and would wipe it. No MODELOPT record
        // is fed, so the bounds start at 0.
        s->opt.DFAULT = c.dfault;
        EXPECT_EQ(run({std::string("CO ARMRATIO ") + c.values}), c.messages)
            << c.values << (c.dfault ? " DFAULT" : "");
        EXPECT_DOUBLE_EQ(s->opt.ARM2_MIN, c.min) << c.values;
        EXPECT_DOUBLE_EQ(s->opt.ARM2_MAX, c.max) << c.values;
        // A case without messages has no first module to look at.
        if (!c.messages.empty()) {
            EXPECT_EQ(modules()[0], "ARM2_Ratios");
        }
    }
}

TEST_F(No2OptsTest, EquilibriumRatio)
{
    // Both limits, 0.1 and 1.0, are allowed values. A number outside them is reported but stored,
    // whereas a record that cannot be read leaves the default 0.9.
    struct Case { const char* values; V messages; double stored; } cases[] = {
        {"0.1", {}, 0.1},
        {"1.0", {}, 1.0},
        {"0.09", {"E380 NO2Equil"}, 0.09},
        {"1.01", {"E380 NO2Equil"}, 1.01},
        {"", {"E200 NO2EQUIL"}, 0.9},
        {"0.5 0.6", {"E202 NO2EQUIL"}, 0.9},
        {"2*0.5", {"E208 NO2EQUIL"}, 0.9},
    };
    for (const Case& c : cases) {
        sized("CONC OLM");
        EXPECT_EQ(run({std::string("CO NO2EQUIL ") + c.values}), c.messages) << c.values;
        EXPECT_DOUBLE_EQ(s->opt.NO2EQUIL, c.stored) << c.values;
    }
}

TEST_F(No2OptsTest, InStackRatioFillsEverySource)
{
    // sized() declares the two sources S1 and S2, so indexes 1 and 2 cover every source of the
    // run.
    sized("CONC PVMRM");
    EXPECT_EQ(run({"CO NO2STACK 0.2"}), V{});
    EXPECT_DOUBLE_EQ(s->opt.NO2STACK, 0.2);
    EXPECT_DOUBLE_EQ(s->opt.ANO2_RATIO(1), 0.2);
    EXPECT_DOUBLE_EQ(s->opt.ANO2_RATIO(2), 0.2);

    // Unlike a good value, none of these may reach the sources, whether it fails on range, form or
    // field count.
    struct Case { const char* values; V messages; } cases[] = {
        {"1.5", {"E380 NO2Stack"}},
        {"-0.1", {"E380 NO2Stack"}},
        {"2*0.1", {"E208 NO2STACK"}},
        {"", {"E200 NO2STACK"}},
        {"0.1 0.2", {"E202 NO2STACK"}},
    };
    for (const Case& c : cases) {
        sized("CONC OLM");
        EXPECT_EQ(run({std::string("CO NO2STACK ") + c.values}), c.messages) << c.values;
        // No ratio was given to any source.
        EXPECT_DOUBLE_EQ(s->opt.ANO2_RATIO(1), -9.0) << c.values;
        EXPECT_DOUBLE_EQ(s->opt.ANO2_RATIO(2), -9.0) << c.values;
    }
    // Reads the state left by the last case, whose E202 is the only message drawn.
    EXPECT_EQ(modules()[0], "NO2STK");
}

TEST_F(No2OptsTest, LowWindValues)
{
    // Each value is judged on its own: in "X 0.5" the first keeps 0.2 and the second is still
    // stored. One out of range is stored along with its error. A fourth value passes without a
    // message, but a fifth fails the field count and nothing is stored.
    struct Case {
        const char* values;
        V messages;
        double svmin, wsmin, franmax;  // as stored; the MODELOPT values where not given
    } cases[] = {
        {"0.3", {"W111 0.3000"}, 0.3, 0.2828, 1.0},
        {"0.01 1.001 0", {"W111 0.0100", "W112 1.0010", "W113 0.0000"}, 0.01, 1.001, 0.0},
        {"0.3 0.5 0.9 7", {"W111 0.3000", "W112 0.5000", "W113 0.9000"}, 0.3, 0.5, 0.9},
        {"2.0", {"E380 SVMIN= 2.00"}, 2.0, 0.2828, 1.0},
        {"0.5 0.001", {"W111 0.5000", "E380 WSMIN= 0.00"}, 0.5, 0.001, 1.0},
        {"0.5 0.5 1.5", {"W111 0.5000", "W112 0.5000", "E380 FRANMAX=1.50"}, 0.5, 0.5, 1.5},
        {"X 0.5", {"E208 LOW_WIND", "W112 0.5000"}, 0.2, 0.5, 1.0},
        {"0.3 0.3 0.3 0.3 0.3", {"E202 LOW_WIND"}, 0.2, 0.2828, 1.0},
        {"", {"E200 LOW_WIND"}, 0.2, 0.2828, 1.0},
    };
    for (const Case& c : cases) {
        sized("CONC ALPHA");
        // The pre-scan alone does not process MODELOPT, so it is fed here to put 0.2, 0.2828 and
        // 1.0 in place before LOW_WIND changes them.
        feed("CO MODELOPT CONC ALPHA");
        // MODELOPT may draw messages of its own. They come first in the list, so taking that many
        // off the front of got leaves those of LOW_WIND.
        const V before = drawn();
        V got = run({std::string("CO LOW_WIND ") + c.values});
        got.erase(got.begin(), got.begin() + static_cast<long>(before.size()));
        EXPECT_EQ(got, c.messages) << c.values;
        EXPECT_DOUBLE_EQ(s->opt.SVMIN, c.svmin) << c.values;
        EXPECT_DOUBLE_EQ(s->opt.WSMIN, c.wsmin) << c.values;
        EXPECT_DOUBLE_EQ(s->opt.FRANMAX, c.franmax) << c.values;
    }

    // MODELOPT read after LOW_WIND sets the values back.
    sized("CONC ALPHA");
    // Order matters: the later MODELOPT overwrites all three values, so LOW_WIND has an effect
    // only when it comes after it.
    feed(V{"CO LOW_WIND 0.3 0.4 0.5", "CO MODELOPT CONC ALPHA"});
    EXPECT_DOUBLE_EQ(s->opt.SVMIN, 0.2);
    EXPECT_DOUBLE_EQ(s->opt.WSMIN, 0.2828);
    EXPECT_DOUBLE_EQ(s->opt.FRANMAX, 1.0);
}

}  // namespace
