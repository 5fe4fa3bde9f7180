// The driver of the area, polygon, circular and line sources: for the
// current source and hour, its set-up (no rise, deposition) and for every
// receptor the geometry of the source polygon seen from the receptor,
// the screens, the integral over the source or, with the fast option far
// enough downwind, a virtual point source at the centre carrying the
// whole source's emission; the values to the NO2 store or the sums. The
// open-pit driver (ocalc.hpp) shares its steps.
#pragma once

#include <string_view>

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

// The steps of area_setup that the open-pit driver shares:
// the start of a source's hour: no wake, its values (and its store) 0;
void area_start(State& s, Work& w);
// its urban or rural meteorology (modnam names the driver in E407) and
// metini, with the wind stored for the source (AWDSIN, AWDCOS, AAFV);
// false after a fatal error;
bool area_met(State& s, Work& w, std::string_view modnam);
// no rise, the mixing distances, the convective distribution, the
// virtual-point factor and deposition; false after a fatal error.
bool area_plume_setup(State& s, Work& w);

// The values of the current receptor after ardist into HRVAL: false when
// a screen leaves it without a value (nothing to sum). The hour's rate
// qtk (per unit area): QTK is scaled for a virtual point and given back.
bool area_value(const State& s, Work& w, double qtk);

// The receptor loop after the set-up, with the hour's rate QTK per unit
// area: every receptor's values delivered (evalck for a source on the
// evaluation file) or none; then the source's messages and its
// evaluation-file records. An open pit's receptors strictly inside its
// outline get no value, and the AREA debug file gets no receptor record.
void area_receptors(State& s, Work& w);

}  // namespace plumex
