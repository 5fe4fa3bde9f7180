// The event file of a normal run (evefil, event.hpp) and its threshold
// events.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// The threshold events of the MAXIFILE files, written into the event file
// (IEVUNT) at the column offset of the runstream: for each averaging
// period, each group's file from its start, every record of the period
// (not a MONTH one) and the group, heading records ("*") passed over,
// named TH, the hours in two digits and a count of the period's events in
// six (W413 past 999999, when the count starts again at 1). An unreadable
// record is E510 "MAXFLnnn" and ends the threshold events there.
void mxevnt(State& s);

}  // namespace plumex
