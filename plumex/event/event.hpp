// Event processing: the entry points that the main program and the
// pathway handlers table call. Not built yet.
#pragma once

#include "plumex/framework/pathways.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The setup pass of an event-only run, handing its records to handlers.
void ev_setup(State& s, const PathwayHandlers& handlers);

void evcard(State& s);    // EV pathway record handler
void evloop(State& s);    // run phase of an event-only run
void evefil(State& s);    // event file of a normal run, from the temporary event file

}  // namespace plumex
