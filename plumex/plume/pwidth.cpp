// The lateral edge of an area-source plume.
#include "plumex/plume/pwidth.hpp"

#include <cstddef>

#include "plumex/plume/iblval.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/sigmas.hpp"

namespace plumex {

namespace {

// The lower half of the table; the upper half mirrors it.
constexpr std::array<double, 40> GA_LOW{
    0.0000, 0.0001, 0.0001, 0.0002, 0.0002, 0.0003, 0.0005, 0.0007, 0.0010, 0.0013,
    0.0019, 0.0026, 0.0035, 0.0047, 0.0062, 0.0082, 0.0107, 0.0139, 0.0179, 0.0227,
    0.0287, 0.0359, 0.0446, 0.0548, 0.0668, 0.0808, 0.0968, 0.1151, 0.1357, 0.1587,
    0.1841, 0.2119, 0.2420, 0.2742, 0.3085, 0.3445, 0.3821, 0.4207, 0.4602, 0.5000};

// The second loop fills the upper half from the top down: k = 1 puts 1 - 0.0000 in entry 78 (3.9)
// and k = 39 puts 1 - 0.4602 = 0.5398 in entry 40 (0.1). The middle entry, 39, keeps 0.5000 from
// the first loop.
constexpr std::array<double, 79> make_ga()
{
    std::array<double, 79> t{};
    for (std::size_t k = 0; k < 40; ++k) t[k] = GA_LOW[k];
    for (std::size_t k = 1; k <= 39; ++k) t[79 - k] = 1.0 - GA_LOW[k - 1];
    return t;
}

}  // namespace

const std::array<double, 79> GA = make_ga();

double lateral_fraction(double vn)
{
    const double t = 10.0 * vn + 40.0;
    if (t >= 79.0) return 1.0;
    if (!(t >= 1.0)) return 0.0;  // below the table, or not a number
    const int k = static_cast<int>(t);  // 1 .. 78
    const auto i = static_cast<std::size_t>(k - 1);
    // t below 79 holds k to 78, so GA[i + 1] exists. For vn = 0.05, t = 40.5 and k = 40, which
    // gives 0.5000 + 0.5 * (0.5398 - 0.5000) = 0.5199.
    return GA[i] + (t - k) * (GA[i + 1] - GA[i]);
}

void pwidth(const State& s, Work& w, double x, double y, double& vn, double& wl)
{
    centroid(s, w, w, w.sink, x);
    if (s.met.UNSTAB && s.met.ZI > w.HS) pdf(s, w, w, w.sink);
    heff(s, w, w, w.sink, x);
    iblval(s, w, w, w.sink, x);
    adisy(s, w, w, w.sink, x);
    // adisy leaves the ambient spread alone in SY, so no initial size widens the edge.
    vn = y / w.SY;
    wl = lateral_fraction(vn);
}

void pwidth_at_plume(const State& s, Work& w, double x, double y, bool cbl, double& vn, double& wl)
{
    if (cbl) iblval(s, w, w, w.sink, x);
    adisy(s, w, w, w.sink, x);
    vn = y / w.SY;
    wl = lateral_fraction(vn);
}

double xwidth(const Work& w, double u)
{
    const auto i = static_cast<std::size_t>(w.IVERT - 1);
    const double u1 = w.UVERT[i], u2 = w.UVERT[i + 1];
    const double v1 = w.VVERT[i], v2 = w.VVERT[i + 1];
    // IVERT counts from 1, so the side joins entries IVERT - 1 and IVERT. On a side from (100, 0)
    // to (200, 50), u = 150 gives 25.
    return v1 + (u - u1) * (v2 - v1) / (u2 - u1);
}

}  // namespace plumex
