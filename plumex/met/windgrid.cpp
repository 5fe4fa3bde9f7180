// Wind speed and direction profiles.
#include "plumex/met/windgrid.hpp"

#include <cmath>

#include "plumex/met/profgrid.hpp"

namespace plumex {

namespace {

constexpr double VONKAR = 0.4;

// The similarity speed at height h of the hour's stability.
double similarity_speed(const State& s, double h)
{
    const Met& m = s.met;
    if (m.OBULEN >= 0.0) return stblu(m.USTAR, h, m.OBULEN, m.SFCZ0, VONKAR);
    return unstu(m.USTAR, h, m.OBULEN, m.SFCZ0, s.cst.PI, VONKAR);
}

// Without an observed speed: the reference through UREF at UREFHT.
double speed_without_observations(const State& s, double z)
{
    // The quotient is 1 at z = UREFHT, so the profile takes the value UREF there and only its
    // shape comes from refws.
    return refws(s, z) / refws(s, s.met.UREFHT) * s.met.UREF;
}

struct DirectionRules {
    const State& s;
    bool valid(double wd) const { return wd >= 0.0; }
    double match(double& wd) const
    {
        // wd refers to the caller's observation, so the wrapped value replaces it: 720 becomes
        // 360.
        wd = wrap_direction(wd);
        return wd;
    }
    double up(double zo, double wdo, double z) const { return xtrpwd(zo, wdo, z); }
    double down(double zo, double wdo, double z) const { return xtrpwd(zo, wdo, z); }
    double between(double za, double wda, double zb, double wdb, double z) const
    {
        return ntrpwd(za, wda, zb, wdb, z);
    }
    double none(double) const { return wrap_direction(refwd1(s)); }
};

}  // namespace

void grdws(State& s)
{
    s.rs.PATH = "MX";
    Met& m = s.met;
    grid_profile(s, m.GRIDWS, m.PFLHT, m.PFLWS, m.NPLVLS,
                 ObservedRules<xtrpws, ntrpws, speed_without_observations>{s}, SPEED_LINES);
    // A value that is not a number fails the comparison and is raised too.
    for (double& u : m.GRIDWS) {
        if (!(u >= 0.01)) u = 0.01;
    }
}

void grdwd(State& s)
{
    Met& m = s.met;
    grid_profile(s, m.GRIDWD, m.PFLHT, m.PFLWD, m.NPLVLS, DirectionRules{s}, WDIR_LINES);
}

double refws(const State& s, double z)
{
    const Met& m = s.met;
    const double z7 = 7.0 * m.SFCZ0;
    // With the reference height above the mixing height, UREF holds for every level above ZI, and
    // levels up to 7 * SFCZ0 keep the speed found at that height.
    if (m.UREFHT > m.ZI) {
        if (z <= z7) return similarity_speed(s, z7);
        if (z <= m.ZI) return similarity_speed(s, z);
        return m.UREF;
    }
    if (z <= z7) {
        // Speed falls linearly to zero at the ground, since the logarithm would turn negative
        // below SFCZ0. With SFCZ0 = 0.1 the layer ends at 0.7, and z = 0.35 gets half the speed
        // found there.
        if (m.UREFHT > z7) return similarity_speed(s, z7) * z / z7;
        return m.UREF * z / m.UREFHT;
    }
    if (z <= m.ZI) return similarity_speed(s, z);
    // Above the mixing height the speed stays at its value at ZI.
    return similarity_speed(s, m.ZI);
}

double unstu(double ustar, double z, double obulen, double z0, double pi, double vk)
{
    // Stability correction, which needs a negative obulen to keep the root's base above 1: h = 15
    // and obulen = -16 give a base of 16 and x = 2. Subtracting it at z and adding it at z0 makes
    // the speed zero at z = z0.
    auto psi = [&](double h) {
        const double x = std::pow(1.0 - 16.0 * h / obulen, 0.25);
        return 2.0 * std::log((1.0 + x) / 2.0) + std::log((1.0 + x * x) / 2.0) -
               2.0 * std::atan(x) + pi / 2.0;
    };
    return ustar / vk * (std::log(z / z0) - psi(z) + psi(z0));
}

double stblu(double ustar, double z, double obulen, double z0, double vk)
{
    // Each exponential term levels off at 17, so high above the ground the speed grows only with
    // the logarithm.
    return ustar / vk *
           (std::log(z / z0) + 17.0 * (1.0 - std::exp(-0.29 * z / obulen)) -
            17.0 * (1.0 - std::exp(-0.29 * z0 / obulen)));
}

double xtrpws(const State& s, double zo, double uo, double z)
{
    return ratio_extrapolate([&](double h) { return refws(s, h); }, zo, uo, z);
}

double ntrpws(const State& s, double za, double ua, double zb, double ub, double z)
{
    return ratio_interpolate([&](double h) { return refws(s, h); }, za, ua, zb, ub, z);
}

double refwd1(const State& s) { return s.met.WDREF; }

double xtrpwd(double, double wdo, double) { return wrap_direction(wdo); }

double ntrpwd(double za, double wda, double zb, double wdb, double z)
{
    // Directions 350 and 10 differ by -340, so 10 becomes 370 and the result passes through north,
    // not south. A difference of exactly 180 is left unshifted.
    const double d = wdb - wda;
    if (d < -180.0) {
        wdb += 360.0;
    } else if (d > 180.0) {
        wdb -= 360.0;
    }
    return wrap_direction(gintrp(za, wda, zb, wdb, z));
}

double wrap_direction(double wd)
{
    // Directions of up to 900 degrees are valid on the profile file: one
    // turn taken off would leave some of them above 360.
    if (wd > 360.0) wd = std::fmod(wd, 360.0);
    // Must follow the step above, which turns 720 into 0; this one makes that 360, and turns -90
    // into 270.
    if (wd <= 0.0) wd = std::fmod(wd, 360.0) + 360.0;
    return wd;
}

}  // namespace plumex
