/*
 * Presets an hour to its missing codes and finds the open hour's cell of a variable at index 1:
 * tower variables by level in OSVOBS, others from PRCP up in OSSURF, the rest in OSSOBS.
 */
#include "skyvan/onsite/buffer.hpp"

#include <cmath>

namespace skyvan {

void preset_hour(const Onsite& o, Onsite::Hour& h)
{
    for (int v = HFLX; v <= SF_LAST; ++v) {
        if (!is_tower(v)) hour_value(h, v, 0) = o.missing(v);
    }
    for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
        for (int l = 1; l <= Onsite::MAXLEV; ++l) hour_value(h, v, l) = o.OSQA(v, 2);
    }
    for (int v = OSDY; v <= OSMN; ++v) hour_date(h, v) = static_cast<int>(std::lround(o.OSQA(v, 2)));
}

float& hour_cell(State& s, int v, int lev)
{
    Onsite& o = s.onsite;
    if (is_tower(v)) return o.OSVOBS(1, lev, tower_var(v));
    if (v >= PRCP) return o.OSSURF(1, v);
    return o.OSSOBS(1, v);
}

}  // namespace skyvan
