// The group sums of an ordinary run: a source's hourly value at a receptor
// and the hour's background into the sums of the source groups, and the
// averages of a short-term averaging period that has just ended; and the
// clearing of all of the result arrays (resini).
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Adds the hourly values w.HRVAL of source w.ISRC at receptor w.IREC into
// the sums of group igrp (every short-term averaging period, the
// PERIOD/ANNUAL sums when asked for, the season-by-hour sums of a SEASONHR
// group) when the group holds the source. A value of exactly 0 adds
// nothing.
void sumval(State& s, const Work& w, int igrp);

// The same for every group 1..NUMGRP, as a source driver hands a
// receptor's values to the sums.
void sumval(State& s, const Work& w);

// Adds the hour's background BGCONC into the sums of group igrp at every
// receptor, for every output type, when the group includes background;
// the group's background tallies (BACKAVE, BACKANN, BACKSEASHR) grow once
// per output type.
void sumback(State& s, int igrp);

// Turns the first output type's sums of averaging period iave into
// averages: divides by the hours that were neither calm nor missing, but
// never by fewer than 75 percent of the period's hours. A 1-hour period is
// left as it is; the hour counters are left for hivals to clear.
void aver(State& s, int iave);

// Clears the result accumulators.
void resini(State& s);

}  // namespace plumex
