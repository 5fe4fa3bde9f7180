// SO EMISFACT: the emission factors. Not built yet: the handler stores
// nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void emvary(State&) {}

}  // namespace plumex
