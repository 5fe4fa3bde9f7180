// Placeholders until the area, open-pit and buoyant-line sources are
// built.
#include "plumex/sources/sources.hpp"

namespace plumex {

void acalc(State&, Work&) {}
void ocalc(State&, Work&) {}
void bl_calc(State&, Work&) {}
double qor_achi(const State&, Work&, double, double, double, int, double) { return 0.0; }

}  // namespace plumex
