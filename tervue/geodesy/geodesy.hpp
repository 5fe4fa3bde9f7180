// The geodesy phases of a run (the datum-shift grids: nadcon.hpp): the
// corners and zones of the terrain files, their adjacency, the conversions
// of the domain, receptors and sources, and their assignment to files.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void cnrcnv(State& s);
void chkadj(State& s);
void domcnv(State& s);
void reccnv(State& s);
void srccnv(State& s);
void chkext(State& s);
void demrec(State& s);
void demsrc(State& s);

}  // namespace tervue
