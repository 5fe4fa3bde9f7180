// The floor of the plume benchmarks: the time of bare exp() and erf()
// calls, one of each per plume evaluation.
#pragma once

#include <chrono>
#include <cmath>

namespace bench {

// Seconds that n exp() and n erf() calls take; their sum goes to sink, so
// that they are not left out.
inline double floor_seconds(long n, double& sink)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (long i = 0; i < n; ++i) {
        const double x = 1.0e-4 * static_cast<double>(i % 20000);
        sink += std::exp(-x) + std::erf(x);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace bench
