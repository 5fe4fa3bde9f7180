// The hour loop over a whole study: a generated year of hourly met (or its
// first month: --month) over a 100 x 100 receptor grid with three point
// sources, 1-hour, 24-hour and PERIOD averages with the two highest values
// of each receptor and the ten highest over the grid, set up from its
// runstream as a run is. Prints the time per source-receptor-hour of the
// whole run and of the plume values beside the time of one bare exp() and
// one erf() call measured in the same run (the floor of the point-value
// benchmark), and the shares of the run: met reading, plume values, group
// sums, ranked tables, the other steps of the loop, and the end-of-run
// output. The sums are timed by a second pass of the same hours in which
// every source gives the value 1 at every receptor without a plume
// calculation (an upper bound: a plume gives 0, which adds nothing, at the
// receptors it does not reach). A third pass with the memo tables of the
// receptor loop off must give the same results to the bit, or the
// benchmark fails. Built with BENCH_COUNT_CALLS (bench_hour_loop_count),
// it runs the study once and prints the library calls per
// source-receptor-hour with their cost measured in the same run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "floor.hpp"
#include "libm_calls.hpp"
#include "met_year.hpp"
#include "study_setup.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/framework/preset.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/met/metext.hpp"
#include "plumex/output/output.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/program/card.hpp"
#include "plumex/program/mainprog.hpp"
#include "plumex/results/hivals.hpp"
#include "plumex/results/sums.hpp"
#include "plumex/sources/calc.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int NSRC = 3;
constexpr int NX = 100;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string runstream(const fs::path& dir)
{
    return "CO STARTING\n"
           "   TITLEONE  Hour-loop benchmark: three stacks, a 100 x 100 grid\n"
           "   MODELOPT  CONC FLAT\n"
           "   AVERTIME  1 24 PERIOD\n"
           "   POLLUTID  OTHER\n"
           "   RUNORNOT  RUN\n"
           "CO FINISHED\n"
           "SO STARTING\n"
           "   LOCATION  STACK1  POINT     0.0     0.0  0.0\n"
           "   LOCATION  STACK2  POINT   500.0   300.0  0.0\n"
           "   LOCATION  STACK3  POINT  -400.0  -600.0  0.0\n"
           "   SRCPARAM  STACK1  100.0  35.0  420.0  12.0  2.5\n"
           "   SRCPARAM  STACK2   50.0  60.0  450.0  15.0  3.0\n"
           "   SRCPARAM  STACK3   20.0  90.0  400.0  20.0  4.0\n"
           "   SRCGROUP  ALL\n"
           "SO FINISHED\n"
           "RE STARTING\n"
           "   GRIDCART  NET1  STA\n"
           "   GRIDCART  NET1  XYINC  -4950.  100  100.  -4950.  100  100.\n"
           "   GRIDCART  NET1  END\n"
           "RE FINISHED\n"
           "ME STARTING\n"
           "   SURFFILE  " + (dir / "met.sfc").string() + "\n"
           "   PROFFILE  " + (dir / "met.pfl").string() + "\n"
           "   SURFDATA  14735  2010\n"
           "   UAIRDATA  54321  2010\n"
           "   PROFBASE  0.0  METERS\n"
           "ME FINISHED\n"
           "OU STARTING\n"
           "   RECTABLE  ALLAVE  FIRST  SECOND\n"
           "   MAXTABLE  ALLAVE  10\n"
           "OU FINISHED\n";
}

struct Times {
    double met = 0, calc = 0, ranked = 0, loop = 0, output = 0;
    int modelled = 0;
    // The results of the run: the period averages and the high values of
    // every receptor, and their sum in that order.
    std::vector<double> results;
    double checksum = 0;
};

void keep_results(const plumex::State& s, Times& t)
{
    for (const plumex::Array<double>* a : {&s.res.ANNVAL, &s.res.HIVALU}) {
        if (a->allocated()) t.results.insert(t.results.end(), a->data(), a->data() + a->size());
    }
    for (double v : t.results) t.checksum += v;
}

// One run of the study through the hour loop and the end-of-run output,
// with the routines of the table timed; drivers: the source drivers of the
// source loop.
bool run(const fs::path& dir, const plumex::SourceDrivers& drivers, bool with_output, Times& t, bool memo = true)
{
    plumex::State s;
    if (!bench::set_up_study(s, dir, runstream(dir))) {
        std::fprintf(stderr, "the study did not set up (see %s)\n", (dir / "run.out").c_str());
        return false;
    }
    s.calc.MEMO = memo;
    plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
    auto timed = [](double& into, auto f) {
        return [&into, f](auto&&... a) {
            const auto t0 = Clock::now();
            f(std::forward<decltype(a)>(a)...);
            into += seconds_since(t0);
        };
    };
    r.metext = timed(t.met, [](plumex::State& st) { plumex::metext(st); });
    r.calc = timed(t.calc, [&](plumex::State& st, plumex::Work& w) {
        ++t.modelled;
        plumex::calc(st, w, drivers);
    });
    r.aver = timed(t.ranked, [](plumex::State& st, int a) { plumex::aver(st, a); });
    r.hivals = timed(t.ranked, [](plumex::State& st, int a) { plumex::hivals(st, a); });
    const auto t0 = Clock::now();
    plumex::hrloop(s, r);
    t.loop = seconds_since(t0);
    if (s.msg.RUNERR) {
        std::fprintf(stderr, "the hour loop stopped on an error\n");
        return false;
    }
    if (with_output) {
        const auto t1 = Clock::now();
        plumex::end_of_run(s);
        t.output = seconds_since(t1);
    }
    keep_results(s, t);
    return true;
}

