/*
 * Computes humidity, air density, pressure at height and equivalent cloud cover from closed
 * formulas, with no shared state.
 */
#include "skyvan/framework/airprops.hpp"

#include <cmath>

namespace skyvan {

namespace {

// Saturation vapour pressure (mb) at t (deg C).
float saturation(float t) { return 6.11F * std::exp(5418.0F * (1.0F / 273.15F - 1.0F / (t + 273.15F))); }

}  // namespace

float humid(float tdry, float tdew) { return 100.0F * saturation(tdew) / saturation(tdry); }

// The factor 100 turns millibars into pascals.
float rhocal(float p, float t) { return 100.0F * p / (287.04F * t); }

void geo(int mode, float z, float t, float& pstn, float& psl)
{
    const float h = 287.04F * t / 9.8F;  // scale height, m
    if (mode == 1) {
        psl = pstn * std::exp(z / h);
    } else if (mode == 2) {
        pstn = psl * std::exp(-z / h);
    }
}

int eq_ccvr(float qr, float angd)
{
    const float r0 = 990.0F * std::sin(angd / 57.29578F) - 30.0F;
    if (r0 <= 0.0F) return 0;
    if (qr <= 0.0F) return 10;
    if (qr >= r0) return 0;
    // Solves qr = r0 * (1 - 0.75 * c^3.4) for the cover c. With qr at 0.625 of r0 this is
    // 0.5^0.294 = 0.816, so 8 tenths.
    const float c = std::pow((1.0F - qr / r0) / 0.75F, 0.29411763F);
    if (c <= 0.0F) return 0;
    if (c >= 1.0F) return 10;
    return static_cast<int>(std::lround(10.0F * c));
}

}  // namespace skyvan
