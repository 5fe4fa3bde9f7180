/*
 * Computes friction velocity, temperature scale and Monin-Obukhov length for one hour, with one
 * solver for convective hours, one for stable hours and one for stable hours with a measured
 * temperature difference. The solvers keep nothing between calls: inputs come in a SurfaceHour,
 * results go out through a SurfaceScales, and the State serves the messages. The convective and
 * bulk solvers iterate between a wind-profile formula and the length it implies, starting from a
 * closed-form guess. The cubic solver stands apart and works on bare coefficients.
 */
#include "skyvan/metprep/scales.hpp"

#include <algorithm>
#include <cmath>

#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

constexpr float VONK = 0.4F;  // von Karman constant
constexpr float G = 9.80655F;  // gravity, m/s2
constexpr float VONKG = 3.92262F;  // their product
constexpr float CP = 1004.0F;  // specific heat of air, J/(kg K)
constexpr float GAMMA = 0.0098F;  // dry adiabatic lapse rate, K/m
constexpr int UCALCO_PASSES = 100;

// The note of a missing wind speed.
void missing_wind(State& s, long long key, int ihr, const char* routine)
{
    errhdl(s, key, "METPREP", "I87", routine,
           common::write_text<40>(s.io.formats, "(' Missing wind speed for hour: ', I2.2)", {ihr}).view());
}

// Reduction of the stable temperature scale with the sun between the
// horizon and the critical elevation.
float solar_factor(float angd, float acrt)
{
    // The factor falls from near 1 at the horizon towards 0 at the critical elevation: an angle of
    // half acrt gives 1 - 0.25 = 0.75. Outside the interval, night included, it is 1.
    if (angd > 0.0F && angd < acrt) {
        const float f = angd / acrt;
        return 1.0F - f * f;
    }
    return 1.0F;
}

// Monin-Obukhov length of u* for the heat flux of the hour.
float convective_length(const SurfaceHour& h, float ustar)
{
    // Positive heat flux gives a negative length: RHO 1.2, T 300, u* 0.3 and HFLUX 100 give about
    // -24.9 m.
    return -h.RHO * CP * h.T * ustar * ustar * ustar / (VONKG * h.HFLUX);
}

// The integrated stability function of the unstable wind profile.
float psi_unstable(float x)
{
    // At x = 1, the neutral limit, the last constant cancels 2 atan(1), so a very long L gives
    // back the logarithmic profile.
    return 2.0F * std::log((1.0F + x) / 2.0F) + std::log((1.0F + x * x) / 2.0F) - 2.0F * std::atan(x) + 1.570795F;
}

// Wind-profile term of the ADJ_U* stable profile at s = sqrt(z / L).
float adjusted_profile(float s) { return 4.0F * s * (1.0F + 0.3F * s); }

}  // namespace

void ucalco(State& s, long long key, int ihr, const SurfaceHour& h, SurfaceScales& out)
{
    if (h.WSPD == 0.0F) {
        out.USTAR = 0.0F;
        out.MOL = 0.0F;
        return;
    }
    const float lnz = std::log(h.ZREF / h.Z0);
    float ustar = VONK * h.WSPD / lnz;
    float mol = convective_length(h, ustar);
    // With 0 here a finite nonzero first length gets at least one pass, since the change then
    // equals the length itself.
    float lold = 0.0F;
    // A length that is not a number never settles.
    for (int pass = 0; !(std::fabs(mol - lold) <= std::fabs(0.01F * mol)); ++pass) {
        if (pass == UCALCO_PASSES) {
            errhdl(s, key, "METPREP", "W80", "UCALCO",
                   common::write_text<80>(s.io.formats, "(' u* and L not settled after ',I3,' passes for hour: ',I2.2)",
                                          {UCALCO_PASSES, ihr})
                       .view());
            out.USTAR = -9.0F;
            out.MOL = -99999.0F;
            return;
        }
        const float xr = std::pow(1.0F - 16.0F * h.ZREF / mol, 0.25F);
        const float x0 = std::pow(1.0F - 16.0F * h.Z0 / mol, 0.25F);
        ustar = VONK * h.WSPD / (lnz - psi_unstable(xr) + psi_unstable(x0));
        lold = mol;
        mol = convective_length(h, ustar);
    }
    out.USTAR = ustar;
    out.MOL = mol;
}

