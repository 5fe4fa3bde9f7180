// Rate of the point-source receptor loop: receptor evaluations per second
// of one stack over a 50 x 50 receptor grid on a stable and on a
// convective hour (set-up once per hour, both plume components, the group
// sums), beside the rate of the same number of bare exp() and erf() pairs.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_hour.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/pcalc.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int NX = 50;
constexpr int NREC = NX * NX;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One stack, one group, one averaging period, concentration only.
bool size_run(plumex::State& s)
{
    if (!bench::size_one_stack(s, NREC, 0)) return false;

    bench::place_stack_and_grid(s, NX);
    s.src.ATS(1) = 420.0;
    // Some terrain under the grid.
    for (int i = 1; i <= NREC; ++i) {
        s.rec.AZELEV(i) = 0.002 * s.rec.AXR(i) + 5.0;
        s.rec.AZHILL(i) = 30.0;
    }
    s.opt.ELEV = true;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const long hours = argc > 1 ? std::atol(argv[1]) : 40;
    plumex::State s;
    if (!size_run(s)) {
        std::fprintf(stderr, "allocation failed\n");
        return 1;
    }
    plumex::Work w;
    plumex::size_work(s, w);
    w.ISRC = 1;

    double rate[2];
    for (int stable = 1; stable >= 0; --stable) {
        bench::set_hour(s, stable == 1);
        w.TA = s.met.TA;
        const auto t0 = Clock::now();
        for (long h = 0; h < hours; ++h) plumex::pcalc(s, w);
        rate[stable] = static_cast<double>(hours * NREC) / seconds_since(t0);
    }

    // The reference: one exp() and one erf() per receptor evaluation.
    const long n = hours * NREC;
    double sink = 0.0;
    const auto t0 = Clock::now();
    for (long i = 0; i < n; ++i) {
        const double x = 1.0e-4 * static_cast<double>(i % 20000);
        sink += std::exp(-x) + std::erf(x);
    }
    const double ref = static_cast<double>(n) / seconds_since(t0);

    std::printf("point-source receptors, stable hour:      %12.0f evaluations/s\n", rate[1]);
    std::printf("point-source receptors, convective hour:  %12.0f evaluations/s\n", rate[0]);
    std::printf("exp() + erf() pairs:                       %12.0f pairs/s\n", ref);
    std::printf("pairs per evaluation:                      %12.1f (stable) %6.1f (convective)\n",
                ref / rate[1], ref / rate[0]);
    std::fprintf(stderr, "(checksum %g %g)\n", sink, s.res.AVEVAL(NREC / 2 + NX / 2, 1, 1, 1));
    return 0;
}
