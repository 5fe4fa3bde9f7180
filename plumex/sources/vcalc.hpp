// One hour of a volume source (a release without buoyancy or momentum of
// initial size SYINIT by SZINIT) at every receptor: the set-up of what does
// not depend on the receptor, then per receptor the coherent plume and the
// meander component, delivered to the group sums, the event sums or the
// NO2 store. No rise, no building wake.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The current source w.ISRC for the hour, at every receptor (the event's
// location in an event-only run) beyond the exclusion radius XRAD.
void vcalc(State& s, Work& w);

// The set-up of the source for the hour; false when it has nothing to
// compute: a zero emission rate, or a fatal error (RUNERR).
bool volume_setup(State& s, Work& w);

// HRVAL of the current receptor, its geometry in place: the coherent plume
// at X (0 closer than 1 m downwind) and the meander component at DISTR.
// The result is the meander weight used.
double volume_value(const State& s, Work& w);

// The value of one component at distance xarg into qorout: the coherent
// plume (lcoherent) or the meander component.
void volcalc(const State& s, Work& w, double xarg, bool lcoherent, TypeValues& qorout);

}  // namespace plumex
