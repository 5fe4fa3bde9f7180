// The checks after setup of the stage-1 and merge pathways, which set the
// path status of each.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

void test(State& s, int& istage);

}  // namespace skyvan
