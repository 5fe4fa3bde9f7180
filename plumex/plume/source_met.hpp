// What the drivers and the NO2 conversion share of a source's set-up: the
// urban or rural meteorology it is computed with, and where the current
// receptor stands in the receptor arrays.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The urban or the rural meteorology of the current source: an urban
// source takes its urban area's boundary layer on a stable hour or in the
// area's morning transition, and the rural grids otherwise; a rural source
// in a run with urban areas takes the rural grids (an earlier source of
// the hour may have put urban ones in place). An urban source that no
// urban area records E407 under the driver's name modnam and sets the
// sink's runerr: false, the source cannot be computed.
bool urban_met(State& s, Work& w, std::string_view modnam);

// The receptor arrays' index of receptor irec: the current event in an
// event-only run.
int geometry_index(const State& s, int irec);

}  // namespace plumex
