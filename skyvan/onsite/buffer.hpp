// The onsite hour buffers in the scratch arrays: the read buffer that the
// onsite readers (osfill of the QA stage, osfill2 and osread of the merge)
// fill with one observation or hour, and the staging region of the
// writers (oswrte, osdump), apart from it so that writing an hour leaves
// the observation last read as it is. By variable number v and tower
// level l: the date and time items (v 52-56) in IWORK1(base + v), the
// scalars and surface-type values in WORK1(base + v), the tower values in
// WORK2(row + l, v - 14). The QA stage keeps the valid-value counts of the
// open hour beside the read buffer: IWORK1(1400 + v) for v 1-14 and 30-34,
// IWORK2(100 + l, v - 14) for the tower.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "skyvan/framework/state.hpp"

namespace skyvan {

struct HourRegion {
    int base;  // of IWORK1 and WORK1
    int row;   // of WORK2, less one
};
inline constexpr HourRegion READ_REGION = {1400, 100};
inline constexpr HourRegion WRITE_REGION = {1300, 150};

// Value of variable v (level lev for a tower variable) in a region.
float& hour_value(State& s, HourRegion r, int v, int lev);
int& hour_date(State& s, HourRegion r, int v);
// The region's values set to their variables' missing codes (TSKC the
// code of its own QA entry, every level of the tower), the dates to the
// nearest integers of theirs.
void preset_hour(State& s, HourRegion r);

// The valid-value count of variable v (level lev for a tower variable) in
// the open hour of the QA stage.
int& hour_count(State& s, int v, int lev);

// The open hour's cell of variable v (1-14, 30-34, or a tower variable at
// level lev): hour 1 of the onsite day arrays.
float& hour_cell(State& s, int v, int lev);
// The reference wind direction of tower level lev, WORK1(100 + lev).
float& reference_direction(State& s, int lev);
// Whether x is variable v's missing code (within 0.01; TSKC's from its own
// QA entry).
inline bool is_missing(const State& s, int v, float x) { return std::fabs(x - s.onsite.missing(v)) < 0.01F; }

inline bool is_date(int v) { return v >= 52 && v <= 56; }
inline bool is_tower(int v) { return v >= 15 && v <= 29; }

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
