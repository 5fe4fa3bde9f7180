// The output phases of a run: the source and receptor output files and the
// input summary.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void srcout(State& s);
void writer(State& s);
void inpsum(State& s);

}  // namespace tervue
