// A handler of the probe program that uses the field-count rule of the
// toolkit, whose messages E200 to E202 its table does not hold: it must
// not build.
#include "table.hpp"

namespace probe {

void probe(common::Context c) { Record(c, "PROBE").fields(3, 3); }

}  // namespace probe
