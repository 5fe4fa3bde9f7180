// The meteorology a plume sees: the values at the release height of the
// current source (metini) and their averages over the layer between the
// plume and a receptor (iblval); the layer averages themselves are in
// plumex/met/layeravg.hpp.
#pragma once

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
void iblval(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);

// The averages of GRIDWS, GRIDSV, GRIDSW and GRIDTG over the layer from
// zb to zt into u, sv, sw, tg, the first three floored as floor_effective
// does; zb and zt as layer_averages raised them.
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
