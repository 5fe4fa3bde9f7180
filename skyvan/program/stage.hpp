// The choice of a skyvan run's stage: the pre-scan of the runstream
// (preset) and the decision after setup.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Stages of a run.
enum Stage : int { UNDECIDED = 0, EXTRACT_QA = 1, MERGE_STAGE = 2, METPREP_STAGE = 3 };

// Reads the runstream on its unit once for its pathway records, proposes
// the stage (METPREP 3, else MERGE 2, else a stage-1 pathway 1, else
// istage unchanged) and rewinds the unit.
void preset(State& s, int& istage);

// The stage after setup, from the pathway records seen exactly once:
// MERGE 2, else METPREP 3, else a stage-1 pathway 1, else istage.
void decide_stage(const State& s, int& istage);

}  // namespace skyvan
