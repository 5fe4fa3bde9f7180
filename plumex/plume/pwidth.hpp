// The lateral edge of an area-source plume: the share of the plume on one
// side of a point (the cumulative normal fraction, from a table at steps
// of 0.1 sigma-y and cut at +-3.9 sigma-y), and the crosswind offset along
// a side of the clipped source polygon.
#pragma once

#include <array>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The cumulative normal distribution at -3.9, -3.8, ..., 3.9 to four
// decimals (entry k at [k-1]).
extern const std::array<double, 79> GA;

// The plume's edge in sigma-y: beyond it W is 0 or 1.
inline constexpr double AREA_EDGE = 3.9;

// W at the normalised crosswind distance vn: 0 below -3.9, 1 from 3.9 on,
// between them the table interpolated linearly.
double lateral_fraction(double vn);

// At downwind distance x and crosswind offset y of the current area
// source: SY the ambient sigma-y at x (with the plume heights and
// effective meteorology it needs), vn = y / SY and wl = W(vn).
void pwidth(const State& s, Work& w, double x, double y, double& vn, double& wl);

// pwidth where the plume's centroid, heights and effective meteorology at
// x have just been computed (the area integrand, after its own pass of
// them): what pwidth would recompute from the same inputs is taken as it
// stands. The centroid and heights depend on x and the source alone; in a
// convective hour the velocity distribution is the one the integrand
// recomputed from the effective meteorology now held, and the effective
// meteorology, whose first pass the integrand took from the previous
// state, is computed once more (cbl: a convective hour with the release
// below the mixing height). The values are those of pwidth to the bit.
void pwidth_at_plume(const State& s, Work& w, double x, double y, bool cbl, double& vn, double& wl);

// The crosswind offset at downwind distance u on side IVERT of the
// clipped polygon (UVERT, VVERT).
double xwidth(const Work& w, double u);

}  // namespace plumex
