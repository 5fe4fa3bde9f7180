// The urban boundary layer of the hour: per urban area a mixing height
// from its population, urban velocity scales and Monin-Obukhov length, and
// urban turbulence, gradient and potential-temperature profiles.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// RURUSTR, RUROBULEN and, per area, ZIURB, URBWSTR, URBUSTR, URBOBULEN and
// L_MORNINGTRANS. A heat flux of 0 (u* = 0) gives the neutral limit
// URBOBULEN = -1.0e10 and URBWSTR = 0.
void urbcalc(State& s);

// The rural copies GRDSVR, GRDSWR, GRDTGR, GRDPTR, and the urban GRDSVU,
// GRDSWU, GRDTGU, then GRDPTU (grdpturb) of every area that the hour
// models as urban (a stable hour, or the area's morning transition); the
// other areas' profiles are -99.0.
void grdurban(State& s);

// GRDPTU of every area that the hour models as urban, integrated from
// GRDTGU as grdpt integrates GRIDTG.
void grdpturb(State& s);

}  // namespace plumex
