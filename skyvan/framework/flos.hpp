// The onsite hours of the day set to missing (flos), before the merge and
// the boundary-layer stage read a day's onsite hours.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Onsite hours 1 to n: dates the nearest integers of their missing codes
// (halves away from zero), every scalar, surface-type and tower value
// (levels 1 to NLEV; the levels above are left) its variable's missing
// code, TSKC the code of its own QA entry.
void flos(State& s, int n);

}  // namespace skyvan
