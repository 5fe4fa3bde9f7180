// The setup pass of a normal run.
#pragma once

#include "plumex/framework/pathways.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the runstream from INUNIT to OU FINISHED or its end, applying the
// record rules of the reader, checks the pathway order, hands each record
// to its pathway handler among handlers and copies the CO, SO and ME
// records that an event-only run needs to the temporary event file
// (ITEVUT); at the end
// checks that every pathway was finished once (E125) and stops the program
// (STOP) when none was.
void setup(State& s, const PathwayHandlers& handlers);

// Order check of the current record (KEYWRD, PATH, IPNUM): E115 for
// STARTING or FINISHED out of place or a keyword outside a
// STARTING-FINISHED block, E120 for a pathway out of order. Updates
// ISTART, IFINIS, PPATH and IPPNUM.
void setord(State& s);

// Rebuilds MODOPS_STRING from the non-blank MODOPS labels, each after two
// blanks.
void modops_string(State& s);

}  // namespace plumex
