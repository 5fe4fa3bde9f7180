// The buoyant-line kernel and the bracket of its non-zero values.
#include "plumex/plume/bl_gauss.hpp"

#include <algorithm>
#include <cmath>

namespace plumex {

namespace {

constexpr double EXP_CUT = 50.0;    // an exponent beyond which a term is 0
constexpr double SERIES_CUT = 9.21;  // the image and Fourier terms stop there

// The vertical term of a plume reflected at the ground and at the lid
// (1/m), for sz not above 1.6 zi.
double reflected(double zi, double sz, double heff)
{
    const double lz = (sz / zi) * (sz / zi);
    const double m = heff / zi;
    double o = 0.0;
    if (lz < 0.6) {
        // Image sum.
        double v = 1.0;
        const double t1 = 2.0 * (1.0 - m) / lz;
        if (t1 < SERIES_CUT) {
            v = t1 < 0.0512 ? 2.0 - t1 : 1.0 + std::exp(-t1);
            for (const double t : {2.0 * (1.0 + m) / lz, 4.0 * (2.0 - m) / lz, 4.0 * (2.0 + m) / lz}) {
                if (!(t < SERIES_CUT)) break;
                v += std::exp(-t);
            }
        }
        const double w2 = 0.5 * m * m / lz;
        o = w2 > 90.0 ? 0.0 : v * 0.797885 * std::exp(-w2) / sz;
    } else {
        // Fourier form.
        double v = 1.0;
        if (4.934802 * lz < SERIES_CUT) {
            v = 1.0 + 2.0 * std::exp(-4.934802 * lz) * std::cos(3.141593 * m);
            if (19.739209 * lz < SERIES_CUT) v += 2.0 * std::exp(-19.739209 * lz) * std::cos(6.283185 * m);
        }
        o = v / zi;
    }
    return o < 1.0e-30 ? 0.0 : o;
}

}  // namespace

double bl_gauss(int kst, double zi, double dy, double sy, double sz, double heff)
{
    const double a = 0.5 * (dy / sy) * (dy / sy);
    if (a > EXP_CUT) return 0.0;
    const double ey = std::exp(-a);
    if (kst >= 5 || zi > 5000.0) {
        const double b = 0.5 * (heff / sz) * (heff / sz);
        const double ez = b > EXP_CUT ? 0.0 : std::exp(-b);
        return ey * ez / (3.1415927 * sy * sz);
    }
    if (sz > 1.6 * zi) return ey / (2.5066283 * sy * zi);
    return sz * 1.25331414 * reflected(zi, sz, heff) * ey / (3.1415927 * sy * sz);
}

void bl_sort(const BlPointValues& f, int& i1, int& i2, int& flag)
{
    auto value = [&f](int k) { return f[static_cast<std::size_t>(k - 1)]; };
    if (value(1) != 0.0) {
        i1 = 1;
        i2 = 2;
    } else if (value(BL_POINTS) != 0.0) {
        i1 = BL_POINTS - 1;
        i2 = BL_POINTS;
    } else {
        // The points in the order the passes evaluate them: 65; 33, 97;
        // 17, 49, 81, 113; ... 2, 4, ..., 128.
        int p = 0;
        for (int step = 64; step >= 1 && p == 0; step /= 2) {
            for (int k = 1 + step; k < BL_POINTS; k += 2 * step) {
                if (value(k) != 0.0) {
                    p = k;
                    break;
                }
            }
        }
        if (p == 0) {
            flag = 999;
            return;
        }
        i1 = std::max(p - 1, 1);
        i2 = std::min(p + 1, BL_POINTS);
    }
    for (int pass = 1; pass <= BL_POINTS; ++pass) {
        bool moved = false;
        if (i1 > 1 && value(i1) != 0.0) {
            --i1;
            moved = true;
        }
        if (i2 < BL_POINTS && value(i2) != 0.0) {
            ++i2;
            moved = true;
        }
        if (!moved) break;
    }
}

}  // namespace plumex
