// The buoyant-line kernel and the bracket of non-zero point values.
#include <gtest/gtest.h>


#include "plumex/plume/bl_gauss.hpp"

namespace {

TEST(BlGauss, FormsByClassLidAndSpread)
{
    struct Case {
        int kst;
        double zi, dy, sy, sz, heff, g;
    } cases[] = {
        // sigma-z above 1.6 ZI: mixed uniformly below the lid; at 1.6 ZI
        // the Fourier form (Lz 2.56).
        {3, 1000, 20, 50, 1700, 100, 7.3654027315e-06},
        {3, 1000, 20, 50, 1600, 100, 7.3654027130e-06},
        // A lid above 5000 m, or a stable class: unlimited.
        {3, 5001, 20, 50, 1700, 100, 3.4509308908e-06},
        {5, 100, 20, 50, 30, 60, 2.6511014026e-05},
        // The Fourier form with both terms (Lz 0.81), one term (Lz 9: none).
        {1, 100, 5, 10, 90, 40, 3.5606180587e-04},
        {1, 100, 5, 10, 300, 40, 3.5206532320e-04},
        // The image sum: T1 over 9.21 (V 1); T1 and T2..T4 in range.
        {4, 1000, 20, 50, 300, 200, 1.5685763345e-05},
        {3, 1000, 20, 50, 600, 100, 9.7459890893e-06},
        {2, 100, 0, 10, 40, 30, 6.0077777751e-04},
        // T2 out of range ends the series (M 0.9); a plume at the lid (T1
        // 0 below 0.0512: V = 2 - T1); above the lid (M 1.4, T1 < 0), where
        // T3 would be in range after T2 stopped the series.
        {2, 100, 0, 10, 60, 90, 2.7105317917e-04},
        {2, 100, 0, 10, 60, 100, 2.6457105294e-04},
        {4, 500, 0, 20, 300, 700, 1.4722925281e-05},
        {4, 500, 0, 20, 200, 700, 1.2185257408e-06},
        // Exponents over 50: vertical (stable class), lateral.
        {6, 100, 20, 50, 1, 400, 0.0},
        {3, 1000, 501, 50, 300, 100, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plumex::bl_gauss(c.kst, c.zi, c.dy, c.sy, c.sz, c.heff), c.g, 1e-9 * c.g)
            << c.kst << " " << c.zi << " " << c.sz << " " << c.heff;
    }
}

TEST(BlSort, BracketOfTheNonZeroRun)
{
    struct Case {
        int from, to;  // the non-zero points
        int i1, i2;
    } cases[] = {
        {40, 44, 39, 45},
        // An end point that is not 0 decides before the rest is looked at.
        {1, 5, 1, 6}, {120, 129, 119, 129}, {1, 129, 1, 129},
        // The first found in pass order: 65 before 33.
        {65, 65, 64, 66},
    };
    for (const Case& c : cases) {
        plumex::BlPointValues f{};
        for (int k = c.from; k <= c.to; ++k) f[static_cast<std::size_t>(k - 1)] = 1.0;
        int i1 = 0, i2 = 0, flag = 5;
        plumex::bl_sort(f, i1, i2, flag);
        EXPECT_EQ(i1, c.i1) << c.from;
        EXPECT_EQ(i2, c.i2) << c.from;
        EXPECT_EQ(flag, 5);
    }
    // Two runs: the one the passes meet first (33 before 100).
    plumex::BlPointValues f{};
    f[32] = f[33] = 1.0;     // points 33, 34
    f[99] = f[100] = 1.0;    // points 100, 101
    int i1 = 0, i2 = 0, flag = 0;
    plumex::bl_sort(f, i1, i2, flag);
    EXPECT_EQ(i1, 32);
    EXPECT_EQ(i2, 35);
    // All zero: the flag, the bracket untouched.
    const plumex::BlPointValues zero{};
    i1 = i2 = 7;
    plumex::bl_sort(zero, i1, i2, flag);
    EXPECT_EQ(flag, 999);
    EXPECT_EQ(i1, 7);
    EXPECT_EQ(i2, 7);
}

}  // namespace
