// The setup pass of a normal run.
#pragma once

#include <span>
#include <string_view>

#include "plumex/framework/pathways.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the runstream from INUNIT to OU FINISHED or its end, applying the
// record rules of the reader, checks the pathway order, hands each record
// to its pathway handler among handlers and copies the CO, SO and ME
// records that an event-only run needs to the temporary event file
// (ITEVUT); then ends the pass (end_of_setup_pass).
void setup(State& s, const PathwayHandlers& handlers);

// What the setup pass of a normal run does after its last record: checks
// that every pathway was finished once (end_check: E125, and STOP when
// none was); unless the program stops, sets MAXDIST.
void end_of_setup_pass(State& s);

// The current record upper-cased, split into its fields and echoed (the
// setup pass of either kind of run); false for the NOECHO record, which
// turns the echo off and is not processed further.
bool split_record(State& s);

// The completeness check after a setup pass: finished holds the FINISHED
// counters of the run's five pathways in their order. Unless each is 1,
// E125 from modnam with the counters as five digits (ILINE 0, under the
// last pathway read); with none finished at all, an empty line and the
// missing-pathways line on the report and the screen, and STOP.
void end_check(State& s, std::string_view modnam, std::span<const int> finished);

// MAXDIST at the end of setup: 80 km under FASTALL or FASTAREA, else
// beyond any distance.
void max_distance(State& s);

// Order check of the current record (KEYWRD, PATH, IPNUM): E115 for
// STARTING or FINISHED out of place or a keyword outside a
// STARTING-FINISHED block, E120 for a pathway out of order. Updates
// ISTART, IFINIS, PPATH and IPPNUM. The messages carry modnam.
void setord(State& s, std::string_view modnam = "SETORD");

// Rebuilds MODOPS_STRING from the non-blank MODOPS labels, each after two
// blanks.
void modops_string(State& s);

}  // namespace plumex
