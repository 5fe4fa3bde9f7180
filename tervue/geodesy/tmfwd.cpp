// Geographic to grid: the easting from the series in the longitude
// difference L, the northing from the meridional arc of the rectifying
// latitude and its series in L.
#include <cmath>

#include "tervue/geodesy/tm.hpp"

namespace tervue {

void tmfwd(double lat, double lon, double& north, double& east, const TmConstants& c,
           int& status)
{
    // The longitude east of the central meridian, radians.
    const double L = (c.central_meridian - lon) * ARCSEC_TO_RAD;
    if (std::fabs(lat) > 302400.0 || std::fabs(L) > 0.16) {
        north = 0.0;
        east = 0.0;
        status = 1;
        return;
    }

    const double phi = lat * ARCSEC_TO_RAD;
    const double s = std::sin(phi);
    const double co = std::cos(phi);
    const double N = c.a / std::sqrt(1.0 - c.e2 * s * s);
    const double t = s / co;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double eta2 = co * co * c.e2 / (1.0 - c.e2);
    const double c2 = co * co;
    const double c4 = c2 * c2;
    const double c6 = c4 * c2;
    const double L2 = L * L;

    const double A = N * co;
    east = c.false_easting +
           c.k0 * L *
               (A + L2 * (A * c2 * (1.0 - t2 + eta2) / 6.0 +
                          L2 * (A * c4 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) / 120.0 +
                                L2 * A * c6 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0)));

    const double B = N * t * c2 / 2.0;
    const double S =
        c.R * (phi + s * co * (c.U0 + c.U2 * c2 + c.U4 * c4 + c.U6 * c6)) +
        L2 * (B + L2 * (B * c2 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta2 * eta2) / 12.0 +
                        L2 * (B * c4 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) / 360.0 +
                              L2 * B * c6 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) / 20160.0)));
    north = c.false_northing + c.k0 * (S - c.S0);
    status = 0;
}

}  // namespace tervue
