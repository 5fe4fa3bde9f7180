// Conversions between geographic and UTM coordinates (the UTM zone of a
// longitude: tervue/framework/utmzone.hpp).
#pragma once

#include "tervue/framework/utmzone.hpp"

namespace tervue {

// Modes of utmgeo.
inline constexpr int GEO_TO_UTM = 555;
inline constexpr int UTM_TO_GEO = 333;

// Semi-major and semi-minor axes (m) of the spheroid codes 0 to 4: Clarke
// 1866, Clarke 1880, Bessel 1841, an unnamed one, GRS80.
struct Spheroid {
    double a, b;
};
inline constexpr Spheroid SPHEROIDS[5] = {
    {6378206.4, 6356583.8},
    {6378249.145, 6356514.86955},
    {6377397.155, 6356078.96284},
    {6378150.0, 6356768.337},
    {6378137.0, 6356752.31414},
};

// Mode 555 (geographic to UTM): lon and lat in arc-seconds (east and north
// positive) give east and north (m); zone_in 0 takes the zone from the
// longitude, any other the zone to project into (negative: the southern
// system); zone_out receives the zone used, negative for a southern
// result; lon is normalised to -180..180 degrees in place.
// Mode 333 (UTM to geographic): east and north in zone zone_in (negative:
// southern) give lon and lat; zone_out is untouched.
// A point beyond the projection's reach comes back as zeros (easting and
// northing, or longitude and latitude). Any other mode, and a spheroid
// code outside 0 to 4, change nothing.
void utmgeo(int mode, int zone_in, int& zone_out, double& east, double& north, double& lon,
            double& lat, int spheroid);

}  // namespace tervue
