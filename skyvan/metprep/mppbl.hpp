// The boundary-layer computation of one METPREP day.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The day's 24 hours set to their missing values, the hour flags and the
// day's counts to 0.
void reset_day(State& s);

// One day's boundary-layer parameters; istat 2 go on. The hourly
// computation is not built yet: the day is reset and left missing.
void mppbl(State& s, int& istat);

}  // namespace skyvan
