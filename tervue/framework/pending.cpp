// The routines of the run's phases that are not built yet. Each does
// nothing here and goes from this file when it is built in its own: the
// NED georeferencing and store (tervue/terrain/). Until then a NED file
// gets no corners, zone or datum and a run builds no NED store.
#include "tervue/framework/phases.hpp"
#include "tervue/terrain/ned.hpp"

namespace tervue {

void nedgeo(State&, int, const NedCheck&) {}
void initer_ned(State&) {}

}  // namespace tervue