void ucalst(State& s, long long key, int ihr, const SurfaceHour& h, float angd, float acrt, const StableOptions& opt,
            SurfaceScales& out)
{
    // Both cases end as missing, but the note is for a missing speed and not for a calm. The
    // return also keeps a zero speed out of the divisions below.
    if (h.WSPD == 0.0F || std::fabs(h.WSPD - opt.WS_MISSING) < 0.01F) {
        if (h.WSPD != 0.0F) missing_wind(s, key, ihr, "UCALST");
        out.USTAR = -9.0F;
        out.THSTAR = -9.0F;
        return;
    }
    if (!opt.ADJUST) {
        constexpr float BETA = 5.0F;
        const float cdn = VONK / std::log(h.ZREF / h.Z0);
        const float n = static_cast<float>(h.CCVR) / 10.0F;
        const float thstar = 0.09F * (1.0F - 0.5F * n * n) * solar_factor(angd, acrt);
        const float a = 2.0F * std::sqrt(BETA * G * h.ZREF * thstar / h.T);
        const float c = a / (h.WSPD * std::sqrt(cdn));
        out.THSTAR = thstar;
        // u* is the larger root of a quadratic, real while c is at most 1. Beyond that u* keeps
        // the form it has at c = 1 and theta* is divided by c, so both fall with the wind speed
        // and the branches meet without a jump.
        if (c * c <= 1.0F) {
            out.USTAR = cdn * h.WSPD / 2.0F * (1.0F + std::sqrt(1.0F - c * c));
        } else {  // low wind
            out.USTAR = cdn * h.WSPD / 2.0F;
            out.THSTAR = thstar / c;
        }
        return;
    }

    // Displacement height 5 z0: heights above it, and above the roughness.
    constexpr float BETA = 4.7F;
    const float cdn = VONK / std::log((h.ZREF - 5.0F * h.Z0) / h.Z0);
    const float thstar = 0.08F * solar_factor(angd, acrt);
    const float a = 2.0F * std::sqrt(BETA * G * (h.ZREF - 6.0F * h.Z0) * thstar / h.T);
    const float c = a / (h.WSPD * std::sqrt(cdn));
    // As c nears 0 the first exponential goes to 1 and the second to 0, which leaves the neutral
    // value cdn * WSPD.
    const float u1 = cdn * h.WSPD / 2.0F * (1.0F + std::exp(-c * c / 2.0F)) / (1.0F - std::exp(-2.0F / c));
    const float u2 = 0.25F * a * std::sqrt(cdn);
    out.USTAR = std::isnan(u2) ? u1 : std::max(u1, u2);
    out.THSTAR = c * c > 1.0F ? thstar / c : thstar;
}

