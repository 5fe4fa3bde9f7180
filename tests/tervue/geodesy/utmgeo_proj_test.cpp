// utmgeo against PROJ's exact transverse Mercator (cs2cs): zones of both
// hemispheres, latitudes to 84 degrees, Clarke 1866 and GRS80, forward and
// back, in the point's own zone and in both neighbours. Within 1 mm inside
// a zone's band, within 2 cm out to the 0.16 radians the series reach (the
// series is 12.7 mm off forward at 9.16 degrees). Zones 1 and 60, whose
// pairs across 180 degrees give zeros, are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tervue/fixture.hpp"
#include "tests/tervue/oracle.hpp"
#include "tervue/geodesy/utmgeo.hpp"

namespace {

using tervue::GEO_TO_UTM;
using tervue::UTM_TO_GEO;
using tervue::utmgeo;

struct Point {
    double lon, lat;  // degrees
    int sph;
    int zone;         // the zone utmgeo used, negative south
    bool own;         // in the point's own zone (inside the band)
    double east, north;
};

std::string proj_args(int zone, int sph)
{
    const tervue::Spheroid& e = tervue::SPHEROIDS[sph];
    std::ostringstream o;
    o.precision(12);
    o << "+a=" << e.a << " +b=" << e.b;
    const std::string ell = o.str();
    return "cs2cs -f %.6f +proj=longlat " + ell + " +to +proj=utm +zone=" +
           std::to_string(std::abs(zone)) + (zone < 0 ? " +south " : " ") + ell;
}

TEST(UtmgeoAgainstProj, ForwardAndBackWithinTheirTolerances)
{
    TERVUE_NEEDS_TOOL("cs2cs");
    const auto dir = tervue_test::scratch_dir("utmgeo_proj");

    std::vector<Point> points;
    for (int sph : {0, 4})
        for (int zone : {2, 17, 31, 34, 55, 59})
            for (double lat : {0.5, 10.0, 33.9, 45.0, 60.0, 75.0, 84.0})
                for (double hemi : {1.0, -1.0})
                    for (double dlon : {-2.99, -1.5, 0.0, 1.7, 2.99})
                        for (int shift : {0, -1, 1}) {
                            const double lon = -183.0 + 6.0 * zone + dlon;
                            const int into = shift == 0 ? 0 : (zone + shift) * (hemi < 0 ? -1 : 1);
                            Point p{lon, hemi * lat, sph, 0, shift == 0, 0, 0};
                            double l = lon * 3600.0, b = p.lat * 3600.0;
                            utmgeo(GEO_TO_UTM, into, p.zone, p.east, p.north, l, b, sph);
                            points.push_back(p);
                        }

    std::map<std::string, std::vector<Point*>> by_system;
    for (Point& p : points) by_system[proj_args(p.zone, p.sph)].push_back(&p);

    double worst_own = 0, worst_out = 0;
    for (const auto& [cmd, pts] : by_system) {
        std::string input;
        for (const Point* p : pts) {
            char line[80];
            std::snprintf(line, sizeof line, "%.10f %.10f\n", p->lon, p->lat);
            input += line;
        }
        std::istringstream out(tervue_test::run_tool(cmd, input, dir));
        for (const Point* p : pts) {
            double e = 0, n = 0, z = 0;
            ASSERT_TRUE(out >> e >> n >> z) << cmd;
            SCOPED_TRACE(testing::Message() << cmd << " at " << p->lon << " " << p->lat);
            const double tol = p->own ? 0.001 : 0.02;

            // Forward.
            const double fwd = std::hypot(p->east - e, p->north - n);
            EXPECT_LE(fwd, tol);

            // Back from PROJ's grid point to the geographic point.
            int untouched = 0;
            double east = e, north = n, lon = 0, lat = 0;
            utmgeo(UTM_TO_GEO, p->zone, untouched, east, north, lon, lat, p->sph);
            const double m_per_arcsec = 30.87;
            const double back = std::hypot((lon / 3600.0 - p->lon) * 3600.0 * m_per_arcsec *
                                                std::cos(p->lat * tervue::DTORAD),
                                            (lat / 3600.0 - p->lat) * 3600.0 * m_per_arcsec);
            EXPECT_LE(back, tol);
            (p->own ? worst_own : worst_out) = std::max({p->own ? worst_own : worst_out, fwd, back});
        }
    }
    std::printf("worst difference from PROJ: %.4f mm in the zone's band, %.4f mm beyond it\n",
                worst_own * 1000.0, worst_out * 1000.0);
}

}  // namespace
