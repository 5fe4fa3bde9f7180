#include "skyvan/onsite/buffer.hpp"

#include <cmath>

namespace skyvan {

float& hour_value(State& s, HourRegion r, int v, int lev)
{
    if (is_tower(v)) return s.work.WORK2(r.row + lev, v - 14);
    return s.work.WORK1[static_cast<std::size_t>(r.base + v - 1)];
}

int& hour_date(State& s, HourRegion r, int v) { return s.work.IWORK1[static_cast<std::size_t>(r.base + v - 1)]; }

void preset_hour(State& s, HourRegion r)
{
    const Onsite& o = s.onsite;
    for (int v = 1; v <= 51; ++v) {
        if (!is_tower(v)) hour_value(s, r, v, 0) = o.missing(v);
    }
    for (int v = 15; v <= 29; ++v) {
        for (int l = 1; l <= Onsite::MAXLEV; ++l) hour_value(s, r, v, l) = o.OSQA(v, 2);
    }
    for (int v = 52; v <= 56; ++v) hour_date(s, r, v) = static_cast<int>(std::lround(o.OSQA(v, 2)));
}

int& hour_count(State& s, int v, int lev)
{
    if (is_tower(v)) return s.work.IWORK2(100 + lev, v - 14);
    return s.work.IWORK1[static_cast<std::size_t>(1400 + v - 1)];
}

float& hour_cell(State& s, int v, int lev)
{
    Onsite& o = s.onsite;
    if (is_tower(v)) return o.OSVOBS(1, lev, v - 14);
    if (v >= 30) return o.OSSFOBS(1, v - 29);
    return o.OSSOBS(1, v);
}

float& reference_direction(State& s, int lev) { return s.work.WORK1[static_cast<std::size_t>(100 + lev - 1)]; }

}  // namespace skyvan
