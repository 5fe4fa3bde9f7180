// Geographic to UTM and back through the transverse Mercator routines,
// with the constants of the zone and spheroid built afresh for each call.
#include "tervue/geodesy/utmgeo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>

#include "common/nint.hpp"
#include "tervue/geodesy/tm.hpp"

namespace tervue {

namespace {

constexpr double UTM_FALSE_EASTING = 500000.0;
constexpr double UTM_SOUTH_NORTHING = 10000000.0;
constexpr double UTM_K0 = 0.9996;

// The central meridian of zone |zone|, arc-seconds positive west.
double central_meridian(int zone)
{
    return (183.0 - 6.0 * std::abs(zone)) * 3600.0;
}

// The constants of a UTM projection on spheroid code sph.
TmConstants utm_constants(bool south, int sph)
{
    TmConstants c;
    c.false_easting = UTM_FALSE_EASTING;
    c.false_northing = south ? UTM_SOUTH_NORTHING : 0.0;
    c.S0 = 0.0;
    c.k0 = UTM_K0;
    const double a = SPHEROIDS[sph].a;
    const double b = SPHEROIDS[sph].b;
    c.a = a;
    c.e2 = ((a - b) / a) * ((a + b) / a);
    tmcof(c);
    return c;
}

}  // namespace

void utmgeo(int mode, int zone_in, int& zone_out, double& east, double& north, double& lon,
            double& lat, int spheroid)
{
    if (spheroid < 0 || spheroid > 4) return;
    int status = 0;
    if (mode == GEO_TO_UTM) {
        if (lon < -648000.036)
            lon += 1296000.0;
        else if (lon > 648000.036)
            lon -= 1296000.0;
        const double lonw = -lon;
        const int D = common::nint(std::fabs(std::trunc(lonw / 3600.0)));  // whole degrees

        TmConstants c = utm_constants(lat < 0.0 || zone_in < 0, spheroid);
        int z = zone_in;
        if (zone_in != 0) {
            zone_out = zone_in;
        } else {
            z = lonw >= 0.0 ? 30 - D / 6 : D / 6 + 31;
            if (lat < 0.0) z = -z;
        }
        c.central_meridian = central_meridian(z);
        tmfwd(lat, lonw, north, east, c, status);
        zone_out = lat < 0.0 && z > 0 ? -z : z;
        lon = -lonw;
    } else if (mode == UTM_TO_GEO) {
        TmConstants c = utm_constants(zone_in < 0, spheroid);
        c.central_meridian = central_meridian(zone_in);
        double lonw = 0.0;
        tminv(north, east, lat, lonw, c, status);
        if (lonw < -648000.0)
            lonw += 1296000.0;
        else if (lonw > 648000.0)
            lonw -= 1296000.0;
        lon = -lonw;
    }
}

}  // namespace tervue