// The stand-in of the point driver: the value 1 at every receptor, handed
// to the group sums as the driver hands its values.
[[maybe_unused]] void sums_only(plumex::State& s, plumex::Work& w)
{
    w.HRVAL.fill(0.0);
    w.HRVAL[0] = 1.0;
    for (w.IREC = 1; w.IREC <= s.rec.NUMREC; ++w.IREC) plumex::sumval(s, w);
    w.HRVAL[0] = 0.0;
}

}  // namespace

#ifdef BENCH_COUNT_CALLS

int main(int argc, char** argv)
{
    const bool month = argc > 1 && std::strcmp(argv[1], "--month") == 0;
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_calls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, month ? 1 : 12);
    Times t;
    bench::libm_calls().fill(0);
    if (!run(dir, plumex::source_drivers(), false, t)) return 1;
    const auto calls = bench::libm_calls();
    const double evaluations = static_cast<double>(t.modelled) * NSRC * NX * NX;
    double sink = 0.0, total = 0.0, count = 0.0;
    std::printf("\nlibrary calls per source-receptor-hour (%.3g of them), each with its cost measured now:\n",
                evaluations);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const double per = static_cast<double>(calls[i]) / evaluations;
        const double ns = 1e9 * bench::libm_seconds_per_call(static_cast<bench::Libm>(i), 2000000, sink);
        std::printf("  %-6s %8.2f calls  %6.1f ns a call  %7.1f ns\n", std::string(bench::LIBM_NAMES[i]).c_str(), per,
                    ns, per * ns);
        total += per * ns;
        count += per;
    }
    const double floor_ns = 1e9 * bench::floor_seconds(2000000, sink) / 2000000.0;
    std::printf("  all    %8.2f calls                  %7.1f ns (one exp() and one erf(): %.1f ns)\n", count, total,
                floor_ns);
    std::printf("  (sqrt is an instruction, not a call: not counted)\n");
    std::fprintf(stderr, "(checksum %g)\n", sink + t.checksum);
    fs::remove_all(dir);
    return 0;
}

#else

int main(int argc, char** argv)
{
    const bool month = argc > 1 && std::strcmp(argv[1], "--month") == 0;
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_hours_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const int hours = bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, month ? 1 : 12);

    Times full, sums, plain;
    plumex::SourceDrivers no_plume = plumex::source_drivers();
    for (auto k : {plumex::SourceKind::point, plumex::SourceKind::pointcap, plumex::SourceKind::pointhor})
        no_plume.by_kind[plumex::type_index(k)] = sums_only;
    if (!run(dir, plumex::source_drivers(), true, full) || !run(dir, no_plume, false, sums)) return 1;
    if (!run(dir, plumex::source_drivers(), true, plain, false)) return 1;
    const bool same = full.results == plain.results;

    const double evaluations = static_cast<double>(full.modelled) * NSRC * NX * NX;
    double sink = 0.0;
    const double floor_s = bench::floor_seconds(static_cast<long>(evaluations), sink);
    const double total = full.loop + full.output;
    const double plume = full.calc - sums.calc;
    const double other = full.loop - full.met - full.calc - full.ranked;
    auto share = [&](double v) { return 100.0 * v / total; };

    std::printf("\n%d met hours (%d modelled), %d point sources, %d x %d receptors: %.3g source-receptor-hours\n",
                hours, full.modelled, NSRC, NX, NX, evaluations);
    std::printf("  whole run:                 %8.2f s  %7.1f ns per source-receptor-hour\n", total,
                1e9 * total / evaluations);
    std::printf("  plume values:              %8.2f s  %7.1f ns per source-receptor-hour\n", plume,
                1e9 * plume / evaluations);
    std::printf("  floor (one exp(), one erf()):          %7.1f ns (whole run %.0f times it, plume values %.0f)\n",
                1e9 * floor_s / evaluations, total / floor_s, plume / floor_s);
    std::printf("  shares of the run:\n");
    std::printf("    plume values             %6.2f %%\n", share(plume));
    std::printf("    group sums               %6.2f %%  (every value 1: at most this)\n", share(sums.calc));
    std::printf("    ranked tables and averages %4.2f %%\n", share(full.ranked));
    std::printf("    met reading              %6.2f %%\n", share(full.met));
    std::printf("    other steps of the loop  %6.2f %%\n", share(other));
    std::printf("    end-of-run output        %6.2f %%\n", share(full.output));
    std::printf("  the hour loop's overhead (all but the plume values): %.2f %% of the run\n",
                share(total - plume));
    std::printf("  results checksum %.17g; with the memo tables off %.17g (%s), that run %.2f s\n", full.checksum,
                plain.checksum, same ? "the same to the bit" : "DIFFERENT", plain.loop + plain.output);
    std::fflush(stdout);
    std::fprintf(stderr, "(checksum %g)\n", sink);
    fs::remove_all(dir);
    return same ? 0 : 1;
}

#endif
