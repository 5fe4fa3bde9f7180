// Placeholder until the volume-source driver is built.
#include "plumex/plume/vcalc.hpp"

namespace plumex {

void vcalc(State&, Work&) {}

}  // namespace plumex
