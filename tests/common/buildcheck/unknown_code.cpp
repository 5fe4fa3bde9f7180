// A handler message of the probe program with a code that no slot of its
// table holds: it must not build.
#include "table.hpp"

namespace probe {

void probe(common::Context c) { Record(c, "PROBE").error("777"); }

}  // namespace probe
