#include "skyvan/framework/flos.hpp"

#include <algorithm>
#include <cmath>

namespace skyvan {

void flos(State& s, int n)
{
    Onsite& o = s.onsite;
    auto code = [&](int v) { return static_cast<int>(std::lround(o.OSQA(v, 2))); };
    const int hours = std::min(n, Onsite::HOURS), levels = std::clamp(o.NLEV, 0, Onsite::MAXLEV);
    for (int h = 1; h <= hours; ++h) {
        o.OSYR(h) = code(54);
        o.OSMON(h) = code(53);
        o.OSHOUR(h) = code(55);
        o.OSDAY(h) = code(52);
        o.OSMINUTE(h) = code(56);
        for (int v = 15; v <= 29; ++v) {
            for (int l = 1; l <= levels; ++l) o.OSVOBS(h, l, v - 14) = o.OSQA(v, 2);
        }
        for (int v = 1; v <= 14; ++v) o.OSSOBS(h, v) = o.OSQA(v, 2);
        for (int v = 30; v <= 51; ++v) o.OSSFOBS(h, v - 29) = o.OSQA(v, 2);
        o.OSSFOBS(h, 5) = o.OSQATS[1];
    }
}

}  // namespace skyvan
