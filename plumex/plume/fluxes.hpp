// A point source's buoyancy and momentum fluxes, the release height after
// stack-tip downwash, and the building dimensions of the hour's flow sector.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The gravitational acceleration of the plume formulas (m/s2).
inline constexpr double GRAV = 9.80616;

// FB and FM from the stack of the current source, each at least 1e-10.
// TS is rewritten as an absolute exit temperature not below TA (a negative
// TS is the excess over TA). vsrise receives the exit velocity for plume
// rise: VS, or 0.001 m/s for a capped or horizontal release, whose momentum
// flux is then that of the slow release of the same volume flow.
void fluxes(const State& s, Work& w, double& vsrise);

// The release height h after stack-tip downwash for wind speed u, exit
// velocity v and stack diameter d; never below 0.
double hsprim(double u, double v, double h, double d);

// The building dimensions of the current source for flow sector IFVSEC
// (kept from before when the run has no dimensions for that sector), the
// wake scales, and WAKE: whether a building is there. A stack at or above
// the formula height records W305 once per source and run.
void wakflg(State& s, Work& w);

}  // namespace plumex
