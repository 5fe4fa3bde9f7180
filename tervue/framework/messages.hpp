// The message counts and summary of tervue and its report page header.
// terrst and sumtbl leave the temporary message file positioned after its
// last record, so that later messages are appended.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

// Counts the records of the temporary message file by type into IFTL,
// IWRN and INFO; PATH takes the pathway of each record read.
void terrst(State& s);

// The message summary on the report: the totals, then the fatal and the
// warning records.
void sumtbl(State& s);

// The two-line page header that starts a new report page.
void header(State& s);

}  // namespace tervue
