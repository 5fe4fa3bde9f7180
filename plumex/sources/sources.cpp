// Placeholders until the area and open-pit sources and the NO2 methods are
// built.
#include "plumex/sources/sources.hpp"

namespace plumex {

void acalc(State&, Work&) {}
void ocalc(State&, Work&) {}
void olm_calc(State&) {}
void arm2_calc(State&) {}
void pvmrm_calc(State&, PvmrmSources) {}

}  // namespace plumex
