// An area-type or open-pit source seen from a receptor: its polygon in the
// wind frame of the receptor, its crosswind width and along-wind length,
// and the receptor's distances from its centre.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The source polygon seen from receptor k (the event's location in an
// event-only run): the receptor's location and heights, SPA, the extremes
// XMINREC .. YMAXREC, WIDTH, LENGTH, the depletion distance DEPDIST, and X,
// Y, DISTR from the source's centre; ZRT. With AREADBG its trace.
void ardist(const State& s, Work& w, int k);

}  // namespace plumex
