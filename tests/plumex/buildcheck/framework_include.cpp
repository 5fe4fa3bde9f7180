// A framework file that includes only framework, common and platform
// headers: it builds.
#include "common/text.hpp"
#include "platform/format.hpp"
#include "plumex/framework/record.hpp"

namespace plumex {

void probe(State& s) { Record(s, "PROBE").warning("385", "combined"); }

}  // namespace plumex
