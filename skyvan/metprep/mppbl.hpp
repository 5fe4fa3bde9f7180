// The boundary-layer computation of one METPREP day.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The day's 24 hours set to their missing values, the hour flags and the
// day's counts to 0.
void reset_day(State& s);

// One day's boundary-layer parameters: the day reset, then (unless the
// day has neither onsite hours nor, under REFLEVEL SUBNWS, surface hours:
// W71) the hourly pass of inputs, surface characteristics, radiation,
// heat flux, friction velocity, Monin-Obukhov length and mechanical
// mixing height, the daily sounding pass and the final pass. istat 2 go
// on; 1 when no set of surface characteristics could be chosen for an
// hour (E90). An hour whose inputs (E79) or sector lookup (E77) failed is
// skipped, hour 24 as any other.
void mppbl(State& s, int& istat);

}  // namespace skyvan
