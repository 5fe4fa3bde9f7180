/*
 * Overwrites the day's onsite hours with the missing codes held in the QA tables, so that nothing
 * from an earlier day remains in them.
 */
#include "skyvan/framework/flos.hpp"

#include <algorithm>
#include <cmath>

namespace skyvan {

void flos(State& s, int n)
{
    Onsite& o = s.onsite;
    auto code = [&](int v) { return static_cast<int>(std::lround(o.OSQA(v, 2))); };
    // A larger n is cut to HOURS and a negative NLEV gives no levels, keeping both loops inside
    // their arrays.
    const int hours = std::min(n, Onsite::HOURS), levels = std::clamp(o.NLEV, 0, Onsite::MAXLEV);
    for (int h = 1; h <= hours; ++h) {
        o.OSYR(h) = code(OSYR);
        o.OSMON(h) = code(OSMO);
        o.OSHOUR(h) = code(OSHR);
        o.OSDAY(h) = code(OSDY);
        o.OSMINUTE(h) = code(OSMN);
        for (int v = TOWER_FIRST; v <= TOWER_LAST; ++v) {
            for (int l = 1; l <= levels; ++l) o.OSVOBS(h, l, tower_var(v)) = o.OSQA(v, 2);
        }
        for (int v = HFLX; v <= US03; ++v) o.OSSOBS(h, v) = o.OSQA(v, 2);
        for (int v = PRCP; v <= SF_LAST; ++v) o.OSSURF(h, v) = o.OSQA(v, 2);
        // Set after the loop, so this code stands even if TSKC lies within PRCP to SF_LAST.
        o.OSSURF(h, TSKC) = o.OSQATS[1];
    }
}

}  // namespace skyvan
