// The driver of the open pits: for the current source and hour, the share
// of its emission that escapes the pit (by particle size), the effective
// pit that emits it, and then the receptors as for an area source over the
// effective pit, a receptor inside the pit getting no value.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The set-up of ocalc before its receptor loop: the source, UREF10, its
// meteorology, the escaping rate (false when it is 0: nothing is written
// or summed), the pit's geometry and effective pit with their debug
// blocks, the hour's rate QTK per unit area of the effective pit, and no
// rise and deposition. False too after a fatal error.
bool pit_setup(State& s, Work& w);

// The current OPENPIT source w.ISRC for the hour.
void ocalc(State& s, Work& w);

}  // namespace plumex
