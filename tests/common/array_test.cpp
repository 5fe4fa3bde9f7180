// Arrays sized at run time: column-major layout from 1, columns, the
// allocation rules and the index checks of the checked builds.
#include "common/array.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "common/text.hpp"

namespace {

using common::Array;

TEST(Array, ElementsLieInColumnMajorOrderFromOne)
{
    Array<double> a;
    ASSERT_TRUE(a.allocate({4, 3}, 7.0));
    EXPECT_EQ(a.rank(), 2);
    EXPECT_EQ(a.size(), 12u);
    for (double v : a) EXPECT_EQ(v, 7.0);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i) a(i, j) = 10 * i + j;
    const double* p = a.data();
    EXPECT_EQ(p[0], 11.0);             // (1,1)
    EXPECT_EQ(p[3], 41.0);             // (4,1)
    EXPECT_EQ(p[4], 12.0);             // (1,2)
    EXPECT_EQ(p[11], 43.0);            // (4,3)
    EXPECT_EQ(&a(2, 3), p + 1 + 2 * 4);

    // Rank 5: offset (i-1) + (j-1)e1 + (k-1)e1e2 + (l-1)e1e2e3 + (m-1)e1e2e3e4.
    Array<int> b;
    ASSERT_TRUE(b.allocate({2, 3, 4, 5, 6}));
    EXPECT_EQ(&b(2, 3, 4, 5, 6), b.data() + b.size() - 1);
    EXPECT_EQ(&b(1, 2, 3, 4, 5), b.data() + (1 * 2 + 2 * 6 + 3 * 24 + 4 * 120));
    for (int v : b) EXPECT_EQ(v, 0);  // zero elements come from zeroed memory
}

TEST(Array, AllocationRules)
{
    Array<double> a;
    EXPECT_FALSE(a.allocated());
    ASSERT_TRUE(a.allocate({0, 5}));  // a bound of 0 or less: empty but allocated
    EXPECT_TRUE(a.allocated());
    EXPECT_EQ(a.size(), 0u);
    EXPECT_TRUE(a.column(3).empty());
    EXPECT_FALSE(a.allocate({2}));  // already allocated
    EXPECT_TRUE(a.release());
    EXPECT_FALSE(a.release());
    EXPECT_FALSE(a.allocate({}));
    EXPECT_FALSE(a.allocate({1, 1, 1, 1, 1, 1}));  // rank above 5
    // 2^62 doubles are 2^65 bytes: beyond a signed 64-bit byte count.
    EXPECT_FALSE(a.allocate({1LL << 31, 1LL << 31}));
    EXPECT_FALSE(a.allocated());
    EXPECT_EQ(Array<double>::elements({1LL << 31, 1LL << 31}), -1);
    EXPECT_EQ(Array<double>::elements({-3, 7}), 0);
    EXPECT_EQ(Array<double>::elements({2, 3, 4}), 24);

    Array<common::Text<8>> t;
    ASSERT_TRUE(t.allocate({3}));
    for (const auto& e : t) EXPECT_EQ(e.str(), "        ");
    ASSERT_TRUE(t.release());
    ASSERT_TRUE(t.allocate({2}, common::Text<8>{"ALL"}));
    EXPECT_EQ(t(2).str(), "ALL     ");

    Array<double> m;
    ASSERT_TRUE(m.allocate({2, 2}, -0.0));  // not all zero bytes: written
    EXPECT_TRUE(std::signbit(m(2, 2)));
    Array<double> moved(std::move(m));
    EXPECT_FALSE(m.allocated());
    ASSERT_TRUE(moved.allocated());
    EXPECT_EQ(moved.extent(2), 2);
}

TEST(ArrayDeathTest, WrongIndexOrRankAbortsWithTheBoundsInCheckedBuilds)
{
    if (!Array<double>::checked) GTEST_SKIP() << "index checks are in Debug and sanitizer builds";
    Array<double> a;
    ASSERT_TRUE(a.allocate({4, 3}));
    EXPECT_DEATH(a(5, 1), "index \\(5,1\\) outside the bounds \\(4,3\\)");
    EXPECT_DEATH(a(0, 1), "index \\(0,1\\) outside the bounds \\(4,3\\)");
    EXPECT_DEATH(a(1, 4), "\\(1,4\\) outside");
    EXPECT_DEATH(a(2), "index \\(2\\) outside the bounds \\(4,3\\)");        // rank 1 on rank 2
    EXPECT_DEATH(a(1, 1, 1), "index \\(1,1,1\\) outside the bounds");       // rank 3 on rank 2
    EXPECT_DEATH(a.column(4), "index \\(1,4\\) outside the bounds \\(4,3\\)");
    EXPECT_DEATH(a.column(), "index \\(1\\) outside the bounds \\(4,3\\)");
    const Array<double>& c = a;
    EXPECT_DEATH(c(4, 0), "\\(4,0\\) outside");
    Array<int> none;
    EXPECT_DEATH(none(1), "index \\(1\\) of an array that is not allocated");
}

}  // namespace