void bulkri(State& s, long long key, int ihr, const SurfaceHour& h, float angd, float acrt, float dt, float tref,
            float zlo, float zhi, const StableOptions& opt, SurfaceScales& out, BulkriTable* table)
{
    if (h.WSPD == 0.0F || std::fabs(h.WSPD - opt.WS_MISSING) < 0.01F) {
        if (h.WSPD != 0.0F) missing_wind(s, key, ihr, "BULKRI");
        out = SurfaceScales{};
        return;
    }
    const float lnz = std::log(h.ZREF / h.Z0);
    // A dt of -0.05 K between 2 and 10 m gives -0.05 + 0.0784 = 0.0284 K, still a stable layer.
    const float dtheta = dt + GAMMA * (zhi - zlo);  // potential-temperature difference
    if (dtheta <= 0.0F) {
        out.USTAR = VONK * h.WSPD / lnz;
        out.THSTAR = 1.0E-5F;
        out.MOL = 8888.0F;
        return;
    }
    const float lnzd = std::log((h.ZREF - 5.0F * h.Z0) / h.Z0);  // above the displacement height
    const float cdn = VONK / (opt.ADJUST ? lnzd : lnz);
    const float r = solar_factor(angd, acrt);
    const auto theta_of = [&](float l) { return VONK * dtheta / (std::log(zhi / zlo) + 5.0F * (zhi - zlo) / l); };
    const auto length_of = [&](float u, float th) { return u * u * tref / (VONKG * th); };

    // The first guess takes L as half the reference height. The solar factor is not part of
    // theta_of, so its callers must apply r themselves, once.
    const float th0 = theta_of(0.5F * h.ZREF) * r;
    const float u0 = std::sqrt(cdn * 5.0F * G * zhi * th0 / tref);
    const float l0 = length_of(u0, th0);

    BulkriTable local;
    BulkriTable& tab = table != nullptr ? *table : local;
    tab = BulkriTable{};
    float mol = l0, ustar = u0, thstar = th0;
    float lprev = 0.0F, uprev = 0.0F, thprev = 0.0F;
    float zeta = 0.0F;  // z/L of the last pass
    int passes = 0;
    bool by_count = false;
    const auto within = [](float now, float before) { return std::fabs(now - before) <= std::fabs(0.01F * now); };
    for (;;) {
        // The settling test comes before the count test, so a twentieth pass that settles is taken
        // as settled. A length under 1 m ends the loop even before the first pass, and zeta then
        // stays 0.
        if (passes >= 3 && within(mol, lprev) && within(ustar, uprev) && within(thstar, thprev)) break;
        if (mol < 1.0F) break;
        if (passes == 20) {
            by_count = true;
            break;
        }
        zeta = h.ZREF / mol;
        float u;
        if (!opt.ADJUST) {
            // The constants make the two profiles meet: at zeta 0.5 the terms after lnz sum to
            // about 2.5, which is also 5 * 0.5.
            u = zeta > 0.5F ? VONK * h.WSPD /
                                  (lnz + 7.0F * std::log(zeta) + 4.25F / zeta - 0.5F / (zeta * zeta) + 2.5F - 1.648F)
                            : VONK * h.WSPD / (lnz + 5.0F * zeta);
        } else {
            // These two forms do not meet at 0.7: with ZREF 10 and z0 0.1 the divisors there are
            // about 3.84 and 8.05. The passes can therefore jump back and forth across the limit,
            // which the cycle search below deals with.
            u = zeta > 0.7F ? VONK * h.WSPD /
                                  (adjusted_profile(std::sqrt(zeta)) - adjusted_profile(std::sqrt(h.Z0 / mol)))
                            : VONK * h.WSPD / (lnzd + 5.0F * zeta);
        }
        const float th = theta_of(mol) * r;
        const float lnew = length_of(u, th);
        lprev = mol;
        uprev = ustar;
        thprev = thstar;
        mol = lnew;
        ustar = u;
        thstar = th;
        ++passes;
        if (opt.ADJUST) {
            const auto i = static_cast<std::size_t>(passes - 1);
            tab.pass[i] = passes;
            tab.z_over_l[i] = zeta;
            tab.ustar[i] = u;
            tab.thstar[i] = th;
            tab.mol[i] = lnew;
        }
    }

    // The default result: the last pass, theta* at its length.
    const auto settled = [&] {
        out.THSTAR = theta_of(mol) * r;
        out.USTAR = ustar;
        out.MOL = mol;
    };
    if (!opt.ADJUST) {
        settled();
        return;
    }

    // Under ADJ_U*: the capped solutions from the starting length.
    const auto capped = [&](bool from_length) {
        const float uc = VONK * h.WSPD /
                         (adjusted_profile(std::sqrt(h.ZREF / l0)) - adjusted_profile(std::sqrt(h.Z0 / l0)));
        const float thc = theta_of(l0);
        const float ucap = 0.6F * std::pow(h.ZREF / lnz, 0.33333F);
        // The theta* cap rises along a parabola to 0.1, reached when uc is half of ucap; a ratio
        // of 0.5 gives 0.075.
        const float ratio = 2.0F * uc / ucap;
        const float thcap = ratio <= 1.0F ? 0.1F * (1.0F - (ratio - 1.0F) * (ratio - 1.0F)) : 0.1F;
        const float u = std::min(uc, ucap);
        const float thm = std::min(thc, thcap);
        out.USTAR = u;
        out.THSTAR = from_length ? theta_of(length_of(u, thm * r)) * r : thm * r;
        out.MOL = length_of(u, out.THSTAR);
    };
    if (by_count) {
        const float z20 = tab.z_over_l[19];
        if (z20 > 99.0F) {
            capped(false);
            return;
        }
        for (int j = 19; j >= 1; --j) {
            // Looks back for the nearest earlier pass with the z/L of pass 20. If that is pass 18,
            // the cycle is passes 19 and 20. A cycle with no pass below 0.7 leaves the hour
            // missing.
            if (std::fabs(z20 - tab.z_over_l[static_cast<std::size_t>(j - 1)]) >= 1.0E-4F) continue;
            // A cycle of the passes j + 1 to 20: the mean of its near-neutral passes.
            float su = 0.0F, sth = 0.0F, sl = 0.0F;
            int n = 0;
            for (int k = j + 1; k <= 20; ++k) {
                const auto i = static_cast<std::size_t>(k - 1);
                if (tab.z_over_l[i] >= 0.7F) continue;
                su += tab.ustar[i];
                sth += tab.thstar[i];
                sl += tab.mol[i];
                ++n;
            }
            if (n == 0) {
                out = SurfaceScales{};
            } else {
                out.USTAR = su / static_cast<float>(n);
                out.THSTAR = sth / static_cast<float>(n);
                out.MOL = sl / static_cast<float>(n);
            }
            return;
        }
        capped(false);
        return;
    }
    if (zeta > 0.7F) {
        capped(true);
        return;
    }
    settled();
}

