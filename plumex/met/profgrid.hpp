// The gridding of an observed profile onto the 87 heights of GRIDHT, the
// one procedure behind the wind, turbulence and temperature-gradient grids,
// with the ratio rules that shape values by a reference profile.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "plumex/framework/state.hpp"
#include "plumex/met/grid.hpp"

namespace plumex {

// The screen lines that report an observation height that compares with
// nothing (not a number): a fixed first line, then second and third, the
// third followed by KURDAT.
struct SearchLines {
    std::string_view second;
    std::string_view third;
};

inline constexpr SearchLines SPEED_LINES{"             construct the gridded profile",
                                         "    of speed failed on "};
inline constexpr SearchLines WDIR_LINES{"             construct the gridded profile",
                                        "      of WDIR failed on "};
inline constexpr SearchLines SIGMA_LINES{"             construct the gridded ",
                                         "             profile failed on "};
inline constexpr SearchLines TGRAD_LINES{"             construct the gridded profile",
                                         "             failed on "};

// Writes the three lines to the screen.
void search_failed(State& s, const SearchLines& lines);

// Fills the 87 levels of g from the observations (zo[i], vo[i]), i < n,
// in ascending height order. The rules object supplies:
//   bool valid(double v)          the observation is usable
//   double match(double& v)       the value of a level within 0.1 m of the
//                                 observation (it may rewrite v)
//   double up(zo, vo, z)          extrapolation upward from an observation
//   double down(zo, vo, z)        extrapolation downward from the lowest one
//   double between(za, ya, zb, yb, z)  interpolation between two
//   double none(z)                a level without any usable observation
// The observation index and the last valid observation below are kept
// across levels, so that once the last observation is passed every higher
// level is extrapolated from it. An observation whose height compares with
// nothing is passed over after the screen lines; when it is the last one
// it counts as missing from then on. Every level is filled: each step
// either fills the level or moves to the next observation.
template <class Rules>
void grid_profile(State& s, std::span<double> g, std::span<const double> zo,
                  std::span<double> vo, int n, const Rules& r, const SearchLines& lines)
{
    const std::span<const double> ht = s.met.GRIDHT;
    const int nobs = std::clamp(n, 0, static_cast<int>(std::min(zo.size(), vo.size())));
    int i = 0;
    double zl = 0.0, vl = 0.0;
    bool below = false;        // (zl, vl) holds a valid observation below
    bool last_failed = false;  // the last height compared with nothing
    for (std::size_t lev = 0; lev < ht.size(); ++lev) {
        const double z = ht[lev];
        if (nobs == 0) {
            g[lev] = r.none(z);
            continue;
        }
        for (;;) {
            const auto k = static_cast<std::size_t>(i);
            const bool last = i == nobs - 1;
            if (!(last && last_failed) && r.valid(vo[k])) {
                const double h = zo[k];
                if (std::abs(h - z) <= 0.1) {
                    g[lev] = r.match(vo[k]);
                    break;
                }
                if (h < z) {
                    if (!last) {
                        zl = h;
                        vl = vo[k];
                        below = true;
                        ++i;
                        continue;
                    }
                    g[lev] = r.up(h, vo[k], z);
                    break;
                }
                if (h > z) {
                    g[lev] = below ? r.between(zl, vl, h, vo[k], z) : r.down(h, vo[k], z);
                    break;
                }
                search_failed(s, lines);
                if (last) last_failed = true;
            }
            if (!last) {
                ++i;
                continue;
            }
            g[lev] = below ? r.up(zl, vl, z) : r.none(z);
            break;
        }
    }
}

// The rules of a profile whose observations count when not negative, with
// one extrapolation x upward and downward, the interpolation n and the
// value none of a level without observations (the wind speed and the
// turbulence profiles).
template <double (*x)(const State&, double, double, double),
          double (*n)(const State&, double, double, double, double, double),
          double (*none_at)(const State&, double)>
struct ObservedRules {
    const State& s;
    bool valid(double v) const { return v >= 0.0; }
    double match(double& v) const { return v; }
    double up(double zo, double vo, double z) const { return x(s, zo, vo, z); }
    double down(double zo, double vo, double z) const { return x(s, zo, vo, z); }
    double between(double za, double ya, double zb, double yb, double z) const
    {
        return n(s, za, ya, zb, yb, z);
    }
    double none(double z) const { return none_at(s, z); }
};

// Ratio extrapolation: the observation vo at zo scaled by the reference
// profile, ref(z) / ref(zo) * vo.
template <class Ref>
double ratio_extrapolate(const Ref& ref, double zo, double vo, double z)
{
    return ref(z) / ref(zo) * vo;
}

// Ratio interpolation between (za, ya) and (zb, yb): the linear
// interpolation of the observations scaled by the reference at z over the
// linear interpolation of the reference.
template <class Ref>
double ratio_interpolate(const Ref& ref, double za, double ya, double zb, double yb, double z)
{
    const double yi = gintrp(za, ya, zb, yb, z);
    const double ri = gintrp(za, ref(za), zb, ref(zb), z);
    return ref(z) / ri * yi;
}

}  // namespace plumex
