// Placeholders until the area and open-pit sources are built.
#include "plumex/sources/sources.hpp"

namespace plumex {

void acalc(State&, Work&) {}
void ocalc(State&, Work&) {}
double qor_achi(const State&, Work&, double, double, double, int, double) { return 0.0; }

}  // namespace plumex