float cubic(double a, double b, double c)
{
    const double c3 = a / 3.0;
    // Substituting x = t - c3 removes the square term; the sign of d then tells one real root from
    // three.
    const double p = (b - a * c3) / 3.0;
    const double q = 2.0 * c3 * c3 * c3 - c3 * b + c;
    const double hq = q / 2.0;
    const double d = p * p * p + hq * hq;
    if (d > 0.0) {
        const double sd = std::sqrt(d);
        // pow cannot take a negative base with a fractional exponent. The other term is rooted by
        // magnitude and given its sign back.
        if (sd - hq < 0.0) return -9.0F;
        double root = std::pow(sd - hq, 0.333333) - c3;
        const double other = -hq - sd;
        if (other != 0.0) root += std::copysign(std::pow(std::fabs(other), 0.333333), other);
        return static_cast<float>(root);
    }
    // Three real roots: the largest. Rounding may carry the cosine's
    // argument just beyond 1.
    const double sp = std::sqrt(-p);
    if (sp == 0.0) return static_cast<float>(-c3);  // a triple root
    // A third of the arccosine lies between 0 and 60 degrees, so its cosine picks the largest
    // root. For x^3 - 6x^2 + 11x - 6, c3 is -2 and q is 0, and the result is 1 + 2 = 3.
    const double arg = std::clamp(q / (2.0 * p * sp), -1.0, 1.0);
    return static_cast<float>(2.0 * sp * std::cos(std::acos(arg) / 3.0) - c3);
}

}  // namespace skyvan
