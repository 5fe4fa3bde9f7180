// The byte accounting of a run's arrays against its memory cap.
#include "common/allocate.hpp"

#include <gtest/gtest.h>

namespace {

using common::allocate_array;
using common::Array;
using common::Memory;
using common::release_array;

TEST(Memory, RunningTotalOfBytesRefusesWhatWouldPassTheCap)
{
    Memory m;
    m.ALLOC_CAP = 1000;
    Array<double> a, b;
    Array<int> c;
    EXPECT_TRUE(allocate_array(m, a, {10, 10}));  // 800 bytes
    EXPECT_EQ(m.ALLOC_BYTES, 800);
    EXPECT_FALSE(allocate_array(m, b, {26}));     // 1008 would pass 1000
    EXPECT_FALSE(b.allocated());
    EXPECT_EQ(m.ALLOC_BYTES, 800);
    EXPECT_TRUE(allocate_array(m, c, {50}));      // exactly 1000
    EXPECT_FALSE(allocate_array(m, c, {0}));      // already allocated
    EXPECT_EQ(m.ALLOC_BYTES, 1000);
    release_array(m, a);
    EXPECT_EQ(m.ALLOC_BYTES, 200);
    EXPECT_TRUE(allocate_array(m, b, {100}));
    EXPECT_TRUE(allocate_array(m, a, {0}));       // nothing left, but nothing asked
    EXPECT_EQ(m.ALLOC_BYTES, 1000);
    // A count beyond a 64-bit byte size is refused before the cap is asked.
    m.ALLOC_CAP = 0;
    EXPECT_FALSE(allocate_array(m, a, {1LL << 40, 1LL << 40}));
}

TEST(Memory, TestLimitAndInvalidCountsAreRefusedWithoutCounting)
{
    Memory m;
    m.ALLOC_LIMIT = 10;
    EXPECT_FALSE(common::reserve_bytes(m, 11, 8));
    EXPECT_FALSE(common::reserve_bytes(m, -1, 8));
    EXPECT_EQ(m.ALLOC_BYTES, 0);
    EXPECT_TRUE(common::reserve_bytes(m, 10, 8));
    EXPECT_EQ(m.ALLOC_BYTES, 80);
    EXPECT_GT(m.ALLOC_CAP, 0);  // the physical memory, found at the first reservation
    common::return_bytes(m, 100);  // never below 0
    EXPECT_EQ(m.ALLOC_BYTES, 0);
}

}  // namespace
