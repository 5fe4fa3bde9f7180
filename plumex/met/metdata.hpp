// Completion of the met hour: mixing heights, date, checks, mixing height
// of the hour, wind rotation, the gridded profiles with their values and
// averages at the mixing height, sectors and classes, and the report of a
// missing hour.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Completes the hour once its surface values and profile levels are in
// place. Under L_SKIPMESSAGES (the MAXDCONT pass replaying a stored hour)
// it records nothing, repeats no check, leaves WDREF as stored and builds
// no profile: only the dates, the month end, the caps, ZI, BLTA, the
// sectors, IUCAT and KST are set.
void set_metdata(State& s);

}  // namespace plumex
