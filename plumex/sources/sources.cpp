// Placeholders until the area, open-pit and buoyant-line sources are
// built.
#include "plumex/sources/sources.hpp"

namespace plumex {

void acalc(State&, Work&) {}
void ocalc(State&, Work&) {}
void bl_calc(State&, Work&) {}

}  // namespace plumex
