// The geodesic distance between two points of the ellipsoid (the inverse
// solution with Helmert's elliptical terms), with the meridian arc and the
// equatorial long line for the cases the iteration does not serve. Angles
// in radians, distances in metres; nothing is kept between calls.
#pragma once

#include <array>

namespace tervue {

// The distance (m) from (lat[0], lon[0]) to (lat[1], lon[1]).
double distll(const std::array<double, 2>& lat, const std::array<double, 2>& lon);

// A first point of many distances, with the sine and cosine of its reduced
// latitude worked once: distll(from, lat, lon) is distll({from.lat, lat},
// {from.lon, lon}) to the last bit.
struct GeodesicFrom {
    double lat = 0, lon = 0, su = 0, cu = 1;
};
GeodesicFrom geodesic_from(double lat, double lon);
double distll(const GeodesicFrom& from, double lat, double lon);

// The signed meridian arc from latitude p1 to latitude p2.
void gpnarc(double a, double f, double e2, double pi, double p1, double p2, double& arc);

// Two points on the equator, longitude difference dl: the azimuths, the
// series terms A0 and B0 and the correction to subtract from a·|dl|.
void gpnloa(double a, double f, double e2, double pi, double dl, double& az1, double& az2, double& ao,
            double& bo, double& sms);

}  // namespace tervue
