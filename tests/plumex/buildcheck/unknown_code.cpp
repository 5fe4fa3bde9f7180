// A handler message with a code that no slot of the message table holds:
// it must not build.
#include "plumex/framework/record.hpp"

namespace plumex {

void probe(State& s) { Record(s, "PROBE").error("777"); }

}  // namespace plumex
