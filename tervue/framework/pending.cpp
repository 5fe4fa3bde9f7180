// The routines of the run's phases that are not built yet. Each does
// nothing here and goes from this file when it is built in its own: the
// NED readers and the hill heights (tervue/terrain/). Until then a run
// checks no NED file, builds no NED store and finds no hill height.
#include "tervue/framework/phases.hpp"

namespace tervue {

void nedchk(State&) {}
void initer_ned(State&) {}
void calchc(State&, int) {}

}  // namespace tervue
