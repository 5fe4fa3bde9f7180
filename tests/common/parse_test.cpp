// The number readers, the field split and the list search.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/idindex.hpp"
#include "common/parse.hpp"

namespace {

struct NumCase {
    const char* text;
    int num_status;   // stonum
    float num_value;  // stonum (unchecked when the status is -1 and the value stays)
    int dbl_status;   // stodbl
    double dbl_value;
};

constexpr float KEEP = -777.0f;  // the value output left unchanged

// Expected values worked from the syntax rules by hand.
TEST(NumberReaders, SyntaxTable)
{
    const NumCase cases[] = {
        {"1.0E31", -1, 1.0E30f, -1, 1.0E30},
        {"1.0E-31", -1, 0.0f, -1, 0.0},
        {"2.5*3", 3, 0.03f, 3, 0.03},
        {"3*2.5", 3, 2.5f, 3, 2.5},
        {"*5", 0, 5.0f, 0, 5.0},
        {"12-3", 1, -123.0f, 1, -123.0},
        {"1E5", -1, KEEP, -1, KEEP},
        {"1.E5", 1, 100000.0f, 1, 100000.0},
        {"1.0E5", 1, 100000.0f, 1, 100000.0},
        {"+1.5E+2", -1, KEEP, -1, KEEP},  // the plus flag stays set after E
        {"2.5D2", -1, KEEP, 1, 250.0},
        {"", 1, 0.0f, 1, 0.0},
        {"          ", 1, 0.0f, 1, 0.0},
        {"1,000", -1, KEEP, -1, KEEP},
        {"+-5", 1, -5.0f, 1, -5.0},
        {"5--", -1, KEEP, -1, KEEP},
        {"5..", -1, KEEP, -1, KEEP},
        {"2*3*4", -1, KEEP, -1, KEEP},
        {"-2*3", -1, KEEP, -1, KEEP},  // no repeat after a minus
        {"1.0E2E3", -1, KEEP, -1, KEEP},
        {"-1.5E-3", 1, -0.0015f, 1, -0.0015},
        {".5", 1, 0.5f, 1, 0.5},
        {"5.", 1, 5.0f, 1, 5.0},
        {"  42  99", 1, 42.0f, 1, 42.0},  // the first blank after the number ends it
        {"1.0E30", 1, 1.0E30f, 1, 1.0E30},
        {"ABC", -1, KEEP, -1, KEEP},
    };
    for (const NumCase& c : cases) {
        const std::string text = std::string(c.text) + std::string(20, ' ');
        float f = KEEP;
        int fs = 99;
        common::stonum(text, 20, f, fs);
        EXPECT_EQ(fs, c.num_status) << c.text;
        EXPECT_FLOAT_EQ(f, c.num_value) << c.text;
        double d = KEEP;
        int ds = 99;
        common::stodbl(text, 20, d, ds);
        EXPECT_EQ(ds, c.dbl_status) << c.text;
        EXPECT_NEAR(d, c.dbl_value, 1e-12 * std::max(1.0, std::abs(c.dbl_value))) << c.text;
    }
}

TEST(NumberReaders, ScanStopsAtTheGivenCount)
{
    float f = 0;
    int st = 0;
    common::stonum("123X", 3, f, st);
    EXPECT_EQ(st, 1);
    EXPECT_FLOAT_EQ(f, 123.0f);
    // Double precision keeps digits that single precision loses.
    double d = 0;
    common::stodbl("1234567.891", 11, d, st);
    EXPECT_EQ(st, 1);
    EXPECT_NEAR(d, 1234567.891, 1e-8);
}

struct SplitCase {
    const char* field;
    bool found;
    const char* before;
    const char* after;
    std::vector<std::string> codes;
};

TEST(Fsplit, PartsFlagAndMessages)
{
    const SplitCase cases[] = {
        {"A-B", true, "A", "B", {}},
        {"ABC", false, "ABC", "ABC", {}},
        {"A-B-C", true, "A-B", "C", {"217"}},
        {"A-B-C-D", true, "A-B-C", "D", {"217", "217"}},
        {"A-", true, "A", "", {}},
        {"-B", true, "", "B", {"203"}},
        {"STK1-STK9", true, "STK1", "STK9", {}},
    };
    for (const SplitCase& c : cases) {
        const std::string field = std::string(c.field) + std::string(12, ' ');
        bool found = !c.found;
        std::string before = "junk", after = "junk";
        std::vector<std::string> codes;
        common::fsplit(field, static_cast<int>(field.size()), '-', found, before, after,
                       [&](std::string_view code) { codes.emplace_back(code); });
        EXPECT_EQ(found, c.found) << c.field;
        EXPECT_EQ(common::trimr(before), c.before) << c.field;
        EXPECT_EQ(common::trimr(after), c.after) << c.field;
        EXPECT_EQ(codes, c.codes) << c.field;
    }
}

TEST(Sindex, FirstEqualEntryIgnoringTrailingBlanks)
{
    const std::array<common::Text<8>, 4> list = {"ALL", "STACK1", "AREA", "STACK1"};
    int pos = -1;
    bool found = false;
    common::sindex(list, 4, "STACK1  ", pos, found);
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(found);
    common::sindex(list, 4, "STACK", pos, found);
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(found);
    common::sindex(list, 0, "ALL", pos, found);
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(found);
    common::sindex(list, 2, "AREA", pos, found);  // only the first n entries
    EXPECT_FALSE(found);
}

// The index answers as the scan does, whatever the list holds: repeated
// texts, blanks, trailing blanks, entries changed in any order, texts
// longer than an entry, and a list shorter than the count asked for.
TEST(IdIndex, AnswersAsSindexDoesThroughEveryChange)
{
    const char* words[] = {"", "A", "A  ", "B", "STACK1", "STACK10", "S", " A", "AB"};
    std::mt19937 rng(2024);
    auto word = [&] { return std::string(words[rng() % std::size(words)]); };
    for (int round = 0; round < 200; ++round) {
        const int size = static_cast<int>(rng() % 12);
        const int n = static_cast<int>(rng() % 14);  // may exceed the list
        std::vector<common::Text<6>> list(static_cast<std::size_t>(size));
        for (auto& e : list) e = word();
        common::IdIndex ix;
        ix.build(list, n);
        ASSERT_TRUE(ix.mirrors(list, n));
        for (int step = 0; step < 40; ++step) {
            if (size > 0 && rng() % 2) {
                const int pos = static_cast<int>(rng() % static_cast<unsigned>(size)) + 1;
                common::Text<6>& e = list[static_cast<std::size_t>(pos - 1)];
                const common::Text<6> now(word());
                ix.change(pos, e.view(), now.view());
                e = now;
            }
            for (const std::string& text : {word(), word() + "  ", std::string("STACK1X")}) {
                int pos = -1;
                bool found = false;
                common::sindex(list, n, text, pos, found);
                ASSERT_EQ(ix.first(text), pos) << "round " << round << " text [" << text << "]";
            }
        }
    }
    // Another list, or another count, is not the list indexed.
    std::vector<common::Text<6>> a(3), b(3);
    common::IdIndex ix;
    ix.build(a, 3);
    EXPECT_TRUE(ix.mirrors(a, 3));
    EXPECT_FALSE(ix.mirrors(b, 3));
    EXPECT_FALSE(ix.mirrors(a, 2));
}

}  // namespace
