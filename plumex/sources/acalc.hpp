// The driver of the area, polygon, circular and line sources: for the
// current source and hour, its set-up (no rise, deposition) and for every
// receptor the geometry of the source polygon seen from the receptor,
// the screens, the integral over the source or, with the fast option far
// enough downwind, a virtual point source at the centre carrying the
// whole source's emission; the values to the NO2 store or the sums.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/ardist.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The current AREA, AREAPOLY, AREACIRC or LINE source w.ISRC for the hour.
void acalc(State& s, Work& w);

// The set-up of acalc before its receptor loop: the source, its rate (the
// AREA debug hour record), and, with a rate, its meteorology, no rise,
// the virtual-point factor and deposition. False when the source is not
// computed this hour (a zero rate, or a fatal error).
bool area_setup(State& s, Work& w);

// The values of the current receptor after ardist into HRVAL: false when
// a screen leaves it without a value (nothing to sum). The hour's rate
// qtk (per unit area): QTK is scaled for a virtual point and given back.
bool area_value(const State& s, Work& w, double qtk);

}  // namespace plumex
