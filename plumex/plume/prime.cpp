// Placeholders until the building-downwash algorithm is built.
#include "plumex/plume/prime.hpp"

namespace plumex {

void numpr1(State&) {}
void prime1(State&) {}

}  // namespace plumex
