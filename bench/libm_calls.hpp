// Counts of the library calls of the model's mathematics, for the
// benchmarks built with the counting option (BENCH_COUNT_CALLS: the
// library's calls of exp, pow, cbrt, sin, cos, atan2, atan, erf and log
// are linked through libm_calls.cpp, which counts them; sqrt is an
// instruction, not a call), and the cost of each measured on the spot.
#pragma once

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace bench {

enum class Libm : int { exp, pow, cbrt, sin, cos, atan2, atan, erf, log, count };
inline constexpr std::array<std::string_view, static_cast<std::size_t>(Libm::count)> LIBM_NAMES = {
    "exp", "pow", "cbrt", "sin", "cos", "atan2", "atan", "erf", "log"};

// The calls counted so far, by function (only in the counting build).
std::array<std::uint64_t, static_cast<std::size_t>(Libm::count)>& libm_calls();

// Seconds per call of function f on arguments of the kind the model gives
// it, measured over n calls; their sum goes to sink.
inline double libm_seconds_per_call(Libm f, long n, double& sink)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (long i = 0; i < n; ++i) {
        const double x = 0.5 + 1.0e-4 * static_cast<double>(i % 20000);
        double v = 0.0;
        switch (f) {
        case Libm::exp: v = std::exp(-x); break;
        case Libm::pow: v = std::pow(x, 0.3); break;
        case Libm::cbrt: v = std::cbrt(x); break;
        case Libm::sin: v = std::sin(x); break;
        case Libm::cos: v = std::cos(x); break;
        case Libm::atan2: v = std::atan2(x, 1.5 - x); break;
        case Libm::atan: v = std::atan(x); break;
        case Libm::erf: v = std::erf(x); break;
        case Libm::log: v = std::log(x); break;
        case Libm::count: break;
        }
        sink += v;
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(n);
}

}  // namespace bench
