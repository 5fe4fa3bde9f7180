// Event processing (subsystem 9): the entry points that the main program
// and the source drivers call. Not built yet.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

void ev_setup(State& s);  // setup pass of an event-only run
void evcard(State& s);    // EV pathway record handler
void evloop(State& s);    // run phase of an event-only run
void evefil(State& s);    // event file of a normal run, from the temporary event file

// Adds the current source's hourly value HRVAL of the first output type to
// the current event's sums (called by the source drivers instead of the
// group sums in an event-only run).
void ev_sumval(State& s, const Work& w);

}  // namespace plumex
