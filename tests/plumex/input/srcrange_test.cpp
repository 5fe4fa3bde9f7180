// Source-id ranges: the parts of an id, range membership and acceptance,
// and the three ways a keyword's field selects sources.
#include "plumex/input/srcrange.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;

// An id is cut at its first digit and again at the first non-digit after it, so A1B2 keeps B2
// whole as its suffix. A part that is absent comes back as an empty string or 0. Leading zeros
// vanish in the number, which gives S01 and S1 equal parts.
TEST(SetidgTest, CutsAnIdIntoPrefixNumberAndSuffix)
{
    // Digits past the eighth are dropped and do not pass into the suffix: X0000000099Y reads
    // 00000000 as 0, skips 99 and still ends in Y.
    struct Case { const char* id; const char* prefix; int number; const char* suffix; } cases[] = {
        {"STK12A", "STK", 12, "A"}, {"123", "", 123, ""},     {"ABC", "ABC", 0, ""},
        {"A1B2", "A", 1, "B2"},     {"", "", 0, ""},          {"S01", "S", 1, ""},
        // Only the first 8 digits of a run count.
        {"123456789012", "", 12345678, ""}, {"X0000000099Y", "X", 0, "Y"},
    };
    for (const auto& c : cases) {
        const plumex::IdParts p = plumex::setidg(c.id);
        EXPECT_EQ(p.prefix, c.prefix) << c.id;
        EXPECT_EQ(p.number, c.number) << c.id;
        EXPECT_EQ(p.suffix, c.suffix) << c.id;
    }
}

// Prefix, number and suffix are each compared on their own, not the id as one string. AB2 lies in
// A1-C5 because AB sorts between A and C and 2 between 1 and 5, while A6 fails on its number
// alone. Bounds without digits have number 0, so B1 is outside A-C.
TEST(AsngrpTest, EachPartLiesBetweenThoseOfTheBounds)
{
    struct Case { const char* id; const char* low; const char* high; bool in; } cases[] = {
        {"B3", "A1", "C5", true},    {"AB2", "A1", "C5", true},   {"A6", "A1", "C5", false},
        {"D1", "A1", "C5", false},   {"STK01", "STK1", "STK10", true},
        {"STK007", "STK1", "STK10", true}, {"S01", "S1", "S1", true},
        {"B", "A", "C", true},       {"B1", "A", "C", false},
        {"123456789012", "123456780000", "123456780000", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plumex::asngrp(plumex::setidg(c.id), plumex::setidg(c.low), plumex::setidg(c.high)), c.in)
            << c.id << " in " << c.low << "-" << c.high;
    }
    // A range is accepted when no part of the low bound exceeds that of the high one. The three
    // refusals break this in turn by number (10 above 1), by prefix and by suffix.
    EXPECT_FALSE(plumex::range_accepted(plumex::setidg("STK10"), plumex::setidg("STK1")));
    EXPECT_FALSE(plumex::range_accepted(plumex::setidg("B1"), plumex::setidg("A1")));
    EXPECT_FALSE(plumex::range_accepted(plumex::setidg("A1B"), plumex::setidg("A1A")));
    EXPECT_TRUE(plumex::range_accepted(plumex::setidg("A1"), plumex::setidg("C5")));
}

class SelectTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        std::string text = "SO STARTING\n";
        for (const char* id : {"S1", "S01", "S2", "T5"}) text += std::string("SO LOCATION ") + id + " POINT 0 0\n";
        size(text);
        feed("SO STARTING");
        // The order here fixes the source numbers the tests expect: S1 is 1, S01 is 2, S2 is 3 and
        // T5 is 4.
        for (const char* id : {"S1", "S01", "S2", "T5"}) feed(std::string("SO LOCATION ") + id + " POINT 0 0 0");
    }

    // The sources that field 3 of line selects, and what the selection gave.
    std::vector<int> select(const std::string& line, plumex::Selection how, plumex::Selected& got)
    {
        take(line, 99);
        plumex::Record r(*s, "TEST");
        std::vector<int> out;
        // Field 3 is the one after the pathway and the keyword. The callback collects the source
        // numbers in the order they are reported, and the name passed here returns as the detail
        // of the E203 message.
        got = plumex::select_sources(r, 3, how, "SRCRANGE", [&](int isrc) { out.push_back(isrc); });
        return out;
    }
};

TEST_F(SelectTest, EachVariantSelectsInInputOrder)
{
    using plumex::Selected;
    using plumex::Selection;
    // An accepted range without members, such as X1-X2, still gives Selected::sources with an
    // empty list; not_found is the answer for a single unknown id.
    struct Case { const char* line; Selection how; std::vector<int> sources; Selected got; } cases[] = {
        // A single id is the source of exactly that id, or a lookup.
        {"SO SRCGROUP S1", Selection::id_or_range, {1}, Selected::sources},
        {"SO EMISFACT S01", Selection::lookup_or_range, {2}, Selected::sources},
        {"SO SRCGROUP S9", Selection::id_or_range, {}, Selected::not_found},
        {"SO EMISFACT S9", Selection::lookup_or_range, {}, Selected::not_found},
        // The field as both bounds: S1 and S01 have equal parts.
        {"SO HOUREMIS S1", Selection::range_always, {1, 2}, Selected::sources},
        {"SO HOUREMIS S1-S2", Selection::range_always, {1, 2, 3}, Selected::sources},
        // Ranges, whatever the variant.
        {"SO SRCGROUP S1-S2", Selection::id_or_range, {1, 2, 3}, Selected::sources},
        {"SO EMISFACT S1-T9", Selection::lookup_or_range, {1, 2, 3, 4}, Selected::sources},
        {"SO SRCGROUP X1-X2", Selection::id_or_range, {}, Selected::sources},
    };
    for (const auto& c : cases) {
        Selected got{};
        EXPECT_EQ(select(c.line, c.how, got), c.sources) << c.line;
        EXPECT_EQ(got, c.got) << c.line;
    }
    // An unknown id leaves no message either, so a caller has to act on not_found itself.
    EXPECT_TRUE(message_ids().empty());
}

TEST_F(SelectTest, ARejectedRangeSelectsNothingAndSaysSo)
{
    plumex::Selected got{};
    EXPECT_TRUE(select("SO SRCGROUP S2-S1", plumex::Selection::id_or_range, got).empty());
    EXPECT_EQ(got, plumex::Selected::refused);
    EXPECT_EQ(message_ids(), std::vector<std::string>{"E203 SRCRANGE"});
}

}  // namespace
