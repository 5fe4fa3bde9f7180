// The daily maxima of the design-value runs and the MAXDAILY files.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// At the end of a day: ranks the day's maxima (MXDVAL, IMXDHR) and writes
// the MAXDAILY records. Not built yet: does nothing.
void mxdlyfl(State& s);

}  // namespace plumex
