#include <gtest/gtest.h>

#include "plumex/framework/state.hpp"
#include "plumex/met/grid.hpp"

namespace {

TEST(GridTest, LocateOnTheHeightGrid)
{
    const plumex::Met met;
    struct Case { double z; int k; } cases[] = {
        {0.5, 2}, {0.49, 1}, {5000.0, 86}, {6000.0, 86}, {-1.0, 0}, {0.0, 1}, {4950.0, 86}, {30.0, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plumex::locate(met.GRIDHT, 1, 87, c.z), c.k) << "z = " << c.z;
    }
}

TEST(GridTest, InterpolatesAndExtrapolatesLinearly)
{
    EXPECT_DOUBLE_EQ(plumex::gintrp(10.0, 2.0, 20.0, 4.0, 15.0), 3.0);
    EXPECT_DOUBLE_EQ(plumex::gintrp(10.0, 2.0, 20.0, 4.0, 30.0), 6.0);
    EXPECT_DOUBLE_EQ(plumex::gintrp(10.0, 2.0, 20.0, 4.0, 0.0), 0.0);
}

}  // namespace
