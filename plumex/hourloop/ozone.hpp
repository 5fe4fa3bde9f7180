// The hour's ozone concentration: from the hourly ozone files (CO
// OZONEFIL) or from the table of a sector (CO O3VALUES).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// The hour's records of the hourly ozone files into O3CONC (O3MISS for a
// missing hour); at the end of a file O3_EOF is set. error is
// non-zero after a read error; readerr and enderr name the file of the
// failure ("SECT" and its digit) for the caller's messages. In a stable
// hour the value is at least a floor from the sector's last 24 hours
// (O3_MAX24HR).
void o3ext(State& s, int& error, Text<5>& readerr, Text<5>& enderr);

// The table value of ozone sector isec (1-6) for the current hour, in
// micrograms per cubic metre.
double ozonvals(const State& s, int isec);

// A value of an hourly ozone file in units, in micrograms per cubic metre.
double o3_to_ugm3(const Text<200>& units, double v);

// The least ozone of a stable hour of Monin-Obukhov length obulen in
// sector isec (1-6): the highest of the sector's last 24 hours
// (O3_MAX24HR), at most 78.4, scaled down from full at 50 m to none above
// 250 m.
double o3_stable_floor(const State& s, int isec, double obulen);

// Ozone values from 900 up are missing, as are negative ones.
inline bool valid_ozone(double v) { return v >= 0.0 && v < 900.0; }

}  // namespace plumex
