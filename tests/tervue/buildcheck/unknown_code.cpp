// A handler message with a code that is in no slot of tervue's message
// table (plumex's E111): it must not build.
#include "tervue/framework/record.hpp"
#include "tervue/framework/state.hpp"

namespace probe {

void probe(tervue::State& s) { tervue::Record(s, "PROBE").error("111"); }

}  // namespace probe
