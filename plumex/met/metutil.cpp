/*
 * Derives an average, dissipation rates and a stability class from values of the hour. The three
 * routines do not call each other; grdeps reads GRIDSW, so that grid must be filled first.
 */
#include "plumex/met/metutil.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plumex {

double ziaver(int n, std::span<const double> h, std::span<const double> p, double zi, int b,
              double pzi)
{
    n = std::clamp(n, 1, static_cast<int>(std::min(h.size(), p.size())));
    b = std::clamp(b, 1, n);
    double sum = 0.0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(b); ++i) {
        sum += 0.5 * (h[i] - h[i - 1]) * (p[i] + p[i - 1]);
    }
    const auto top = static_cast<std::size_t>(b - 1);
    // The last partial layer ends at zi with pzi; with no level above b, the top value is held
    // constant up to zi.
    if (b < n) {
        sum += 0.5 * (zi - h[top]) * (pzi + p[top]);
    } else {
        sum += (zi - h[top]) * p[top];
    }
    return sum / zi;
}

void grdeps(State& s)
{
    Met& m = s.met;
    for (std::size_t i = 0; i < m.GRIDEPS.size(); ++i) {
        const double sw = m.GRIDSW[i];
        m.GRIDEPS[i] = 0.78 * sw * sw * sw / (0.46 * m.ZI);
    }
}

int ltopg(const State& s)
{
    const double l = s.met.OBULEN;
    // The clamp keeps each denominator below negative and so each limit positive: SFCZ0 0.1 gives
    // 10.5, 30.4 and 104, so OBULEN -20 is class 2.
    const double lnz0 = std::log(std::clamp(s.met.SFCZ0, 0.01, 0.5));
    if (l < 0.0) {
        if (-70.0 / (lnz0 - 4.35) >= -l) return 1;
        if (-85.2 / (lnz0 - 0.502) >= -l) return 2;
        if (-245.0 / (lnz0 - 0.05) >= -l) return 3;
        return 4;
    }
    if (l >= -327.0 / (lnz0 - 0.627)) return 4;
    if (l >= -70.0 / (lnz0 - 0.295)) return 5;
    return 6;
}

}  // namespace plumex
