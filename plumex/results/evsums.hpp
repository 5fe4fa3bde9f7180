// The sums of an event-only run: where the source drivers and the NO2
// conversions deliver a receptor's values instead of the group sums.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Adds the current source's hourly value HRVAL of the first output type
// into the current event's arrays: the hour's value of the source
// HRVALS(IHOUR, ISRC) (set), the source's event sum EV_AVEVAL(ISRC), and
// GRPVAL(g, IHOUR) and GRPAVE(g) of the event's group g = IDXEV(IEVENT).
// Only the first output type is summed.
void ev_sumval(State& s, const Work& w);

// When the event's group g includes background (GRP_BACK): the hour's
// background EV_BGCONC(IHOUR) added into GRPVAL(g, IHOUR), BACKHR(g,
// IHOUR), GRPAVE(g) and BACKAVE(g). IHOUR is 1 to 24.
void ev_sumback(State& s);

}  // namespace plumex
