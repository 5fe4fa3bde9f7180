// The pre-scan of the runstream: the sizes of the arrays.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

// Reads the runstream once and counts the terrain files, sources,
// receptors, networks and network points into the sizes (Sizes), each at
// least 1 and NARC = NREC; rewinds the runstream, so that the setup pass
// reads it from its first record (ILINE 0, PNETID blank).
void preset(State& s);

}  // namespace tervue
