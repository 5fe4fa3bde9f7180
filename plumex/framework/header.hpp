// The page header of the report and of the summary file.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Writes the page header on unit: form feed, version, titles, run date and
// time, page number (report: IPAGE, summary file: IPGSUM, each counted
// here) and the option lines from MODOPS_STRING. On any other unit only
// the first line and the option lines.
void header(State& s, int unit);

}  // namespace plumex
