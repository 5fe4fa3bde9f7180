// The event file of CO EVENTFIL (EVFILE on unit IEVUNT). It is held on the
// run's file list from its record (connected as it is, created when
// missing, refused when it is a file of the run) until the event writer
// begins it: only then are its contents replaced. So an event file of an
// earlier run survives a setup that fails, a run that only checks its
// setup and a run that stops before its end, and no input of the run is
// emptied in its place.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// Holds EVFILE on IEVUNT until begin_event_file; false after E500
// "EVENTFIL" (recorded under modnam, EVENTS then off) when it cannot be
// opened, or when it is a file of the run already (the runstream, say),
// and then a second message names that file.
bool open_event_file(State& s, std::string_view modnam);

// The one entry point of the event-file writer: empties the event file and
// connects it on IEVUNT for the records that follow. False after E500
// "EVENTFIL" when it cannot be opened (EVENTS then off).
bool begin_event_file(State& s);

}  // namespace plumex
