// Placeholders until the area and open-pit sources are built.
#include "plumex/sources/sources.hpp"

namespace plumex {

void acalc(State&, Work&) {}
void ocalc(State&, Work&) {}

}  // namespace plumex
