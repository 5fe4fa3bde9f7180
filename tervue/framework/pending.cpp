// The routines of the run's phases that are not built yet. Each does
// nothing here and goes from this file when it is built in its own: the
// terrain readers, elevations and hill heights (tervue/terrain/), the
// geodesy (tervue/geodesy/) and the input summary (tervue/framework/).
// Until then a run checks no terrain file, converts and assigns no
// location, builds no store and writes no input summary.
#include "tervue/framework/phases.hpp"

namespace tervue {

void demchk(State&) {}
void nedchk(State&) {}
void initer_dem(State&) {}
void initer_ned(State&) {}
void srcelv(State&, int, int) {}
void recelv(State&, int, int) {}
void calchc(State&, int) {}

void domcnv(State&) {}

void inpsum(State&) {}

}  // namespace tervue
