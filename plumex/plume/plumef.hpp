// The integrand of the area-source integrals: the plume per unit emission
// at the receptor from a crosswind line of the source at downwind distance
// x, for the output type ITYP, summed over the particle sizes, with the
// lateral fraction of side IVERT (1 on a full-width segment, LSEG).
#pragma once

#include <cstddef>

#include "plumex/framework/state.hpp"
#include "plumex/plume/plume_class.hpp"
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

// The steps that the virtual point source of an area source shares with
// the integrand:
// the depletion factors at x (a particle source carries no gas factors);
void area_depletion(const State& s, Work& w, double x);
// HV and HESETL of particle size k (0-based) at x: the settled height of
// the plume of class pc, never below 0;
void area_settled_height(Work& w, double x, std::size_t k, PlumeClass pc);
// the lid (refl_ht for a stable-type plume at height h, 0 for a
// convective-type one) and the terrain weighting at h.
void area_plume_terms(const State& s, Work& w, double x, double h, PlumeClass pc);

}  // namespace plumex
