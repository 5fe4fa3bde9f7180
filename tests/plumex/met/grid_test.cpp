/*
 * Checks the lookup and interpolation helpers of the vertical met grid. Fixed cases first pin down
 * what locate returns on the 87 levels of GRIDHT; the second test then takes locate as the
 * reference and requires grid_level to agree with it at every height tried. The last test checks
 * gintrp by itself, with plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "plumex/framework/state.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/met/gridlevel.hpp"

namespace {

TEST(GridTest, LocateOnTheHeightGrid)
{
    const plumex::Met met;
    // The answer is the 1-based level at or below z, 0 below the grid and at most 86, so that
    // level k + 1 exists: 5000.0 and 6000.0 both give 86.
    struct Case { double z; int k; } cases[] = {
        {0.5, 2}, {0.49, 1}, {5000.0, 86}, {6000.0, 86}, {-1.0, 0}, {0.0, 1}, {4950.0, 86}, {30.0, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plumex::locate(met.GRIDHT, 1, 87, c.z), c.k) << "z = " << c.z;
    }
}

TEST(GridTest, GridLevelIsTheBisectionsAnswerAtEveryHeight)
{
    const plumex::Met met;
    std::vector<double> zs = {-1.0e30, -1.0, -0.0, 0.0, 4999.999, 5000.0, 5000.001, 1.0e30,
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // Every level, just below and just above it, and every 10 m step.
    for (double h : met.GRIDHT) {
        for (double z : {h, std::nextafter(h, -1.0e9), std::nextafter(h, 1.0e9)}) zs.push_back(z);
    }
    for (int b = 0; b <= 510; ++b) {
        const double z = 10.0 * b;
        for (double v : {z, std::nextafter(z, -1.0e9), std::nextafter(z, 1.0e9)}) zs.push_back(v);
    }
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> any(-10.0, 5100.0);
    std::uniform_real_distribution<double> low(0.0, 25.0);
    // Even draws crowd into the lowest 25 m.
    for (int i = 0; i < 200000; ++i) zs.push_back(i % 2 ? any(rng) : low(rng));
    for (double z : zs) ASSERT_EQ(plumex::grid_level(met, z), plumex::locate(met.GRIDHT, 1, 87, z)) << z;
}

TEST(GridTest, InterpolatesAndExtrapolatesLinearly)
{
    EXPECT_DOUBLE_EQ(plumex::gintrp(10.0, 2.0, 20.0, 4.0, 15.0), 3.0);
    // Slope 0.2 carried past the upper point: 2 + 0.2 * 20 = 6.
    EXPECT_DOUBLE_EQ(plumex::gintrp(10.0, 2.0, 20.0, 4.0, 30.0), 6.0);
    EXPECT_DOUBLE_EQ(plumex::gintrp(10.0, 2.0, 20.0, 4.0, 0.0), 0.0);
}

}  // namespace
