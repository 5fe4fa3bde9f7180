// Starting values of the global state before the setup pass.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Gives switches, counters, texts, dates, record formats and the allocated
// setup arrays their starting values. Reads EVONLY, OLM, PVMRM, PSDCREDIT,
// L_O3SECTOR, L_BGSECTOR and FILE_FORMAT as the pre-scan left them; arrays
// that are not allocated are skipped.
void varini(State& s);

}  // namespace plumex
