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

// The area-source plume value per unit emission at downwind distance x for
// the output type ITYP, with the depletion and size share adj, deposition
// velocity vdep of particle size ipd (0: the gas) and lateral fraction wl.
// Not built yet: 0.
double qor_achi(const State& s, Work& w, double x, double adj, double vdep, int ipd, double wl);

}  // namespace plumex
