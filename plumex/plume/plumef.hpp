// The integrand of the area-source integrals: the plume per unit emission
// at the receptor from a crosswind line of the source at downwind distance
// x, for the output type ITYP, summed over the particle sizes, with the
// lateral fraction of side IVERT (1 on a full-width segment, LSEG).
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The plume value per unit emission that the integrand sums: at downwind
// distance x, with the depletion and size share adj, the deposition
// velocity vdep of particle size ipd (0: the gas) and the lateral
// fraction wl (qor_achi).
using AreaValue = double (*)(const State& s, Work& w, double x, double adj, double vdep, int ipd, double wl);

// The integrand at x: XDIST = x; without AREADPLT the depletion factors at
// x (with it, those the driver set for the receptor are kept); the plume
// geometry and spreads at x; then value for the gas, or for each particle
// size (HV the settling drop, HESETL the settled height, at least 0), with
// HSBL the lid of a stable-type plume and 0 for a convective-type one.
double plumef(const State& s, Work& w, double x, AreaValue value);

}  // namespace plumex
