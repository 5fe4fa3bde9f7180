// The setup pass: the runstream read record by record into pathway changes
// and keyword records for the card routines, then the closing steps of the
// stage.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// istage is the stage the pre-scan proposed; the card routines and the
// closing steps see it.
void setup(State& s, int& istage);

// The current record (card.RUNST as read, card.RUNST1 split by define),
// numbered kount, if it has fields: a pathway record or a keyword record
// for the card routine of the current pathway.
void setup_record(State& s, int& kount, int& istage);

// The closing steps, chosen by the pathway of the last pathway record:
// 1 to 5 the earlier stages' headers, the checks and this run's headers;
// 6 the headers, the METPREP checks, the input check of stage 3 and the
// METPREP header step.
void close_setup(State& s, int& istage);

}  // namespace skyvan
