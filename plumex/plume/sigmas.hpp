// Dispersion coefficients of the current plume at a downwind distance x.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The wrappers by source kind: point sources, volume sources and the
// vertical spread of area-type sources.
void pdis(const State& s, Work& w, double x);
void vdis(const State& s, Work& w, double x);
void adisz(const State& s, Work& w, double x);

}  // namespace plumex
