// Where a receptor lies in the wind-aligned frame of the current source.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// XR, YR, ZELEV, ZHILL and ZFLAG of receptor indx.
void receptor_location(const State& s, Work& w, int indx);

// Copies receptor indx (the current receptor, or in an event-only run the
// current event, stored at that index) and sets its downwind distance X,
// crosswind distance Y, radial distance DISTR and height ZRT above the
// source base (the flagpole height alone for a flat source). In screening
// mode every receptor lies on the plume axis at its radial distance.
void xydist(const State& s, Work& w, int indx);

}  // namespace plumex
