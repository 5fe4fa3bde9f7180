// The geodesic distance of the hill-height search over geographic terrain
// files: distll on the ellipsoid of a = 6378137 m, carried by hri, with
// gpnarc for points on one meridian and gpnloa for nearly antipodal points
// on the equator.
#include "tervue/geodesy/distll.hpp"

#include <cmath>

#include "tervue/framework/state.hpp"

namespace tervue {

namespace {

// Works out the geodesic distance between two points given in radians. Both forms of distll end in
// hri and differ only in whether the first point's reduced latitude is worked on the spot or taken
// from a GeodesicFrom. hri sends equal longitudes to gpnarc and nearly antipodal points on the
// equator to gpnloa; for the general case it iterates on the longitude difference, and the last
// pass feeds a series for the length.
constexpr double ELL_A = 6378137.0;
constexpr double ELL_F = 0.0033528106647474805;
constexpr double ELL_E2 = 0.0066943799901413165;

// The sine and cosine of the reduced latitude of p1 on an ellipsoid of
// flattening f.
void reduced(double f, double p1, double& su1, double& cu1)
{
    // The tangent shrinks by the factor 1 - f, so 45 degrees becomes about 44.9038 while the
    // equator stays at 0.
    const double u1 = std::atan((1.0 - f) * std::tan(p1));
    su1 = std::sin(u1);
    cu1 = std::cos(u1);
}

void hri(double a, double f, double esq, double pi, double p1, double e1, double su1, double cu1, double p2,
         double e2, double& dist);

}  // namespace

double distll(const std::array<double, 2>& lat, const std::array<double, 2>& lon)
{
    double su1 = 0, cu1 = 1, dist = 0.0;
    reduced(ELL_F, lat[0], su1, cu1);
    hri(ELL_A, ELL_F, ELL_E2, PI, lat[0], lon[0], su1, cu1, lat[1], lon[1], dist);
    return dist;
}

GeodesicFrom geodesic_from(double lat, double lon)
{
    GeodesicFrom g;
    g.lat = lat;
    g.lon = lon;
    reduced(ELL_F, lat, g.su, g.cu);
    return g;
}

double distll(const GeodesicFrom& from, double lat, double lon)
{
    double dist = 0.0;
    hri(ELL_A, ELL_F, ELL_E2, PI, from.lat, from.lon, from.su, from.cu, lat, lon, dist);
    return dist;
}

namespace {

void hri(double a, double f, double esq, double pi, double p1, double e1, double su1, double cu1, double p2,
         double e2, double& dist)
{
    constexpr double TOL0 = 5.0e-15, TOL1 = 5.0e-14, TOL2 = 0.007;
    const double twopi = 2.0 * pi;

    // Equal longitudes must leave here: for coincident points the iteration below would divide by
    // ss_ = 0.
    if (std::abs(e2 - e1) < TOL1) {
        double arc = 0.0;
        gpnarc(a, f, esq, pi, p1, p2, arc);
        dist = std::abs(arc);
        return;
    }

    double dlon = e2 - e1;
    // Brings the difference into -pi to pi for the antipodal test and gpnloa: longitudes -3.0 and
    // 3.0 give 6.0, which becomes about -0.2832.
    if (std::abs(dlon) >= pi && std::abs(dlon) < twopi) dlon += dlon < 0.0 ? twopi : -twopi;
    double ss = std::abs(dlon);
    if (ss > pi) ss = twopi - ss;

    // Within pi * f (about 0.6035 degrees) of opposite longitudes, the iteration is kept only if
    // both latitudes exceed TOL2, or one does and the other is on the equator to within TOL1.
    if (ss >= pi * (1.0 - f)) {
        const double r1 = std::abs(p1), r2 = std::abs(p2);
        const bool iterate = (r1 > TOL2 && r2 > TOL2) || (r1 < TOL1 && r2 > TOL2) || (r2 < TOL1 && r1 > TOL2);
        if (!iterate) {
            if (r1 > TOL1 || r2 > TOL1) {
                dist = 0.0;
            } else {
                double az1 = 0, az2 = 0, ao = 0, bo = 0, sms = 0;
                gpnloa(a, f, esq, pi, dlon, az1, az2, ao, bo, sms);
                dist = a * std::abs(dlon) - sms;
            }
            return;
        }
    }

    const double b = a * (1.0 - f);
    const double ep2 = esq / (1.0 - esq);
    const double f2 = f * f, f3 = f * f2, f4 = f * f3;
    double su2 = 0, cu2 = 1;
    reduced(f, p2, su2, cu2);

    // Back to the raw difference: ab and xz carry the same whole turn, which the sine and cosine
    // ignore and the convergence test cancels.
    dlon = e2 - e1;
    double ab = dlon;
    double sig = 0, ss_ = 0, q2 = 0, q4 = 0, q6 = 0, r2 = 0, r3 = 0, w = 0;
    // The break comes before ab is replaced, so sig, ss_, w and the q and r terms used after the
    // loop belong to one pass, the eighth at the latest, converged or not.
    for (int pass = 1;; ++pass) {
        const double clon = std::cos(ab), slon = std::sin(ab);
        const double csig = su1 * su2 + cu1 * cu2 * clon;
        const double t = su2 * cu1 - su1 * cu2 * clon;
        ss_ = std::sqrt((slon * cu2) * (slon * cu2) + t * t);
        sig = std::atan2(ss_, csig);
        const double sinalf = cu1 * cu2 * slon / ss_;
        w = 1.0 - sinalf * sinalf;
        const double t4 = w * w, t6 = w * t4;

        const double ao = f - f2 * (1.0 + f + f2) * w / 4.0 + 3.0 * f3 * (1.0 + 9.0 * f / 4.0) * t4 / 16.0 -
                          25.0 * f4 * t6 / 128.0;
        const double a2 = f2 * (1.0 + f + f2) * w / 4.0 - f3 * (1.0 + 9.0 * f / 4.0) * t4 / 4.0 +
                          75.0 * f4 * t6 / 256.0;
        const double a4 = f3 * (1.0 + 9.0 * f / 4.0) * t4 / 32.0 - 15.0 * f4 * t6 / 256.0;
        const double a6 = 5.0 * f4 * t6 / 768.0;

        // For two points on the equator w is 0 and the quotient would be 0/0, so the term is
        // dropped and q2 is just csig.
        const double qo = w > TOL0 ? -2.0 * su1 * su2 / w : 0.0;
        q2 = csig + qo;
        q4 = 2.0 * q2 * q2 - 1.0;
        q6 = q2 * (4.0 * q2 * q2 - 3.0);
        r2 = 2.0 * ss_ * csig;
        r3 = ss_ * (3.0 - 4.0 * ss_ * ss_);

        const double xz = dlon + sinalf * (ao * sig + a2 * ss_ * q2 + a4 * r2 * q4 + a6 * r3 * q6);
        if (std::abs(xz - ab) < TOL1 || pass >= 8) break;
        ab = xz;
    }

    // For two equatorial points w = 0 leaves bo = 1 and the other terms 0; sig has converged to
    // |dlon| / (1 - f), so b * sig gives a * |dlon|.
    const double z = ep2 * w;
    const double bo = 1.0 + z * (1.0 / 4.0 + z * (-3.0 / 64.0 + z * (5.0 / 256.0 - z * (175.0 / 16384.0))));
    const double b2 = z * (-1.0 / 4.0 + z * (1.0 / 16.0 + z * (-15.0 / 512.0 + z * (35.0 / 2048.0))));
    const double b4 = z * z * (-1.0 / 128.0 + z * (3.0 / 512.0 - z * (35.0 / 8192.0)));
    const double b6 = z * z * z * (-1.0 / 1536.0 + z * (5.0 / 6144.0));
    dist = b * (bo * sig + b2 * ss_ * q2 + b4 * r2 * q4 + b6 * r3 * q6);
}

}  // namespace

void gpnarc(double a, double /*f*/, double esq, double pi, double p1, double p2, double& arc)
{
    constexpr double TT = 5.0e-15;
    const double e2 = esq, e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2, ex = e8 * e2;
    const double t1 = e2 * (3.0 / 4.0);
    const double t2 = e4 * (15.0 / 64.0);
    const double t3 = e6 * (35.0 / 512.0);
    const double t4 = e8 * (315.0 / 16384.0);
    const double t5 = ex * (693.0 / 131072.0);

    const double A = 1.0 + t1 + 3.0 * t2 + 10.0 * t3 + 35.0 * t4 + 126.0 * t5;
    double s2 = 0.0;
    // From the equator to a pole the sines of even multiples vanish, so s2 stays exactly 0 and the
    // arc is about 10001966 m.
    if (!(std::abs(std::abs(p2) - pi / 2.0) < TT && std::abs(p1) <= TT)) {
        const double B = t1 + 4.0 * t2 + 15.0 * t3 + 56.0 * t4 + 210.0 * t5;
        const double C = t2 + 6.0 * t3 + 28.0 * t4 + 120.0 * t5;
        const double D = t3 + 8.0 * t4 + 45.0 * t5;
        const double E = t4 + 10.0 * t5;
        const double F = t5;
        auto d = [&](double k) { return std::sin(k * p2) - std::sin(k * p1); };
        s2 = -(B / 2.0) * d(2) + (C / 4.0) * d(4) - (D / 6.0) * d(6) + (E / 8.0) * d(8) - (F / 10.0) * d(10);
    }
    arc = a * (1.0 - e2) * (A * (p2 - p1) + s2);
}

void gpnloa(double a, double f, double esq, double pi, double dl, double& az1, double& az2, double& ao,
            double& bo, double& sms)
{
    constexpr double TT = 5.0e-13;
    const double dlon = std::abs(dl);
    // asin needs cons within 0 to 1, so |dl| must lie between pi * (1 - f) and pi, which hri's
    // test ensures.
    const double cons = (pi - dlon) / (pi * f);
    double az = std::asin(cons);
    double azn = az;
    ao = 0.0;
    for (int i = 0; i < 7; ++i) {
        const double s = std::cos(az);
        const double cs = s * s;
        ao = 1.0 - f * (f * f + f + 1.0) * cs / 4.0 + 3.0 * f * f * (1.0 + 9.0 * f / 4.0) * cs * cs / 16.0 -
             25.0 * f * f * f * cs * cs * cs / 128.0;
        azn = std::asin(cons / ao);
        if (std::abs(azn - az) < TT) break;
        az = azn;
    }
    az1 = dl < 0.0 ? 2.0 * pi - azn : azn;
    az2 = 2.0 * pi - az1;
    const double c1 = std::cos(az1);
    const double u = esq / (1.0 - esq) * c1 * c1;
    bo = 1.0 + u / 4.0 - 3.0 * u * u / 64.0 + 5.0 * u * u * u / 256.0 - 175.0 * u * u * u * u / 16384.0;
    // At |dl| = pi the azimuth is 0 and a * pi - sms is half the meridian ellipse, about 20003931
    // m; at pi * (1 - f) sms falls to about 0 and the path follows the equator.
    sms = a * pi * (1.0 - f * std::abs(std::sin(az1)) * ao - (1.0 - f) * bo);
}

}  // namespace tervue
