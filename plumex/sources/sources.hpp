// Area, open-pit and buoyant-line sources: the entry points that the
// hourly source loop calls. Not built yet, and doing nothing: the open-pit
// driver.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/acalc.hpp"
#include "plumex/sources/bl_calc.hpp"

namespace plumex {

void ocalc(State& s, Work& w);  // the current OPENPIT source for the hour

}  // namespace plumex
