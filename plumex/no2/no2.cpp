// Placeholders until the NO2 methods are built.
#include "plumex/no2/no2.hpp"

namespace plumex {

void olm_calc(State&) {}
void arm2_calc(State&) {}
void pvmrm_calc(State&, PvmrmSources) {}

}  // namespace plumex
