// Layer averages of the gridded profiles.
#include "plumex/met/layeravg.hpp"

#include "plumex/met/grid.hpp"

namespace plumex {

void raise_layer_ends(double& zb, int& nb, double& zt, int& nt)
{
    // The two floors differ by 0.01, so when both ends are raised zt - zb stays above zero for the
    // later division, and nb equals nt.
    if (zb < 0.5) {
        zb = 0.5;
        nb = 2;
    }
    if (zt < 0.51) {
        zt = 0.51;
        nt = 2;
    }
}

void whole_layer_sums(std::span<const double> h, std::span<const double* const> p, int nb, int nt,
                      std::span<double> sum)
{
    auto H = [&](int i) { return h[static_cast<std::size_t>(i - 1)]; };
    const std::size_t count = p.size();
    for (std::size_t k = 0; k < count; ++k) sum[k] = 0.0;
    // Level i closes the layer from i - 1, so nb = 3 and nt = 5 add layers 3-4 and 4-5; with nb
    // equal to nt the sums stay zero.
    for (int i = nb + 1; i <= nt; ++i) {
        const double half = 0.5 * (H(i) - H(i - 1));
        for (std::size_t k = 0; k < count; ++k) sum[k] += half * (p[k][i - 1] + p[k][i - 2]);
    }
}

void layer_averages_from(int n, std::span<const double> h, std::span<const double* const> p, double zb, int nb,
                         double zt, int nt, std::span<const double> sum, std::span<double> result)
{
    auto H = [&](int i) { return h[static_cast<std::size_t>(i - 1)]; };
    for (std::size_t k = 0; k < p.size(); ++k) {
        auto P = [&](int i) { return p[k][i - 1]; };
        // The part layer from zb up to level nb; below level 1 there is nothing to interpolate
        // with, so the level-1 value is held constant.
        const double bottom =
            nb <= 1 ? (H(1) - zb) * P(1) : 0.5 * (H(nb) - zb) * (P(nb) + gintrp(H(nb - 1), P(nb - 1), H(nb), P(nb), zb));
        // Holding the top value from level n on avoids reading level n + 1. Otherwise, with 2 at
        // 10 m, 4 at 20 m and zt = 15, the part adds 0.5 * 5 * (2 + 3) = 12.5.
        const double top =
            nt >= n ? (zt - H(n)) * P(n) : 0.5 * (zt - H(nt)) * (P(nt) + gintrp(H(nt), P(nt), H(nt + 1), P(nt + 1), zt));
        result[k] = (sum[k] + bottom + top) / (zt - zb);
    }
}

void layer_averages(int n, std::span<const double> h, std::span<const double* const> p, double& zb, int& nb,
                    double& zt, int& nt, std::span<double> result)
{
    auto H = [&](int i) { return h[static_cast<std::size_t>(i - 1)]; };
    const std::size_t count = p.size();
    // Must precede the comparison of nb and nt, since it can change both.
    raise_layer_ends(zb, nb, zt, nt);
    if (nb > nt) {  // both ends inside one layer
        for (std::size_t k = 0; k < count; ++k) {
            auto P = [&](int i) { return p[k][i - 1]; };
            // A linear profile averages to its value at the midpoint, so ends at 12 and 16 take
            // the value at 14.
            result[k] = gintrp(H(nb - 1), P(nb - 1), H(nb), P(nb), 0.5 * (zb + zt));
        }
        return;
    }
    // The trapezoids of the whole layers between the ends, every profile in
    // one pass over the levels.
    std::array<double, MAX_LAYER_PROFILES> sum{};
    whole_layer_sums(h, p, nb, nt, std::span<double>(sum.data(), count));
    layer_averages_from(n, h, p, zb, nb, zt, nt, std::span<const double>(sum.data(), count), result);
}

}  // namespace plumex
