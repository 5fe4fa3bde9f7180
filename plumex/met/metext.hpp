// Reading one met hour: the next record of the surface file and the
// hour's levels of the profile file, with the checks of the first hour and
// the per-hour stores of the MAXDCONT pass.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Reads and completes the next hour. A repeated header after a 31
// December hour 24 record is checked and passed over. The surface record
// gives its values exactly as read (a record of fewer values than the run
// needs, 25 with deposition, else 20, is a read error; values that a
// record of 20 to 24 lacks are 0); the profile levels are converted and
// the observed temperature gradients formed, and set_metdata completes
// the hour. The first hour also counts the surface fields, fixes the
// processing window from the data where the run asks for it and checks
// the start. With MAXDCONT output every hour of the window is stored by
// IHR_NDX and IYR_NDX. The met reader counts the hour in its ILINE, the
// line of the messages recorded from here on; the end of the data sets its
// END_OF_FILE (with E580 at the first hour); a failure records its message
// and sets RUNERR.
void metext(State& s);

}  // namespace plumex
