// Grid to geographic: the footpoint latitude from the rectifying latitude,
// then the series in the easting offset Q (in units of 1000 km).
#include <cmath>

#include "tervue/geodesy/tm.hpp"

namespace tervue {

// Needs c completed by tmcof first: R divides the arc and V0 to V6 turn omega into the footpoint
// latitude.
void tminv(double north, double east, double& lat, double& lon, const TmConstants& c,
           int& status)
{
    // Positive west of the central meridian, like the longitudes: false easting 500000, east
    // 400000 and k0 0.9996 give Q = 0.10004.
    const double Q = 1.0e-6 * (c.false_easting - east) / c.k0;
    const double omega = ((north - c.false_northing) / c.k0 + c.S0) / c.R;
    // With Q in 1000 km, 2.0e-7 a means 0.2 a, about 1.2756 for a = 6378137. The bound on omega
    // keeps co away from zero in the divisions below.
    if (std::fabs(Q) > 2.0e-7 * c.a || std::fabs(omega) > 1.47) {
        lat = 0.0;
        lon = 0.0;
        status = 1;
        return;
    }

    const double cw = std::cos(omega);
    const double cw2 = cw * cw;
    const double phi1 =
        omega + std::sin(omega) * cw * (c.V0 + c.V2 * cw2 + c.V4 * cw2 * cw2 + c.V6 * cw2 * cw2 * cw2);

    const double s = std::sin(phi1);
    const double co = std::cos(phi1);
    // Reciprocal of the prime vertical radius, scaled by 1.0e6 to cancel the unit of Q.
    const double h = 1.0e6 * std::sqrt(1.0 - c.e2 * s * s) / c.a;
    const double t = s / co;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double eta2 = co * co * c.e2 / (1.0 - c.e2);
    const double eta4 = eta2 * eta2;
    const double h2 = h * h;
    const double h4 = h2 * h2;
    const double h6 = h4 * h2;
    const double h8 = h4 * h4;
    const double Q2 = Q * Q;

    const double B2 = -(1.0 + eta2) * t * h2 / 2.0;
    const double B4 = h4 * t * (5.0 + 3.0 * t2 + 6.0 * eta2 - 6.0 * t2 * eta2 - 3.0 * eta4 - 9.0 * t2 * eta4) / 24.0;
    const double B6 = -h6 * t * (61.0 + 90.0 * t2 + 45.0 * t4 + 107.0 * eta2 - 162.0 * t2 * eta2 - 45.0 * t4 * eta2) / 720.0;
    const double B8 = h8 * t * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6) / 40320.0;
    // Even powers only, so equal offsets east and west give the same latitude.
    lat = RAD_TO_ARCSEC * (phi1 + Q2 * (B2 + Q2 * (B4 + Q2 * (B6 + Q2 * B8))));

    const double B1 = h / co;
    const double B3 = -B1 * h2 * (1.0 + 2.0 * t2 + eta2) / 6.0;
    const double B5 = B1 * h4 * (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * t2 * eta2) / 120.0;
    const double B7 = -B1 * h6 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6) / 5040.0;
    // Odd powers keep the sign of Q. The sum is not wrapped at 180 degrees; utmgeo does that.
    lon = c.central_meridian + RAD_TO_ARCSEC * Q * (B1 + Q2 * (B3 + Q2 * (B5 + Q2 * B7)));
    status = 0;
}

}  // namespace tervue
