// The building-downwash (PRIME) value at a receptor and its weight in the
// receptor's hourly value. Not built yet: until then the downwash value is
// the value without downwash (PRMVAL = QORVAL) and its weight 0.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// PRMVAL of the current receptor at (xbrec, ybrec) from the building
// (along-wind and cross-wind, m). A fatal plume-rise error sets the sink's
// runerr.
void prmcalc(const State& s, Work& w, double xbrec, double ybrec);

// GAMFACT, the weight of PRMVAL in HRVAL, for the same position.
void gamcalc(const State& s, Work& w, double xbrec, double ybrec);

}  // namespace plumex
