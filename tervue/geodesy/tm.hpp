// The transverse Mercator projection of the UTM conversions: the spheroid
// constants (tmcof), geographic to grid (tmfwd) and grid to geographic
// (tminv), after the State Plane Coordinate System of 1983 method (the
// meridional arc through the rectifying latitude, series to the eighth
// power of the longitude difference or of the easting offset). Angles in
// arc-seconds, longitude positive west; grid values in metres.
#pragma once

namespace tervue {

inline constexpr double ARCSEC_TO_RAD = 4.84813681109536e-6;
inline constexpr double RAD_TO_ARCSEC = 206264.8062470964;

// The constants of one projection, in the order the routines keep them.
// The caller fills the projection values, a and e2; tmcof the rest.
struct TmConstants {
    double U0 = 0, U2 = 0, U4 = 0, U6 = 0;  // forward rectifying-latitude coefficients
    double false_easting = 0;
    double false_northing = 0;
    double S0 = 0;                // meridional distance of the origin
    double k0 = 0;                // scale factor on the central meridian
    double central_meridian = 0;  // arc-seconds positive west
    double R = 0;                 // rectifying radius
    double V0 = 0, V2 = 0, V4 = 0, V6 = 0;  // inverse coefficients
    double a = 0;                 // semi-major axis, m
    double e2 = 0;                // squared first eccentricity
};

// Completes c from c.a and c.e2: the coefficients and R.
void tmcof(TmConstants& c);

// Latitude and longitude (arc-seconds, longitude positive west) to
// northing and easting (m). status 0, or 1 with both 0 for a point beyond
// 84 degrees of latitude or 0.16 radians from the central meridian.
void tmfwd(double lat, double lon, double& north, double& east, const TmConstants& c,
           int& status);

// Northing and easting (m) to latitude and longitude (arc-seconds,
// longitude positive west). status 0, or 1 with both 0 for an easting
// offset beyond 0.2 a or a rectifying latitude beyond 1.47 radians.
void tminv(double north, double east, double& lat, double& lon, const TmConstants& c,
           int& status);

}  // namespace tervue
