// The sums of an event-only run: where the source drivers deliver a
// receptor's values instead of the group sums. Not built yet.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Adds the current source's hourly value HRVAL of the first output type to
// the current event's sums (called by the source drivers instead of the
// group sums in an event-only run).
void ev_sumval(State& s, const Work& w);

}  // namespace plumex
