// utmgeo and utm_zone: the zone chosen from the longitude, the hemisphere
// rules, the normalised longitude, the reach of the projection, and values
// of the series (tm_series.py works them from the formulas).
#include <gtest/gtest.h>

#include <limits>

#include "tervue/geodesy/utmgeo.hpp"

namespace {

using tervue::GEO_TO_UTM;
using tervue::UTM_TO_GEO;
using tervue::utm_zone;
using tervue::utmgeo;

constexpr int CLARKE1866 = 0;
constexpr int GRS80 = 4;

struct Geo {
    int zone_out = 999;
    double east = 0, north = 0, lon = 0, lat = 0;
};

Geo to_utm(double lon_deg, double lat_deg, int zone_in = 0, int sph = GRS80)
{
    Geo g;
    g.lon = lon_deg * 3600.0;
    g.lat = lat_deg * 3600.0;
    utmgeo(GEO_TO_UTM, zone_in, g.zone_out, g.east, g.north, g.lon, g.lat, sph);
    return g;
}

TEST(UtmZone, FromTheLongitudeInUtmgeoAndUtmZone)
{
    struct Case {
        double lon;
        int utmgeo_zone, utm_zone;
    };
    // utmgeo takes the zone to the west at Greenwich and at west
    // longitudes that are whole multiples of 6 degrees.
    const Case cases[] = {
        {-90.0, 15, 16}, {-84.0, 16, 17}, {-12.0, 28, 29}, {6.0, 32, 32},
        {0.0, 30, 31},   {-80.0, 17, 17}, {-177.5, 1, 1},  {179.5, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lon);
        EXPECT_EQ(to_utm(c.lon, 40.0).zone_out, c.utmgeo_zone);
        EXPECT_EQ(utm_zone(c.lon), c.utm_zone);
    }
    // A damaged file's longitude far out of range: an out-of-range zone whose
    // negation (the southern hemisphere) is still a number.
    for (double lon : {-1e300, 1e300, -1e12}) {
        SCOPED_TRACE(lon);
        const int z = utm_zone(lon);
        EXPECT_TRUE(z < 1 || z > 60);
        EXPECT_GT(z, std::numeric_limits<int>::min());
    }
}

TEST(Utmgeo, SeriesValuesAndTheWayBack)
{
    struct Case {
        double lon, lat;
        int sph, zone;
        double east, north;
    };
    const Case cases[] = {
        {-80.0, 40.0, GRS80, 17, 585360.4618, 4428236.0645},
        {18.4, -33.9, GRS80, -34, 259583.2217, 6245888.0455},
        {-84.0, 45.0, CLARKE1866, 16, 736453.0065, 4987112.4431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lon);
        const Geo g = to_utm(c.lon, c.lat, 0, c.sph);
        EXPECT_EQ(g.zone_out, c.zone);
        EXPECT_NEAR(g.east, c.east, 1e-4);
        EXPECT_NEAR(g.north, c.north, 1e-4);

        double east = g.east, north = g.north, lon = 0, lat = 0;
        int untouched = 999;
        utmgeo(UTM_TO_GEO, g.zone_out, untouched, east, north, lon, lat, c.sph);
        EXPECT_EQ(untouched, 999);
        EXPECT_NEAR(lon, c.lon * 3600.0, 1e-5);
        EXPECT_NEAR(lat, c.lat * 3600.0, 1e-5);
    }
}

TEST(Utmgeo, HemisphereOfTheZoneAndOfThePoint)
{
    const Geo north = to_utm(-75.0, 40.0);  // zone 18, northern system
    ASSERT_EQ(north.zone_out, 18);

    // A northern point in the southern system: false northing 10,000,000.
    const Geo in_south = to_utm(-75.0, 40.0, -18);
    EXPECT_EQ(in_south.zone_out, -18);
    EXPECT_DOUBLE_EQ(in_south.north, north.north + 10000000.0);
    EXPECT_DOUBLE_EQ(in_south.east, north.east);

    // A southern point with a northern zone given: zone out negative.
    const Geo south = to_utm(-75.0, -40.0, 18);
    EXPECT_EQ(south.zone_out, -18);
    EXPECT_GT(south.north, 5000000.0);
    EXPECT_EQ(to_utm(-75.0, -40.0).zone_out, -18);

    // The caller's variable can be zone in and zone out at once.
    int zone = 17;
    double e = 0, n = 0, lon = -84.5 * 3600.0, lat = -10.0 * 3600.0;
    utmgeo(GEO_TO_UTM, zone, zone, e, n, lon, lat, GRS80);
    EXPECT_EQ(zone, -17);
}

TEST(Utmgeo, NeighbourZoneAndLongitudeNormalised)
{
    // A point of zone 16 projected into zone 17: west of its band.
    const Geo g = to_utm(-84.5, 40.0, 17);
    EXPECT_EQ(g.zone_out, 17);
    EXPECT_LT(g.east, 500000.0 - 3.0 * 80000.0);

    // -200 degrees is 160 degrees east, in the caller's variable too; 190
    // degrees east is 170 west.
    const Geo w = to_utm(-200.0, 30.0);
    EXPECT_DOUBLE_EQ(w.lon, 160.0 * 3600.0);
    EXPECT_EQ(w.zone_out, 57);
    const Geo e = to_utm(190.0, 30.0);
    EXPECT_DOUBLE_EQ(e.lon, -170.0 * 3600.0);
    EXPECT_EQ(e.zone_out, 2);
    const Geo same = to_utm(-170.0, 30.0);
    EXPECT_DOUBLE_EQ(e.east, same.east);
    EXPECT_DOUBLE_EQ(e.north, same.north);
}

TEST(Utmgeo, BeyondTheProjectionsReachGivesZeros)
{
    const Geo polar = to_utm(-80.0, -84.01);
    EXPECT_EQ(polar.east, 0.0);
    EXPECT_EQ(polar.north, 0.0);
    EXPECT_EQ(polar.zone_out, -17);  // still set

    const Geo far = to_utm(-70.0, 40.0, 17);  // 11 degrees from 81 W
    EXPECT_EQ(far.east, 0.0);
    EXPECT_EQ(far.north, 0.0);
    EXPECT_EQ(far.zone_out, 17);

    // An easting more than 0.2 a / k0 from the central meridian.
    int zone = 999;
    double east = 500000.0 + 0.2 * 6378137.0 / 0.9996 + 10.0, north = 4000000.0;
    double lon = 1.0, lat = 1.0;
    utmgeo(UTM_TO_GEO, 17, zone, east, north, lon, lat, GRS80);
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(lat, 0.0);
}

TEST(Utmgeo, OtherModesAndSpheroidsChangeNothing)
{
    for (const auto& [mode, sph] : {std::pair{444, GRS80}, {0, GRS80}, {GEO_TO_UTM, 5}, {UTM_TO_GEO, -1}}) {
        SCOPED_TRACE(mode);
        int zone = 7;
        double east = 1.0, north = 2.0, lon = -700000.0, lat = 4.0;
        utmgeo(mode, 0, zone, east, north, lon, lat, sph);
        EXPECT_EQ(zone, 7);
        EXPECT_EQ(east, 1.0);
        EXPECT_EQ(north, 2.0);
        EXPECT_EQ(lon, -700000.0);
        EXPECT_EQ(lat, 4.0);
    }
}

}  // namespace
