// The terrain phases of a run: the terrain-file header checks, the
// elevation scratch stores, the elevation of a source or receptor from one
// terrain file and a receptor's hill-height scale.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void demchk(State& s);
void nedchk(State& s);
void initer_dem(State& s);
void initer_ned(State& s);
void srcelv(State& s, int source, int k);
void recelv(State& s, int receptor, int k);
void calchc(State& s, int receptor);

}  // namespace tervue
