// The routines of the run's phases that are not built yet. Each does
// nothing here and goes from this file when it is built in its own: the
// NED readers (tervue/terrain/). Until then a run checks no NED file and
// builds no NED store.
#include "tervue/framework/phases.hpp"

namespace tervue {

void nedchk(State&) {}
void initer_ned(State&) {}

}  // namespace tervue
