// The meteorology a plume sees: the values at the release height of the
// current source (metini), their averages over the layer between the plume
// and a receptor (iblval), and the layer average itself (anyavg).
#pragma once

#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Release-height values of the current source from the hour's grids as
// they stand (the driver has put the urban or rural ones in place): US,
// SVS, SWS, TGS, PTS, the wind direction with its sine, cosine, flow
// vector AFV and sector IFVSEC, UP, TGP, BVF, BVPRIM, the ambient
// temperature TA at the release height (it replaces the surface value),
// every effective value, CENTER, SURFAC, and the source's kind.
void metini(State& s, Work& w);

// Effective values of the current source at downwind distance x: first at
// the plume heights, then averaged over the layer between each plume and
// the receptor, with the sigma-z that the source's dispersion routine
// leaves at x. Needs metini and the plume heights (HE, HE3, CENTER, PPF)
// of the same source and distance.
void iblval(const State& s, Work& w, double x);

// Average of the profile p over [zb, zt] on the n heights h: nb is the
// first level above zb, nt the level at or below zt (both 1-based). A zb
// below 0.5 is raised to 0.5 (nb = 2) and a zt below 0.51 to 0.51 (nt = 2);
// the raised values are written back.
void anyavg(int n, std::span<const double> h, std::span<const double> p, double& zb, int& nb,
            double& zt, int& nt, double& result);

// anyavg of several profiles over one layer at once (each the same value
// as its own anyavg): p[k] holds the n entries of profile k, result[k]
// takes its average; at most MAX_LAYER_PROFILES profiles.
inline constexpr std::size_t MAX_LAYER_PROFILES = 5;
void layer_averages(int n, std::span<const double> h, std::span<const double* const> p, double& zb, int& nb,
                    double& zt, int& nt, std::span<double> result);

// The averages of GRIDWS, GRIDSV, GRIDSW and GRIDTG over the layer from
// zb to zt into u, sv, sw, tg, the first three floored as floor_effective
// does; zb and zt as anyavg raised them.
void layer_values(const State& s, double& zb, double& zt, double& u, double& sv, double& sw, double& tg);

// The wind direction of the hour's grid at height z (k: the level locate
// gives for z; below the grid, that of level 1), interpolated across north
// the shorter way round, in (0, 360].
double grid_direction(const State& s, int k, double z);

// The floors of an effective triple (speed u, sigma-v sv, sigma-w sw), in
// this order: sw at least 0.02; sv at least SVMIN and 5 % of u; with the
// vector-wind option u = sqrt(u^2 + 2 sv^2); u at least WSMIN. A value
// that is not a number counts as below its floor.
void floor_effective(const State& s, double& u, double& sv, double& sw);

// The 10-degree sector (1..36) of a flow-vector direction in [0, 360):
// the integer part of afv / 10 + 0.4999, 0 counting as 36 (so does a
// direction that is not a number).
int flow_sector(double afv);

}  // namespace plumex
