// The daily result tables of the report (OU DAYTABLE).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Prints, for every group, the values of averaging period iave that has
// just ended (AVEVAL after its averaging) for output type ityp, which it
// makes the current type: the network pages, then the discrete Cartesian
// and discrete polar pages, each under the CONCURRENT title of the hour.
void prtday(State& s, int iave, int ityp);

}  // namespace plumex
