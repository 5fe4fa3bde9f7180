// Completion of the met hour: mixing heights, date, checks, mixing height
// of the hour, wind rotation, the gridded profiles with their values and
// averages at the mixing height, sectors and classes, and the report of a
// missing hour.
#pragma once

#include <array>

#include "plumex/framework/state.hpp"

namespace plumex {

// Completes the hour once its surface values and profile levels are in
// place. Under L_SKIPMESSAGES (the MAXDCONT pass replaying a stored hour)
// it records nothing, repeats no check, leaves WDREF as stored and builds
// no profile: only the dates, the month end, the caps, ZI, BLTA, the
// sectors, IUCAT and KST are set.
void set_metdata(State& s);

// The sector (1..n) of the flow vector fv (degrees) among the ascending
// start directions: n below the first or at or above the last; 1 when
// sectors are not in use.
int sector(double fv, bool by_sector, int n, const std::array<double, NSECTS>& start);

}  // namespace plumex
