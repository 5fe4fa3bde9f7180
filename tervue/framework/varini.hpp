// The starting values of the run before the setup pass.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

// Gives the switches, counters, texts and the allocated arrays their
// starting values, clears what the pre-scan may have set (the fatal flag,
// the message counts, the network flags) and names the debug files: the
// map-parameter, map-detail and domain-detail files after the report (the
// report's name cut at its extension, an underscore and the file's name,
// made unique; the names alone when the report is "tervue.out"), the
// others by their fixed names. Leaves the sizes, PNETID and the runstream
// position as the pre-scan left them.
void varini(State& s);

}  // namespace tervue
