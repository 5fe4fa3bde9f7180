// One hour of a point source (POINT, POINTCAP, POINTHOR) at every receptor:
// the set-up of everything that does not depend on the receptor (source,
// emission rate, urban or rural meteorology, release-height meteorology,
// fluxes, stack-tip downwash, final rise, convective and deposition set-up,
// transport direction, building wake), then per receptor the coherent
// plume and the meander component, blended with the building-downwash value
// where a wake applies, delivered to the group sums, the event sums or the
// NO2 store.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The current source w.ISRC for the hour, at every receptor (the event's
// location in an event-only run). Every receptor value is 0 on return.
void pcalc(State& s, Work& w);

// The set-up of the source for the hour; false when it has nothing to
// compute: a zero emission rate, or a fatal error (RUNERR).
bool point_setup(State& s, Work& w);

// The transport direction of the source: the wind direction at half the
// final rise above the stack top (at most 4000 m), with its sine, cosine
// and flow vector, kept for the source in AWDSIN, AWDCOS, AAFV.
void transport_direction(State& s, Work& w);

// HRVAL of the current receptor, its geometry in place: the coherent plume
// at X, the meander component at DISTR, and the downwash blend. False when
// the downwash calculation meets a fatal error.
bool point_value(const State& s, Work& w);

}  // namespace plumex
