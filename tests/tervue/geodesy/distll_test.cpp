// The geodesic distance: values worked by distll_ref.py from the formulas,
// the symmetries, and a comparison with PROJ's geod over pairs from metres
// to 19,000 km in both hemispheres and across the antimeridian.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tests/tervue/oracle.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/distll.hpp"

namespace {

using tervue::distll;

struct Pair {
    const char* name;
    double lat1, lon1, lat2, lon2;  // radians
    double metres;
};

// From distll_ref.py.
constexpr Pair WORKED[] = {
    {"short", 0.6108652381980153, -1.4660765716752369, 0.6110397711232147, -1.4659020387500372, 1436.674888833449},
    {"meridian", 0.17453292519943295, -1.3089969389957472, 1.0471975511965976, -1.3089969389957472, 5548217.986256104},
    {"pole arc", 0.0, 0.5, 1.5707963267948966, 0.5, 10001965.729312126},
    {"south east", -0.5916666164260777, 0.32114058236695664, -0.7208209810736581, 3.0508355324860883, 11335821.59776573},
    {"antimeridian", 0.8901179185171081, 3.1328660073298216, 0.9075712110370514, -3.1328660073298216, 131146.90456030404},
    {"equator long line", 0.0, 0.0, 0.0, 3.1405926535897932, 20003628.44106897},
    {"near antipodal band", 0.005, 0.0, -0.004, 3.1405926535897932, 0.0},
};

double dist(double lat1, double lon1, double lat2, double lon2)
{
    return distll({lat1, lat2}, {lon1, lon2});
}

TEST(Distll, WorkedValuesExchangedAndMirrored)
{
    for (const Pair& p : WORKED) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(dist(p.lat1, p.lon1, p.lat2, p.lon2), p.metres, 1e-6);
        EXPECT_NEAR(dist(p.lat2, p.lon2, p.lat1, p.lon1), p.metres, 1e-6);
        EXPECT_NEAR(dist(p.lat1, -p.lon1, p.lat2, -p.lon2), p.metres, 1e-6);
    }
}

// Distances from one first point whose reduced-latitude terms are worked
// once equal the two-point distances to the last bit, on every branch
// (the iteration, one meridian, the equatorial long line, the band that
// gives 0).
TEST(Distll, FromAFirstPointAsFromTwoPoints)
{
    for (const Pair& p : WORKED) {
        SCOPED_TRACE(p.name);
        const tervue::GeodesicFrom from = tervue::geodesic_from(p.lat1, p.lon1);
        EXPECT_EQ(tervue::distll(from, p.lat2, p.lon2), dist(p.lat1, p.lon1, p.lat2, p.lon2));
        EXPECT_EQ(tervue::distll(from, p.lat1, p.lon1), 0.0);
    }
}

TEST(Distll, IdenticalPointsAndOneMeridian)
{
    EXPECT_EQ(dist(0.6, -1.4, 0.6, -1.4), 0.0);
    EXPECT_EQ(dist(-0.3, 2.0, -0.3, 2.0), 0.0);
    // One meridian: the meridian arc, whichever way it runs.
    double north = 0, south = 0;
    tervue::gpnarc(6378137.0, 0.0033528106647474805, 0.0066943799901413165, tervue::PI, 0.2, 0.9, north);
    tervue::gpnarc(6378137.0, 0.0033528106647474805, 0.0066943799901413165, tervue::PI, 0.9, 0.2, south);
    EXPECT_GT(north, 0.0);
    EXPECT_DOUBLE_EQ(south, -north);
    EXPECT_DOUBLE_EQ(dist(0.9, 1.0, 0.2, 1.0), north);
    EXPECT_DOUBLE_EQ(dist(0.2, -1.0, 0.9, -1.0), north);
}

TEST(DistllOracle, AgreesWithGeodWithinAMillimetre)
{
    TERVUE_NEEDS_TOOL("geod");
    // Degrees: latitude 1, longitude 1, latitude 2, longitude 2. None with
    // a longitude difference at or beyond pi(1 - f).
    const std::vector<std::array<double, 4>> pairs = {
        {35.0, -84.0, 35.00001, -84.00001}, {35.0, -84.0, 35.001, -83.999},
        {40.0, -105.0, 40.5, -104.2},       {-33.9, 18.4, -41.3, 174.8},
        {60.0, 10.0, -20.0, 100.0},         {51.0, 179.5, 52.0, -179.5},
        {-10.0, -179.9, 5.0, 179.8},        {0.0, 0.0, 0.0, 90.0},
        {0.1, 0.0, -0.1, 120.0},            {70.0, -150.0, 69.0, 20.0},
        {-80.0, 0.0, 80.0, 100.0},          {45.0, 0.0, -40.0, 170.0},
        {10.0, 20.0, -5.0, -160.5},         {-60.0, -60.0, 55.0, 115.0},
    };
    const auto dir = tervue_test::scratch_dir("distll_proj");
    std::ostringstream in;
    in.precision(12);
    for (const auto& p : pairs) in << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3] << '\n';
    std::istringstream out(tervue_test::run_tool("geod +ellps=WGS84 -I +units=m -f %.6f -F %.6f", in.str(), dir));
    const double r = std::numbers::pi / 180.0;
    for (const auto& p : pairs) {
        double az1 = 0, az2 = 0, metres = 0;
        ASSERT_TRUE(out >> az1 >> az2 >> metres);
        SCOPED_TRACE(metres);
        EXPECT_NEAR(dist(p[0] * r, p[1] * r, p[2] * r, p[3] * r), metres, 1e-3);
    }
}

}  // namespace
