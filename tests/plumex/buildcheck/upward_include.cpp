// A framework file that reaches a later subsystem: it must not build.
#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

void probe(State& s) { cocard(s); }

}  // namespace plumex
