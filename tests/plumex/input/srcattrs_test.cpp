// SO AREAVERT, URBANSRC and NO2RATIO.
#include <string>
#include <utility>
#include <vector>

#include "../fixture.hpp"
#include "plumex/input/soset.hpp"

namespace {

using plumex_test::StateTest;
using V = std::vector<std::string>;
using Vertices = std::vector<std::pair<double, double>>;

// Gives each AREAVERT test a polygon A1 with a fixed location and vertex count, so that a test
// only supplies the vertex records and then reads back the stored pairs.
class ArvertTest : public StateTest {
protected:
    // A1: a polygon of 4 vertices located at (10, 20).
    void run(const V& extra)
    {
        size_and_feed({"SO STARTING", "SO LOCATION A1 AREAPOLY 10 20 0", "SO SRCPARAM A1 1.0E-4 0 4"},
                      extra);
    }
    Vertices vertices(int isrc)
    {
        Vertices out;
        // IWRK2 counts refused vertices too and can exceed the array, so the loop is also bounded
        // by the extent of AXVERT.
        for (int k = 1; k <= s->src.IWRK2(isrc, 10) && k <= s->src.AXVERT.extent(1); ++k)
            out.emplace_back(s->src.AXVERT(k, isrc), s->src.AYVERT(k, isrc));
        return out;
    }
};

TEST_F(ArvertTest, PairsAfterTheIdAreVerticesOverSeveralRecords)
{
    // The first record has three pairs and a lone 99. The 99 is dropped without a message, and the
    // second record starts a new pair instead of completing it.
    run({"SO AREAVERT A1 10 20 30 20 30 40 99", "SO AREAVERT A1 10 40 10 20"});
    EXPECT_EQ(vertices(1), (Vertices{{10, 20}, {30, 20}, {30, 40}, {10, 40}, {10, 20}}));
    EXPECT_TRUE(message_ids().empty());

    // A polygon of 4 vertices holds 5, the last repeating the first.
    feed("SO AREAVERT A1 50 50");
    EXPECT_EQ(message_ids(), V{"E264 A1"});
    // The refused sixth pair still raises the count from 5 to 6, while its slot in the arrays
    // stays 0.
    EXPECT_EQ(s->src.IWRK2(1, 10), 6);
    EXPECT_EQ(s->src.AXVERT(6, 1), 0.0);
}

TEST_F(ArvertTest, TheFirstVertexIsTheLocation)
{
    // Each coordinate that differs from (10, 20) gives its own E262, so 11 21 gives two. The
    // comparison is numeric: 2.0E1 equals 20.
    struct Case { const char* line; V ids; } cases[] = {
        {"SO AREAVERT A1 10 21", {"E262 A1"}},
        {"SO AREAVERT A1 11 21", {"E262 A1", "E262 A1"}},
        {"SO AREAVERT A1 10.0 2.0E1", {}},
    };
    for (const auto& c : cases) {
        // Without a new state, the count and messages of one case would carry over into the next.
        fresh();
        run({c.line});
        EXPECT_EQ(message_ids(), c.ids) << c.line;
        EXPECT_EQ(s->src.IWRK2(1, 10), 1) << c.line;  // stored all the same
    }
    EXPECT_EQ(vertices(1), (Vertices{{10, 20}}));
}

TEST_F(ArvertTest, RecordsThatAreRefused)
{
    // The reported id is cut to 12 characters, and A1-A1 is not taken as a range. A repeat count
    // such as 2*20 is refused as a number, and an x without its y is neither stored nor reported.
    struct Case { const char* line; V ids; int stored; } cases[] = {
        {"SO AREAVERT ABCDEFGHIJKLM 10 20", {"E230 ABCDEFGHIJKL"}, 0},
        {"SO AREAVERT A2 10 20", {"E300 AREAVERT"}, 0},
        {"SO AREAVERT A1-A1 10 20", {"E300 AREAVERT"}, 0},
        {"SO AREAVERT", {"E200 AREAVERT"}, 0},
        // y is not read once x is refused.
        {"SO AREAVERT A1 X Y 10 20", {"E208 AREAVERT"}, 1},
        {"SO AREAVERT A1 10 2*20", {"E208 AREAVERT"}, 0},
        {"SO AREAVERT A1 10", {}, 0},
    };
    for (const auto& c : cases) {
        fresh();
        run({c.line});
        EXPECT_EQ(message_ids(), c.ids) << c.line;
        EXPECT_EQ(s->src.IWRK2(1, 10), c.stored) << c.line;
    }
}

TEST_F(ArvertTest, VerticesBeyondTheArraysAreRefused)
{
    // The pre-scan adds up only consecutive records of a source, so that
    // interleaved records can give a source more vertices than the arrays
    // hold: 8 pairs a record size them for 8 + 12 vertices and the closing
    // one.
    std::string pairs;
    // The pairs repeat the location 0 0 of both polygons, so no E262 mixes with the messages
    // expected below.
    for (int k = 0; k < 8; ++k) pairs += " 0 0";
    size_and_feed({"SO STARTING", "SO LOCATION B1 AREAPOLY 0 0 0", "SO LOCATION B2 AREAPOLY 0 0 0",
                   "SO SRCPARAM B1 1.0E-4 0 40", "SO SRCPARAM B2 1.0E-4 0 3", "SO AREAVERT B1" + pairs,
                   "SO AREAVERT B2 0 0", "SO AREAVERT B1" + pairs, "SO AREAVERT B2 0 0",
                   "SO AREAVERT B1" + pairs});
    // The counts below rest on this extent: B1 gets 3 * 8 = 24 pairs, so the last 24 - 21 = 3 are
    // refused with one E264 each. The 40 vertices in its SRCPARAM would not stop them.
    ASSERT_EQ(s->src.AXVERT.extent(1), 21);
    EXPECT_EQ(message_ids(), (V{"W406 B1", "E264 B1", "E264 B1", "E264 B1"}));
    EXPECT_EQ(s->src.IWRK2(1, 10), 24);
    EXPECT_EQ(s->src.IWRK2(2, 10), 2);
}

class UrbansTest : public StateTest {
protected:
    // The urban areas of the CO pathway, six point sources S1 to S6, and the
    // extra records.
    void run(const V& urbanopt, const V& extra)
    {
        V lines{"CO STARTING", "CO MODELOPT CONC"};
        lines.insert(lines.end(), urbanopt.begin(), urbanopt.end());
        lines.push_back("SO STARTING");
        for (int i = 1; i <= 6; ++i) lines.push_back("SO LOCATION S" + std::to_string(i) + " POINT 0 0 0");
        size_and_feed(lines, extra);
    }
    // The urban sources, and those of urban area j.
    std::vector<int> urban(int j = 0)
    {
        std::vector<int> out;
        // Runs over the slots the pre-scan sized, not only the sources defined so far, which lets
        // the ALL test see slots whose LOCATION was never fed.
        for (int i = 1; i <= s->sz.NSRC; ++i) {
            const bool in = j == 0 ? s->src.URBSRC(i) == "Y" : s->urb.IURBGRP(i, j) == 1;
            if (in) out.push_back(i);
        }
        return out;
    }
    using I = std::vector<int>;
};

// With two areas each URBANOPT record carries an id, and URBANSRC has to name one. The single area
// below has no id.
const V TWO_AREAS{"CO URBANOPT CITY1 100000", "CO URBANOPT CITY2 200000"};
const V ONE_AREA{"CO URBANOPT 100000"};

TEST_F(UrbansTest, WithSeveralAreasTheAreaComesFirst)
{
    // The unknown S9 does not keep S6 of the same record from being stored. CITY1 without sources
    // passes silently, and CITY2-X is looked up whole as an area id, not split as a range.
    run(TWO_AREAS, {"SO URBANSRC CITY1 S1-S5", "SO URBANSRC CITY2 S9 S6", "SO URBANSRC CITY9 S1",
                    "SO URBANSRC CITY1", "SO URBANSRC CITY2-X S1"});
    EXPECT_EQ(message_ids(), (V{"E300 URBANSRC", "E301 CITY9", "E301 CITY2-X"}));
    EXPECT_EQ(urban(1), (I{1, 2, 3, 4, 5}));
    EXPECT_EQ(urban(2), I{6});
    EXPECT_EQ(urban(), (I{1, 2, 3, 4, 5, 6}));
}

TEST_F(UrbansTest, WithOneAreaTheSourcesComeFirst)
{
    // The reversed range S5-S4 selects nothing and leaves the sources of the first record as they
    // were.
    run(ONE_AREA, {"SO URBANSRC S2 S4-S5", "SO URBANSRC S5-S4"});
    EXPECT_EQ(message_ids(), V{"E203 SRCRANGE"});
    EXPECT_EQ(urban(1), (I{2, 4, 5}));
    EXPECT_EQ(urban(), (I{2, 4, 5}));
}

TEST_F(UrbansTest, AllMakesEverySourceSlotUrbanAndNoOtherFormIsTaken)
{
    // ALL given before the sources after S1 are defined.
    size("CO STARTING\nCO MODELOPT CONC\nCO URBANOPT 100000\nSO STARTING\nSO LOCATION S1 POINT 0 0 0\nSO URBANSRC ALL\n"
         "SO LOCATION S2 POINT 0 0 0\nSO LOCATION S3 POINT 0 0 0\n");
    ASSERT_TRUE(s->sz.L_URBAN_ALL);
    // Only S1 is defined here, yet three slots become urban, as the pre-scan counted three
    // sources. After ALL, both a source id and a second ALL with an id give E279.
    feed({"CO STARTING", "CO MODELOPT CONC", "CO URBANOPT 100000", "SO STARTING", "SO LOCATION S1 POINT 0 0 0", "SO URBANSRC ALL",
          "SO URBANSRC S1", "SO URBANSRC ALL S1", "SO URBANSRC"});
    EXPECT_EQ(message_ids(), (V{"E279 URBANSRC ALL", "E279 URBANSRC ALL", "E200 URBANSRC"}));
    EXPECT_EQ(urban(), (I{1, 2, 3}));
    EXPECT_EQ(urban(1), (I{1, 2, 3}));
}

TEST_F(UrbansTest, AllWithSeveralAreasIsNoArea)
{
    // With two areas the first field is an area id, so ALL is also looked up as one and gives
    // E301.
    run(TWO_AREAS, {"SO URBANSRC ALL"});
    EXPECT_FALSE(s->sz.L_URBAN_ALL);
    EXPECT_EQ(message_ids(), (V{"E279 URBANSRC ALL", "E301 ALL"}));
    EXPECT_TRUE(urban().empty());
}

class No2ratTest : public StateTest {
protected:
    void run(const V& extra)
    {
        size_and_feed({"CO MODELOPT CONC OLM", "SO STARTING", "SO LOCATION S1 POINT 0 0 0",
                       "SO LOCATION S2 POINT 0 0 0", "SO LOCATION S3 POINT 0 0 0"},
                      extra);
    }
    std::vector<double> ratios()
    {
        // Reads three slots by number, so run() has to define three sources for every test.
        return {s->opt.ANO2_RATIO(1), s->opt.ANO2_RATIO(2), s->opt.ANO2_RATIO(3)};
    }
};

TEST_F(No2ratTest, RatiosAreStoredAlsoOutOfRange)
{
    // Later records overwrite the ratio set by the range: S2 goes from 0.1 to 1.5 and S3 to -0.1.
    // E336 reports the value but does not keep it out.
    run({"SO NO2RATIO S1-S3 0.1", "SO NO2RATIO S2 1.5", "SO NO2RATIO S3 -0.1"});
    EXPECT_EQ(message_ids(), (V{"E336 S2", "E336 S3"}));
    EXPECT_EQ(ratios(), (std::vector<double>{0.1, 1.5, -0.1}));
}

TEST_F(No2ratTest, RecordsThatAreRefused)
{
    struct Case { const char* line; V ids; } cases[] = {
        {"SO NO2RATIO S1 0.1 0.2", {"E202 NO2RATIO"}},
        {"SO NO2RATIO S1", {"E201 NO2RATIO"}},
        {"SO NO2RATIO", {"E200 NO2RATIO"}},
        {"SO NO2RATIO S9 0.1", {"E300 NO2RATIO"}},
        {"SO NO2RATIO S3-S1 0.1", {"E203 SRCRANGE"}},
        // The record ends at the first source: one message.
        {"SO NO2RATIO S1-S3 X", {"E208 NO2RATIO"}},
        {"SO NO2RATIO S1-S3 2*0.5", {"E208 NO2RATIO"}},
    };
    for (const auto& c : cases) {
        fresh();
        run({c.line});
        EXPECT_EQ(message_ids(), c.ids) << c.line;
        // -9.0 is the value of a ratio not yet set, so a refused record must leave all three
        // sources at it, including S1 of a range that fails on its number.
        EXPECT_EQ(ratios(), (std::vector<double>{-9.0, -9.0, -9.0})) << c.line;
    }
}

}  // namespace
