// The current source: the parameters of source ISRC that the plume
// routines read, loaded from the per-source arrays.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Loads the current source w.ISRC for the hour: clears the rectangle,
// initial-size and pit members, loads what the source's type uses (members
// the type does not use keep the last source's values), copies its particle
// categories, and sets the provisional SURFAC = HS < 0.1 ZI with the ZI in
// force now (metini sets it again with the mixing height the source uses).
void setsrc(const State& s, Work& w);

}  // namespace plumex
