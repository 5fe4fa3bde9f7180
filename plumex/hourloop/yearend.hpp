// Year ends of the runs that close each modelled year (ANNUAL, MULTYEAR
// and the design values).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// The end-of-year test of the current hour and, at a year end, the
// year's bookkeeping. Not built yet: does nothing.
void chk_endyr(State& s);

}  // namespace plumex
