// Rate of the plume-layer meteorology: iblval calls per second for a point
// source on a stable and on a convective hour, beside the rate of the same
// number of single look-ups (locate and gintrp) on the height grid.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_hour.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/met/grid.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/work.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock, so a change of the system time during a run cannot distort the rates.
double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    plumex::State s;
    plumex::varini(s);
    s.opt.SVMIN = 0.2;
    s.opt.WSMIN = 0.2828;
    s.opt.SZCOEF = 2.15;
    plumex::Work w;
    w.KIND = plumex::PlumeKind::point;
    w.HS = 50.0;
    w.HSP = 50.0;
    w.HE = 120.0;
    w.HE3 = 1500.0;
    w.CENTER = 400.0;
    w.PPF = 0.3;
    w.DHP = w.DHP1 = 70.0;
    w.DHP3 = 300.0;
    w.BSUB1 = 0.68;
    w.BSUB2 = 0.36;
    w.SZ = 30.0;
    w.SZ3 = 80.0;
    w.SZD1 = w.SZD2 = 60.0;

    // Every result is added here and printed at the end, so that the optimizer cannot drop the
    // timed calls.
    double sink = 0.0;
    // Indexed by the loop's flag: rate[1] is the stable hour, rate[0] the convective one.
    double rate[2];
    for (int stable = 1; stable >= 0; --stable) {
        // Set before the clock starts, so the cost of preparing the hour stays out of the rate.
        bench::set_hour(s, stable == 1);
        const auto t0 = Clock::now();
        for (long i = 0; i < count; ++i) {
            // x runs from 100 to 5099 and ZRT from 0 to 49, the pairs repeating every 5000 calls:
            // i = 5003 gives x = 103 and ZRT = 3.
            const double x = 100.0 + static_cast<double>(i % 5000);
            w.ZRT = static_cast<double>(i % 50);
            plumex::iblval(s, w, x);
            sink += w.UEFF + w.UEFFD + w.UEFF3;
        }
        rate[stable] = static_cast<double>(count) / seconds_since(t0);
    }

    const auto t0 = Clock::now();
    // The grid still holds the convective hour, the last one set by the loop above.
    const auto& g = s.met.GRIDHT;
    for (long i = 0; i < count; ++i) {
        const double z = 0.7 * static_cast<double>(i % 5000);
        const int k = plumex::locate(g, 1, plumex::MXGLVL, z);
        // locate counts levels from 1 and the arrays from 0, so k = 3 interpolates between g[2]
        // and g[3]. An index below 1 is raised to 1, which keeps j - 1 from wrapping around.
        const auto j = static_cast<std::size_t>(k < 1 ? 1 : k);
        sink += plumex::gintrp(g[j - 1], s.met.GRIDWS[j - 1], g[j], s.met.GRIDWS[j], z);
    }
    const double lookups = static_cast<double>(count) / seconds_since(t0);

    std::printf("iblval, stable hour:      %12.0f calls/s\n", rate[1]);
    std::printf("iblval, convective hour:  %12.0f calls/s\n", rate[0]);
    std::printf("locate + gintrp:          %12.0f look-ups/s\n", lookups);
    // A ratio of costs, not a count of look-ups made: 50 million look-ups/s beside 1 million
    // calls/s would print 50.0.
    std::printf("look-ups per iblval call: %12.1f (stable) %6.1f (convective)\n", lookups / rate[1],
                lookups / rate[0]);
    std::fprintf(stderr, "(checksum %g)\n", sink);
    return 0;
}
