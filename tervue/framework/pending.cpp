// The routines of the run's phases that are not built yet. Each does
// nothing here and goes from this file when it is built in its own: the
// elevations and the hill heights (tervue/terrain/). Until then a run
// finds no elevation or hill height.
#include "tervue/framework/phases.hpp"

namespace tervue {

void srcelv(State&, int, int) {}
void recelv(State&, int, int) {}
void calchc(State&, int) {}

}  // namespace tervue
