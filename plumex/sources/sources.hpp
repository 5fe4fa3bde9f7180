// Area, open-pit and buoyant-line sources: the entry points that the
// hourly source loop calls. Not built yet: each does nothing.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

void acalc(State& s, Work& w);    // the current AREA, AREAPOLY, AREACIRC or LINE source for the hour
void ocalc(State& s, Work& w);    // the current OPENPIT source for the hour
void bl_calc(State& s, Work& w);  // every BUOYLINE source of the run for the hour

}  // namespace plumex
