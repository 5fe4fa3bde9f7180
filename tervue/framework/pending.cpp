// The routines of the run's phases that are not built yet. Each does
// nothing here and goes from this file when it is built in its own: the
// NED store (tervue/terrain/). Until then a run builds no NED store.
#include "tervue/framework/phases.hpp"

namespace tervue {

void initer_ned(State&) {}

}  // namespace tervue
