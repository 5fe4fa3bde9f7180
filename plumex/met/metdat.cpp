#include "plumex/met/metdat.hpp"

namespace plumex {

void metdat(State&, int) {}
void metsum(State&) {}

}  // namespace plumex
