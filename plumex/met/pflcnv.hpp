// The observed profile levels of one hour: presetting the profile arrays
// (pflini), reading one level of the profile file, and converting a level
// as read (pflcnv). The met-file opener, the hour reader and the day
// reader of an event-only run all take the levels this way.
#pragma once

#include "platform/status.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Sets PATH to "MX" (the messages that follow, the caller's too, carry
// it), IFLAG to 0 and every level of PFLHT, PFLWS, PFLWD, PFLTA, PFLSA,
// PFLSW, PFLSV, PFLTG and PFLTGZ to -99.0.
void pflini(State& s);

// Reads one profile record from unit in free format: the date into KYEAR,
// KMONTH, KDAY, KHOUR, then level n's height, the top flag (into top),
// direction, speed, temperature, sigma-theta and sigma-w. The status of
// the read: end_of_file at the end of the file, bad_value for a record
// that does not read, or that holds fewer than the 11 values (the values
// of a level are never taken from the record after it). Blank records are
// passed over.
platform::Status read_profile_level(State& s, int unit, int n, int& top);

// Converts level n (1 to MXPLVL) as read: values out of range become their
// missing codes, a calm level (speed and direction 0) becomes missing,
// sigma-v is derived from sigma-theta (at least SVMIN), the temperature
// goes to kelvin (+273.16) and sigma-w is floored at 0.02. Counts the
// levels with sigma-theta and sigma-w data over the whole run and records
// the messages that tie such data to the ADJ_U* option of the surface file
// (W401, W402, W403, E401 with the kind of data as detail), setting
// MODOPS(1) and MODOPS(26) as they say.
void pflcnv(State& s, int n);

}  // namespace plumex
