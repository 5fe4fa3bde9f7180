// A handler message of the probe program with a code of its table: it builds.
#include "table.hpp"

namespace probe {

void probe(common::Context c) { Record(c, "PROBE").error("208"); }

}  // namespace probe
