// The event file of CO EVENTFIL (EVFILE on unit IEVUNT). The setup pass
// connects it without emptying it (it is created when missing), and
// refuses it when it names a file that the run reads as input; its
// contents are replaced only when the event records are written, through
// begin_event_file. So an event file of an earlier run survives a setup
// that fails, and no input of the run is emptied in its place.
#pragma once

#include <string_view>
#include <vector>

#include "plumex/framework/state.hpp"

namespace plumex {

// Connects EVFILE on IEVUNT as it is, creating it when missing; false after
// E500 "EVENTFIL" (recorded under modnam) when it cannot be opened, or when
// it is a file the run already holds open (the runstream, say), and then
// a second message names what holds it.
bool open_event_file(State& s, std::string_view modnam);

// When the event file is the file named input, refuses it: E500 "EVENTFIL"
// under modnam, then E501 naming the input by keyword (when blank, the
// input's keyword among the run's files), EVENTS off and the file
// disconnected, untouched. Returns true when refused.
bool refuse_event_input(State& s, std::string_view modnam, std::string_view input,
                        std::string_view keyword = {});

// The names of the input files that the setup pass names (the restart
// input, the met files, the hourly emission, ozone and background files),
// blank ones included.
std::vector<std::string_view> setup_input_names(const State& s);

// refuse_event_input for every one of them; the setup pass calls it at its
// end.
void refuse_event_inputs(State& s, std::string_view modnam);

// The one entry point of the event-file writer: empties the event file and
// connects it on IEVUNT for the records that follow. False after E500
// "EVENTFIL" when it cannot be opened (EVENTS then off).
bool begin_event_file(State& s);

}  // namespace plumex
