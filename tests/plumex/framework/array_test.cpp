// Arrays of the global state: high ranks and columns of a const state, and
// one-byte flags.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <type_traits>

#include "plumex/framework/state.hpp"

namespace {

using plumex::Array;

// Reads through a const State must return what the mutable State stored, at four and at five
// subscripts. Subscripts start at 1, and column() takes all of them but the first, giving a view
// into the array's own storage and not a copy.
TEST(Array, HighRankReadsAndColumnsOfAConstState)
{
    auto s = std::make_unique<plumex::State>();
    ASSERT_TRUE(s->res.AVEVAL.allocate({3, 2, 2, 1}));
    ASSERT_TRUE(s->res.HIVALU.allocate({3, 2, 2, 2, 1}));
    s->res.AVEVAL(2, 1, 2, 1) = 5.0;
    s->res.HIVALU(3, 2, 1, 2, 1) = 6.0;
    const plumex::State& cs = *s;
    EXPECT_EQ(cs.res.AVEVAL(2, 1, 2, 1), 5.0);
    EXPECT_EQ(cs.res.HIVALU(3, 2, 1, 2, 1), 6.0);

    const std::span<const double> col = cs.res.AVEVAL.column(1, 2, 1);
    ASSERT_EQ(col.size(), 3u);
    EXPECT_EQ(col.data(), &cs.res.AVEVAL(1, 1, 2, 1));
    // The span counts from 0 while the array counts from 1, so col[1] is AVEVAL(2, 1, 2, 1).
    EXPECT_EQ(col[1], 5.0);
    std::span<double> w = s->res.HIVALU.column(2, 1, 2, 1);
    w[2] = 8.0;
    EXPECT_EQ(cs.res.HIVALU(3, 2, 1, 2, 1), 8.0);

    Array<double> v;
    ASSERT_TRUE(v.allocate({4}));
    EXPECT_EQ(v.column().data(), v.data());
    EXPECT_EQ(v.column().size(), 4u);
}

TEST(Array, OneCharacterResultFlagsTakeOneByteAnElement)
{
    static_assert(sizeof(plumex::Text<1>) == 1);
    static_assert(std::is_trivially_copyable_v<plumex::Text<1>>);
    plumex::Results r;
    // 10 x 2 x 3 x 4 x 1 = 240 elements, hence 240 bytes; a fresh element reads as a blank.
    ASSERT_TRUE(r.HCLMSG.allocate({10, 2, 3, 4, 1}));
    EXPECT_EQ(r.HCLMSG.bytes(), 240u);
    EXPECT_EQ(r.HCLMSG(10, 2, 3, 4, 1).str(), " ");
}

}  // namespace
