// The checks of a met hour: calm and missing hours, the date sequence and
// the range checks with their floors, run in one sequence for every hour.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// The checks of the hour in order: CLMHR and MSGHR cleared; chkdat
// (unless NOCHKD or an event-only run); cmpdat; chkclm; chkmsg when the
// hour is not calm; metqa.
void metchk(State& s);

// The hour is calm when UREF is exactly 0: CLMHR, with I440 and FULLDATE.
void chkclm(State& s);

// The hour is missing (MSGHR) when a value it needs is missing or out of
// range; never cleared here.
void chkmsg(State& s);

// Range warnings (none under L_SKIPMESSAGES) and fixes: directions of 0
// become 360, an OBULEN below 1 in size becomes -1 or +1, WSTAR 0 becomes
// 0.001, VPTGZI of a convective hour at least 0.005, SFCZ0 at least
// 0.0001, an invalid PRATE 0; a valid PRATE adds to TOTAL_PRECIP. E474
// and RUNERR for a wind height below 0.001 m on an hour that is modelled.
void metqa(State& s);

}  // namespace plumex
