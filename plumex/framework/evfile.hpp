// The event file of CO EVENTFIL (EVFILE on unit IEVUNT). The setup pass
// connects it without emptying it (it is created when missing), and
// refuses it when it names a file that the run reads as input; its
// contents are replaced only when the event records are written, through
// begin_event_file. So an event file of an earlier run survives a setup
// that fails, and no input of the run is emptied in its place.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// Connects EVFILE on IEVUNT as it is, creating it when missing; false after
// E500 "EVENTFIL" (recorded under modnam) when it cannot be opened, or when
// it is a file the run already holds open (the runstream, say), and then
// a second message names what holds it.
bool open_event_file(State& s, std::string_view modnam);

// When the event file is the file named input (the file recorded for
// IEVUNT on the run's file list), refuses it: E500 "EVENTFIL" under
// modnam, then E501 naming the input by keyword (none when blank), EVENTS
// off and the file disconnected, untouched. Returns true when refused.
bool refuse_event_input(State& s, std::string_view modnam, std::string_view input,
                        std::string_view keyword);

// The input on the run's file list that the file named name is, among
// those that the setup pass recorded as it named them (the restart input,
// the met files, the hourly emission file once open, the ozone and
// background files; not the runstream nor an INCLUDED file, which are
// checked as they are opened, nor the pre-scan's) and not of unit
// skip_unit; nullptr when none.
const platform::RunFiles::Entry* setup_input(const State& s, std::string_view name,
                                             int skip_unit = -1);

// At the end of the setup pass: refuse_event_input when the event file is
// one of those inputs.
void refuse_event_inputs(State& s, std::string_view modnam);

// The one entry point of the event-file writer: empties the event file and
// connects it on IEVUNT for the records that follow. False after E500
// "EVENTFIL" when it cannot be opened (EVENTS then off).
bool begin_event_file(State& s);

}  // namespace plumex
