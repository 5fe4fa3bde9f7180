// Plume rise of a buoyant-line group.
#include "plumex/plume/bl_rise.hpp"

#include <algorithm>
#include <cmath>

namespace plumex {

namespace {

// Computes the rise of the merged plume of a group of buoyant lines against downwind distance. The
// wind from bl_wsc feeds bl_leng, which stores the group's buoyancy, extent, length and radius in
// BlRise; bl_rise turns these into one cubic per table distance, and bl_zrise reads the table for
// a single element. So bl_leng must run before bl_rise, and the caller must first set XMATCH,
// BL_XFS and BL_XDIST, which are read here but not set.
constexpr double THIRD = 0.333333;  // the cube-root power of the rise formulas

// sign(x) |x|^0.333333.
double cube_root(double x) { return std::copysign(std::pow(std::abs(x), THIRD), x); }

}  // namespace

double bl_wsc(const BuoyantLine& b, const BlRise& r, int kst, double u, double sp, double p)
{
    const double nb = b.NBLINES, fp = b.BLAVGFPRM, l = b.BLAVGBLEN;
    double ur = 0.0;
    if (kst >= 5) {
        const double zb =
            std::pow(std::pow(b.BLAVGBHGT, p) * (2.0 + p) * nb * fp / (0.6 * l * u * sp), 1.0 / (2.0 + p));
        ur = 3.3333333 * nb * fp / (l * sp * zb * zb);
    } else {
        const double e = 2.0 + 3.0 * p;
        const double f1 =
            std::pow(std::pow(b.BLAVGBHGT, 3.0 * p) * e * e * nb * fp / (u * u * u * (2.0 + p) * 2.4 * l), 1.0 / e);
        // XMATCH must be above 0 here, as 0 would make this 0 / 0.
        const double g1 = r.XMATCH / (std::pow(r.XMATCH, 2.0 / e) * f1);
        ur = std::pow(g1 * g1 * nb * fp / (1.2 * l), THIRD);
    }
    // The wind is raised to ur but not lowered. With p = 0 the height drops out and both branches
    // give ur = u, but for rounding.
    return u > ur ? u : ur;
}

void bl_leng(const BuoyantLine& b, BlRise& r, double theta, double ub, double rdiv)
{
    const double c = std::abs(std::cos(0.0174533 * theta));
    const double sn = std::abs(std::sin(0.0174533 * theta));
    const double nb = b.NBLINES, fp = b.BLAVGFPRM, l = b.BLAVGBLEN;
    r.FPRMXNB = nb * fp;
    r.BL_XFB = (nb - 1.0) * (b.BLAVGBSEP + b.BLAVGBWID) * sn + l * c;
    double wd = 0.0;
    if (b.NBLINES == 1) {
        r.FPRMXNB = fp;
        r.BL_XFB += b.BLAVGLWID * sn;
        wd = b.BLAVGLWID;
    } else {
        const double dxm = 0.8333333 * (b.BLAVGBSEP + b.BLAVGBWID);
        const double ub3 = ub * ub * ub;
        const double xi = (1.5915494 * b.BLAVGLWID + dxm) * (ub3 * 2.2619467 / fp * dxm * dxm);
        const double xt = std::pow(l * xi, THIRD);
        // The two forms meet at xt = l: xi is then l * l, xb = 3 l / 6 + l / 2 = l, and both
        // reduce to nb fp l^2 / (3.6 ub3 dxm^2) less the same spacing term. Above it xi exceeds l
        // * l, which keeps the square root's argument positive.
        if (xt > l) {
            const double xb = std::sqrt(12.0 * xi - 3.0 * l * l) / 6.0 + 0.5 * l;
            wd = (l * l / 3.0 + xb * (xb - l)) * nb * fp / (1.2 * ub3 * dxm * dxm) - 0.6283185 * dxm;
        } else {
            const double q = xt / ub;
            wd = nb * fp / (3.6 * l * dxm * dxm) * (q * q * q) - 0.6283185 * dxm;
        }
    }
    r.LEFF = wd * c + l * sn;
    r.LD = r.LEFF * sn;
    r.R0 = std::min(r.LD, b.BLAVGBHGT) / rdiv;
}

void bl_rise(BlRise& r, double ub, int kst, double sp)
{
    const double a = 1.5915494 * r.LEFF + 5.0 * r.R0;
    const double b = (8.333333 * r.R0 + 5.3051648 * r.LD) * r.R0;
    const double ub3 = ub * ub * ub;
    for (std::size_t k = 1; k <= 6; ++k) {
        const double x = r.BL_XDIST[k];
        double c = 0.0;
        if (kst <= 4 || x < r.BL_XFS) {
            // At x = BL_XFB the general form reduces to this one, since 1.3262912 / 3 = 0.4420971.
            if (std::abs(x - r.BL_XFB) < 1.0e-10) {
                const double q = x / ub;
                c = -0.4420971 * r.FPRMXNB / r.BL_XFB * (q * q * q);
            } else {
                c = -1.3262912 * r.FPRMXNB * (r.BL_XFB * r.BL_XFB / 3.0 + x * x - x * r.BL_XFB) / ub3;
            }
        } else {
            // No x in this term, so the rise stays level from BL_XFS on in classes 5 and 6.
            c = -5.3051648 * r.FPRMXNB / (ub * sp);
        }
        r.DH[k] = bl_cubic(a, b, c);
    }
}

double bl_cubic(double a, double b, double c)
{
    // Shifting z by a / 3 removes the square term; the sign of d then tells one real root from
    // three. For a = b = 0 and c = -8, h is -4 and sd is 4, so t is 0 and the root is the cube
    // root of 8, about 2.
    const double c3 = a / 3.0;
    const double p = (b - a * c3) / 3.0;
    const double q = 2.0 * c3 * c3 * c3 - c3 * b + c;
    const double h = q / 2.0;
    const double d = p * p * p + h * h;
    if (d > 0.0) {
        const double sd = std::sqrt(d);
        const double s1 = cube_root(sd - h);
        const double t = -h - sd;
        return t == 0.0 ? s1 - c3 : cube_root(t) + s1 - c3;
    }
    // Three real roots. p is then negative but for the triple root (p and
    // q both 0), whose value is -c3; the cosine's argument is held to
    // [-1, 1] against rounding.
    if (p == 0.0) return -c3;
    const double sp = std::sqrt(-p);
    const double arg = std::clamp(q / (2.0 * p * sp), -1.0, 1.0);
    // A third of an angle in 0 to pi gives the largest of the three roots: a = -6, b = 11, c = -6
    // has roots 1, 2 and 3 and yields 3.
    return 2.0 * sp * std::cos(std::acos(arg) / 3.0) - c3;
}

double bl_intrse(const BlRise& r, double xi)
{
    const std::array<double, 7>& x = r.BL_XDIST;
    const std::array<double, 7>& z = r.DH;
    if (xi > x[6]) return z[6];
    std::size_t k = 1;
    while (k < 6 && xi > x[k]) ++k;
    return z[k] - (z[k] - z[k - 1]) * (x[k] - xi) / (x[k] - x[k - 1]);
}

double bl_zrise(const BuoyantLine& b, const BlRise& r, int i, int k, int irec)
{
    const double d1 = r.DH[1];
    const double dx = std::max(r.BL_XFB - b.XS_RCS(i, k), 0.0);
    const double zi = bl_intrse(r, b.XR_RCS(irec));
    // Takes off the part of the first table rise that matches the release point's place along the
    // group. With BL_XFB 100, a point at 75 and d1 = 8, dx is 25 and the loss is 8 * 0.75 = 6; a
    // point at 0 loses nothing.
    return zi - d1 * (1.0 - std::min(r.BL_XFB, dx) / r.BL_XFB);
}

}  // namespace plumex
