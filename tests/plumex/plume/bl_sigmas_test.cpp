// Dispersion coefficients of buoyant-line plumes and their virtual
// distances.
#include <gtest/gtest.h>

#include <cmath>

#include "plumex/plume/bl_sigmas.hpp"

namespace {

double sz_at(double x, int kst)
{
    double sy = 0.0, sz = 0.0;
    plumex::bl_dbtsig(x, 1.0, kst, sy, sz);
    return sz;
}

double sy_dbtsig(double x, int kst)
{
    double sy = 0.0, sz = 0.0;
    plumex::bl_dbtsig(1.0, x, kst, sy, sz);
    return sy;
}

double sy_sigmay(double x, int kst)
{
    double sy = 0.0;
    plumex::bl_sigmay(x, kst, sy);
    return sy;
}

TEST(BlDbtsig, SigmaZRowsAtTheirBoundsAndTheCeiling)
{
    struct Case {
        int kst;
        double x, sz;
    } cases[] = {
        // A distance on a bound takes the row that names it.
        {2, 0.4, 39.99818}, {2, 0.39999, 39.99892},
        // Class 1 jumps to 5000 m beyond 3.11 km and is not capped below;
        // class 2 reaches the cap before its 35 km.
        {1, 3.11, 453.85 * std::pow(3.11, 2.1166)}, {1, 3.1101, 5000.0},
        {2, 32.0, 109.3 * std::pow(32.0, 1.0971)}, {2, 33.0, 5000.0}, {2, 36.0, 5000.0},
        // The other classes through the cap only.
        {3, 200.0, 5000.0}, {3, 10.0, 61.141 * std::pow(10.0, 0.91465)},
        {4, 0.3, 32.093 * std::pow(0.3, 0.81066)}, {4, 0.29, 34.459 * std::pow(0.29, 0.86974)},
        {5, 40.0, 47.618 * std::pow(40.0, 0.29592)}, {5, 0.05, 24.26 * std::pow(0.05, 0.8366)},
        {6, 0.7, 13.953 * std::pow(0.7, 0.68465)}, {6, 100.0, 34.219 * std::pow(100.0, 0.21716)},
    };
    for (const Case& c : cases) EXPECT_NEAR(sz_at(c.x, c.kst), c.sz, 5e-6 * c.sz) << c.kst << " " << c.x;
}

TEST(BlDbtsig, SigmaYOfBothRoutines)
{
    // The class-4 pairs differ; class 5 (and the others) agree.
    EXPECT_NEAR(sy_dbtsig(3.0, 4), 184.64518, 5e-5);
    EXPECT_NEAR(sy_sigmay(3.0, 4), 184.64436, 5e-5);
    EXPECT_NEAR(sy_dbtsig(3.0, 5), 138.13302, 5e-5);
    EXPECT_NEAR(sy_sigmay(3.0, 5), 138.13302, 5e-5);
    for (int kst : {1, 2, 3, 6}) EXPECT_EQ(sy_dbtsig(0.7, kst), sy_sigmay(0.7, kst)) << kst;
    // A class outside the tables: sigma-y 0, sigma-z untouched.
    double sy = 1.0, sz = 7.0;
    plumex::bl_dbtsig(1.0, 1.0, 7, sy, sz);
    EXPECT_EQ(sy, 0.0);
    EXPECT_EQ(sz, 7.0);
    EXPECT_EQ(sy_sigmay(1.0, 0), 0.0);
}

TEST(BlVirtualDistance, RowsAtTheirBounds)
{
    // A sigma-z on a bound takes the row that names it.
    EXPECT_NEAR(plumex::bl_xvz(40.0, 6), 7.00026, 5e-6);
    EXPECT_NEAR(plumex::bl_xvz(40.001, 6), 6.99976, 5e-6);
    EXPECT_NEAR(plumex::bl_xvz(13.95, 1), std::pow(13.95 / 122.8, 1.0585), 1e-12);
    EXPECT_NEAR(plumex::bl_xvz(500.0, 1), std::pow(500.0 / 453.85, 0.4725), 1e-12);
    EXPECT_NEAR(plumex::bl_xvz(30.0, 3), std::pow(30.0 / 61.141, 1.0933), 1e-12);
    EXPECT_NEAR(plumex::bl_xvy(20.0, 5), 0.369690, 5e-7);
    EXPECT_NEAR(plumex::bl_xvy(20.0, 1), std::pow(20.0 / 213.0, 1.1148), 1e-12);
    EXPECT_EQ(plumex::bl_xvz(40.0, 0), 0.0);
    EXPECT_EQ(plumex::bl_xvy(20.0, 7), 0.0);
}

}  // namespace
