// The CO pathway's terrain-data keywords: the type of the terrain files
// (DATATYPE), each terrain file with its options (DATAFILE) and the folder
// of the datum-shift grids (NADGRIDS).
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void dattyp(State& s);
void datfil(State& s);
void nadgrids(State& s);

// Makes the run's folder of the terrain files' stores, once, for the first
// store opened; false when it cannot be made. The end of the run removes
// it with the stores.
bool make_scratch(State& s);

}  // namespace tervue
