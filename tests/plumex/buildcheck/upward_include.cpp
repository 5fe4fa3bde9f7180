// A framework file that reaches a higher layer: it must not build.
#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

void probe(State& s) { cocard(s); }

}  // namespace plumex
