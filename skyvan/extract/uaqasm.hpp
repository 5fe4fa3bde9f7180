// The quality assessment of the upper-air extract: every sounding copied
// unchanged to the QAOUT file, its audited values checked by height layer,
// the gradients between adjacent levels, calm and zero-speed winds, dew
// points above the temperature, soundings short of the top height and the
// hydrostatic check of the heights.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The extract (unit 12) assessed and copied to QAOUT (unit 13); istat 0
// on success, 1 on a header or read error.
void uaqasm(State& s, int& istat);

// The heights of sounding slot 1 recomputed from pressure, temperature
// and dew point into IWORK1 and compared with the observed ones (Q35 past
// 50 m); istat 1 when a value they need is missing.
void htcalc(State& s, int& istat);

}  // namespace skyvan
