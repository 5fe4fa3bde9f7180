// The area-source plume value: the plume of a unit emission at an
// integration point, seen at the receptor, for the output type being
// integrated, and its vertical part at one receptor height.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The plume term per unit emission at receptor height zrec with the
// lateral factor yfac (the vertical term times yfac over the wind speed;
// the direct and indirect plumes of a convective hour below ZI, an area
// source having no penetrated plume): ZR = zrec, FSUBY = yfac, FSUBZ (and
// FSUBZD, FSUBZN, with FSUBZ3 = HPEN = 0 on a convective hour). An hour
// that is neither stable nor convective leaves cterm as it is.
void acplume(const State& s, Work& w, double zrec, double yfac, double& cterm);

// The value of output type ITYP at downwind distance x for a unit emission
// with the depletion and size share adj, the dry deposition velocity vdry
// of particle size isize (0: the gas) and the lateral factor yfac: the
// concentration, or the dry and wet fluxes, with decay and the terrain
// weighting; no emission rate and no unit factor. Sets D, CWRAP, CLIFT;
// with METEORDBG the METEOR records, with DEBUG the receptor block of the
// terms as they entered the value (AREA_TERMS).
double qor_achi(const State& s, Work& w, double x, double adj, double vdry, int isize, double yfac);

}  // namespace plumex
