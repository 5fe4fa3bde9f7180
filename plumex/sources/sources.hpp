// Area, open-pit and buoyant-line sources: the entry points that the
// hourly source loop calls. Not built yet, and doing nothing: the area and
// open-pit drivers.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/bl_calc.hpp"

namespace plumex {

void acalc(State& s, Work& w);    // the current AREA, AREAPOLY, AREACIRC or LINE source for the hour
void ocalc(State& s, Work& w);    // the current OPENPIT source for the hour

}  // namespace plumex
