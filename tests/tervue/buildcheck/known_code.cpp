// A handler message with a code of tervue's message table: it builds.
#include "tervue/framework/record.hpp"
#include "tervue/framework/state.hpp"

namespace probe {

void probe(tervue::State& s) { tervue::Record(s, "PROBE").error("110"); }

}  // namespace probe
