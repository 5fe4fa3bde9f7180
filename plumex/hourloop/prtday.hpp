// The daily result tables of the report (OU DAYTABLE).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Prints the values of averaging period iave that has just ended, for
// output type ityp. Not built yet: prints nothing.
void prtday(State& s, int iave, int ityp);

}  // namespace plumex
