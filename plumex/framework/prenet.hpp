// Receptor-network pre-counters of the pre-scan: the receptors, networks and
// network points that the GRIDPOLR and GRIDCART handlers will generate.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void prepolr(State& s);  // GRIDPOLR record
void precart(State& s);  // GRIDCART record

// Value counters: DIST, DDIR, GDIR (polar), XPNTS/YPNTS, XYINC (Cartesian).
void prepoldst(State& s);
void preradrng(State& s);
void pregenpol(State& s);
void prexypnts(State& s);
void pregencar(State& s);

}  // namespace plumex
