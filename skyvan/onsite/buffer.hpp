// The onsite hour buffers by variable number v and tower level l: the read
// buffer and the writers' staging (Onsite::buffer, Onsite::staged), the QA
// stage's valid-value counts and reference wind directions, and the open
// hour's cells in the onsite day arrays.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Value of variable v (level lev for a tower variable) of an hour.
inline float& hour_value(Onsite::Hour& h, int v, int lev) { return h.at(v, lev); }
// Date or time item v (OSDY to OSMN) of an hour.
inline int& hour_date(Onsite::Hour& h, int v) { return h.date(v); }
// The hour's values set to their variables' missing codes (TSKC the code
// of its own QA entry, every level of the tower), the dates to the nearest
// integers of theirs.
void preset_hour(const Onsite& o, Onsite::Hour& h);

// The valid-value count of variable v (level lev for a tower variable) in
// the open hour of the QA stage.
inline int& hour_count(State& s, int v, int lev) { return s.onsite.counts.at(v, lev); }

// The open hour's cell of variable v (a scalar, PRCP to TSKC, or a tower
// variable at level lev): hour 1 of the onsite day arrays.
float& hour_cell(State& s, int v, int lev);
// The reference wind direction of tower level lev.
inline float& reference_direction(State& s, int lev) { return s.onsite.reference_wd[static_cast<std::size_t>(lev - 1)]; }
// Whether x is variable v's missing code (within 0.01; TSKC's from its own
// QA entry).
inline bool is_missing(const State& s, int v, float x) { return std::fabs(x - s.onsite.missing(v)) < 0.01F; }

// The standard deviations of the wind, SA to SU, which an hour averages
// as a root mean square.
constexpr bool is_sigma(int t) { return t >= SA && t <= SU; }
// The tower variables that a calm at a level sets missing there, in the
// observation and in the open hour.
inline constexpr std::array<int, 6> CALM_MISSING = {WD, SA, SE, SV, SW, SU};

// The name of variable v as READ declares it: a tower variable with its
// level lev in two digits (SA01), any other by its name.
inline std::string item_name(int v, int lev)
{
    const std::string_view name = vnames(v);
    if (!is_tower(v)) return std::string(name);
    const int l = std::clamp(lev, 0, 99);
    return std::string(name.substr(0, 2)) + static_cast<char>('0' + l / 10) + static_cast<char>('0' + l % 10);
}

}  // namespace skyvan
