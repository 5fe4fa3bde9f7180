// The resets of the day arrays to missing (flsdg, flsfc), which the
// stage-1 readers, the merge and the boundary-layer stage share.
#pragma once

#include <array>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Missing codes of the sounding values and of the surface variables 30-51.
inline constexpr std::array<int, 6> UA_MISSING = upper_air_column<int, 6>(&UpperAirVariable::missing);
inline constexpr std::array<int, SF_VARS> SF_MISSING = surface_column(&SurfaceVariable::missing);

// Missing codes of the one-minute winds: their dates, speed and direction.
inline constexpr int MINUTE_DATE_MISSING = -9;
inline constexpr float MINUTE_MISSING = -999.0F;

// Sounding slots 1 to n: dates and hours -9, every level of every value
// its missing code (the level counts are kept).
void flsdg(State& s, int n);
// Sounding slot i reset as flsdg resets it.
void clear_sounding(State& s, int i);
// Surface hours 1 to n: dates 0, ASOS flag "N", values their missing
// codes (ALC2 to ALC6 300); the one-minute winds' dates -9, speed and
// direction -999.0.
void flsfc(State& s, int n);

// The nearest integer, halves away from zero.
int nint(float v);

}  // namespace skyvan
