// Message counts, the message summary and the detailed message file, all
// made by re-reading the temporary message file (IERUNT).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Counts the records by type (IFTL, IWRN, INFO) and the calm (ICLM) and
// missing (IMSG) hours inside the processed days and window.
void terrst(State& s);

// The message summary on unit: totals, hour counts, precipitation, then
// every fatal message and up to 999 warnings.
void sumtbl(State& s, int unit);

// Every record, with a legend, on the detailed message file IERWRT; false
// when a write failed.
bool msgwrt(State& s);

}  // namespace plumex
