// The checks after setup of the stage-1 and merge pathways, which set the
// path status of each (1 extract, 2 quality-assess, 4 merge; -1 failed),
// through the pathways' own set-up checks.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

void test(State& s, int& istage);

}  // namespace skyvan
