// The listing of the first day of met data in the report and the summary
// file. Not built yet: the hour reader calls it at the first hour and it
// does nothing.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Lists the first 24 hours of the surface file and the first profile hour
// on unit (the report or the summary file). Does nothing yet.
void metdat(State& s, int unit);

// The hour's surface line and profile lines on the sampled met files of the
// SCIM option (the header pages at the first sampled hour). Does nothing
// yet.
void metsum(State& s);

}  // namespace plumex
