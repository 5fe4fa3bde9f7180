// A PVMRM study: a generated month of hourly met (--year: the whole year)
// over a 40 x 40 receptor grid with three stacks, converted by the
// plume-volume molar ratio method, set up from its runstream as a run is.
// Each round runs the hour loop twice, in turn: as the conversion runs it
// (a receptor's plume steps taken once for both of its volumes) and as the
// reference, which rebuilds the plume for each volume. Prints the median
// seconds of each and their ratio, and fails unless the two give the same
// results to the bit (the period averages and the high values of every
// receptor), and the same as a last run with the memo tables off too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "met_year.hpp"
#include "study_setup.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/output/output.hpp"
#include "plumex/results/hivals.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int NX = 40;
constexpr int ROUNDS = 3;

std::string runstream(const fs::path& dir)
{
    return "CO STARTING\n"
           "   TITLEONE  PVMRM benchmark: three stacks, a 40 x 40 grid\n"
           "   MODELOPT  CONC FLAT PVMRM\n"
           "   AVERTIME  1 PERIOD\n"
           "   POLLUTID  NO2 H1H\n"
           "   OZONEVAL  40 PPB\n"
           "   NO2STACK  0.1\n"
           "   RUNORNOT  RUN\n"
           "CO FINISHED\n"
           "SO STARTING\n"
           "   LOCATION  S1  POINT     0.0     0.0  0.0\n"
           "   LOCATION  S2  POINT   300.0   300.0  0.0\n"
           "   LOCATION  S3  POINT  -520.0   130.0  0.0\n"
           "   SRCPARAM  S1  100.0  30.0  400.0  10.0  2.0\n"
           "   SRCPARAM  S2   50.0  20.0  380.0   8.0  1.5\n"
           "   SRCPARAM  S3   20.0  60.0  450.0  15.0  3.0\n"
           "   SRCGROUP  ALL\n"
           "SO FINISHED\n"
           "RE STARTING\n"
           "   GRIDCART  NET1  STA\n"
           "   GRIDCART  NET1  XYINC  -1950.  40  100.  -1950.  40  100.\n"
           "   GRIDCART  NET1  END\n"
           "RE FINISHED\n" +
           bench::me_pathway(dir) +
           "OU STARTING\n"
           "   RECTABLE  ALLAVE  FIRST\n"
           "OU FINISHED\n";
}

struct Pass {
    double seconds = 0;
    std::vector<double> results;
};

// One run of the hour loop; once: the steps taken once per receptor;
// memo: the receptor loops' memo tables in use.
bool run(const fs::path& dir, bool once, Pass& p, bool memo = true)
{
    plumex::State s;
    if (!bench::set_up_study(s, dir, runstream(dir))) {
        std::fprintf(stderr, "the study did not set up (see %s)\n", (dir / "run.out").c_str());
        return false;
    }
    s.calc.PVMRM_STEPS_ONCE = once;
    s.calc.MEMO = memo;
    const plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
    const auto t0 = Clock::now();
    plumex::hrloop(s, r);
    p.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (s.msg.RUNERR) {
        std::fprintf(stderr, "the hour loop stopped on an error\n");
        return false;
    }
    p.results.clear();
    for (const plumex::Array<double>* a : {&s.res.ANNVAL, &s.res.HIVALU}) {
        if (a->allocated()) p.results.insert(p.results.end(), a->data(), a->data() + a->size());
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const bool year = argc > 1 && std::strcmp(argv[1], "--year") == 0;
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_pvmrm_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const int hours = bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, year ? 12 : 1);
    std::vector<double> ours, reference;
    bool same = true;
    for (int k = 0; k < ROUNDS; ++k) {
        Pass a, b;
        if (!run(dir, true, a) || !run(dir, false, b)) return 1;
        ours.push_back(a.seconds);
        reference.push_back(b.seconds);
        same = same && a.results == b.results;
    }
    // Every value computed afresh: the memo tables off as well.
    Pass plain, last;
    if (!run(dir, false, plain, false) || !run(dir, true, last)) return 1;
    const bool same_plain = plain.results == last.results;
    const double o = median(ours), ref = median(reference);
    std::printf("\n%d met hours, 3 stacks, %d x %d receptors, PVMRM; medians of %d interleaved runs:\n", hours, NX,
                NX, ROUNDS);
    std::printf("  plume steps once per receptor: %8.2f s\n", o);
    std::printf("  reference (each volume rebuilt): %6.2f s\n", ref);
    double checksum = 0.0;
    for (double v : last.results) checksum += v;
    std::printf("  ratio %.2fx; results %s (checksum %.17g)\n", ref / o, same ? "the same to the bit" : "DIFFERENT",
                checksum);
    std::printf("  with the memo tables off as well (%.2f s): %s\n", plain.seconds,
                same_plain ? "the same to the bit" : "DIFFERENT");
    fs::remove_all(dir);
    return same && same_plain ? 0 : 1;
}
