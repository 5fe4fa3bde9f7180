// Placeholders until OLM and ARM2 are built.
#include "plumex/no2/no2.hpp"

namespace plumex {

void olm_calc(State&) {}
void arm2_calc(State&) {}

}  // namespace plumex
