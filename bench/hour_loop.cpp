// The hour loop over whole studies: a generated year of hourly met (or its
// first month: --month) through a study set up from its runstream as a run
// is, with 1-hour, 24-hour and PERIOD averages, the two highest values of
// each receptor and the ten highest over the grid. The studies (named on
// the command line; grid, offgrid and polar when none is):
//   grid     three stacks on multiples of the spacing of a 100 x 100 grid
//            (their distances to the receptors repeat);
//   offgrid  the same stacks moved off the grid's spacing (the common case:
//            distances seldom repeat);
//   polar    the grid study's stacks over a polar grid of 100 rings and 100
//            directions centred on the first;
//   olm, arm2  one stack at the centre of the 100 x 100 grid, NO2 by OLM or
//            ARM2;
//   area     an AREAPOLY octagon and an AREACIRC circle over a 20 x 20 grid.
// For each it prints the time per source-receptor-hour of the whole run and
// of the plume values beside the time of one bare exp() and one erf() call
// measured in the same run (the floor of the point-value benchmark), and
// the shares of the run: met reading, plume values, group sums, ranked
// tables, the other steps of the loop, and the end-of-run output. The sums
// are timed by a second pass of the same hours in which every source gives
// the value 1 at every receptor without a plume calculation (an upper
// bound: a plume gives 0, which adds nothing, at the receptors it does not
// reach). A third pass with the memo tables of the receptor loop off must
// give the same results to the bit, or the benchmark fails; the bits of the
// results are printed hashed, to compare two builds. Built with
// BENCH_COUNT_CALLS (bench_hour_loop_count), it runs each study once and
// prints the library calls per source-receptor-hour with their cost
// measured in the same run, and the time of the run over that floor.
#include <bit>
#include <chrono>
#include <cstdint>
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

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The studies: each is a runstream body (its SO and RE pathways and the
// extra CO records) run with the same met and output options.
struct Study {
    const char* name;
    const char* title;
    std::string co;  // CO records beside the common ones
    std::string so;  // the SO pathway's records
    std::string re;  // the RE pathway's records
    const char* pollutant = "OTHER";
    const char* options = "CONC FLAT";
};

const std::string THREE_STACK_PARAMS = "   SRCPARAM  STACK1  100.0  35.0  420.0  12.0  2.5\n"
                                       "   SRCPARAM  STACK2   50.0  60.0  450.0  15.0  3.0\n"
                                       "   SRCPARAM  STACK3   20.0  90.0  400.0  20.0  4.0\n"
                                       "   SRCGROUP  ALL\n";
const std::string GRID_100 = "   GRIDCART  NET1  STA\n"
                             "   GRIDCART  NET1  XYINC  -4950.  100  100.  -4950.  100  100.\n"
                             "   GRIDCART  NET1  END\n";

std::string three_stacks(const char* at1, const char* at2, const char* at3)
{
    return std::string("   LOCATION  STACK1  POINT  ") + at1 + "  0.0\n   LOCATION  STACK2  POINT  " + at2 +
           "  0.0\n   LOCATION  STACK3  POINT  " + at3 + "  0.0\n" + THREE_STACK_PARAMS;
}

// 100 rings from 100 m to 10 km by 100 m, 100 directions 3.6 degrees apart.
std::string polar_grid()
{
    std::string r = "   GRIDPOLR  POL1  STA\n   GRIDPOLR  POL1  ORIG  STACK1\n";
    for (int line = 0; line < 10; ++line) {
        r += "   GRIDPOLR  POL1  DIST";
        for (int k = 1; k <= 10; ++k) r += "  " + std::to_string(100 * (10 * line + k)) + ".";
        r += "\n";
    }
    return r + "   GRIDPOLR  POL1  GDIR  100  3.6  3.6\n   GRIDPOLR  POL1  END\n";
}

// An AREAPOLY octagon and an AREACIRC circle of 20 vertices, their sides 30 m
// from the centre, 200 m apart, over a 20 x 20 grid of 50 m spacing.
std::string area_sources()
{
    const double a = 30.0 * std::tan(3.141592653589793 / 8.0);
    const double v[8][2] = {{-a, -30}, {-30, -a}, {-30, a}, {-a, 30}, {a, 30}, {30, a}, {30, -a}, {a, -30}};
    char buf[64];
    std::string verts;
    for (const auto& p : v) {
        std::snprintf(buf, sizeof buf, "  %.4f  %.4f", -100.0 + p[0], p[1]);
        verts += buf;
    }
    // The polygon's location is its first vertex.
    std::snprintf(buf, sizeof buf, "%.4f  %.4f", -100.0 + v[0][0], v[0][1]);
    return std::string("   LOCATION  POLY1  AREAPOLY  ") + buf + "  0.0\n" +
           "   LOCATION  CIRC1  AREACIRC   100.0    0.0  0.0\n"
           "   SRCPARAM  POLY1  1.0E-4  2.0  8  1.0\n"
           "   SRCPARAM  CIRC1  1.0E-4  2.0  30.0  20  1.0\n"
           "   AREAVERT  POLY1" + verts + "\n   SRCGROUP  ALL\n";
}

std::vector<Study> studies()
{
    const std::string olm_co = "   OZONEVAL  40.0  PPB\n   NO2STACK  0.1\n";
    const std::string one_stack = "   LOCATION  STACK1  POINT     0.0     0.0  0.0\n"
                                  "   SRCPARAM  STACK1  100.0  35.0  420.0  12.0  2.5\n"
                                  "   SRCGROUP  ALL\n";
    return {
        {"grid", "three stacks on multiples of the grid spacing, a 100 x 100 grid", "",
         three_stacks("0.0  0.0", "500.0  300.0", "-400.0  -600.0"), GRID_100},
        {"offgrid", "three stacks off the grid's spacing, a 100 x 100 grid", "",
         three_stacks("310.0  -270.0", "-520.0  130.0", "-430.0  -585.0"), GRID_100},
        {"polar", "three stacks, a 100 x 100 polar grid centred on the first", "",
         three_stacks("0.0  0.0", "500.0  300.0", "-400.0  -600.0"), polar_grid()},
        {"olm", "one stack under OLM, a 100 x 100 grid centred on it", olm_co, one_stack, GRID_100, "NO2",
         "CONC FLAT OLM"},
        {"arm2", "one stack under ARM2, a 100 x 100 grid centred on it", "", one_stack, GRID_100, "NO2",
         "CONC FLAT ARM2"},
        {"area", "an AREAPOLY octagon and an AREACIRC circle, a 20 x 20 grid",
         "", area_sources(),
         "   GRIDCART  NET1  STA\n   GRIDCART  NET1  XYINC  -475.  20  50.  -475.  20  50.\n"
         "   GRIDCART  NET1  END\n"},
    };
}

std::string runstream(const fs::path& dir, const Study& st)
{
    return "CO STARTING\n"
           "   TITLEONE  Hour-loop benchmark: " + std::string(st.title) + "\n"
           "   MODELOPT  " + st.options + "\n"
           "   AVERTIME  1 24 PERIOD\n"
           "   POLLUTID  " + st.pollutant + "\n" + st.co +
           "   RUNORNOT  RUN\n"
           "CO FINISHED\n"
           "SO STARTING\n" + st.so +
           "SO FINISHED\n"
           "RE STARTING\n" + st.re +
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
    int sources = 0, receptors = 0;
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

// The exact bits of every result, hashed (FNV-1a), to compare runs of two
// builds value by value.
[[maybe_unused]] std::uint64_t bits_hash(const std::vector<double>& v)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (double d : v) {
        const auto b = std::bit_cast<std::uint64_t>(d);
        for (int k = 0; k < 64; k += 8) h = (h ^ ((b >> k) & 0xff)) * 0x100000001b3ULL;
    }
    return h;
}

double evaluations(const Times& t) { return static_cast<double>(t.modelled) * t.sources * t.receptors; }

// One run of the study through the hour loop and the end-of-run output,
// with the routines of the table timed; drivers: the source drivers of the
// source loop.
bool run(const fs::path& dir, const Study& study, const plumex::SourceDrivers& drivers, bool with_output, Times& t,
         bool memo = true)
{
    plumex::State s;
    if (!bench::set_up_study(s, dir, runstream(dir, study))) {
        std::fprintf(stderr, "the study did not set up (see %s)\n", (dir / "run.out").c_str());
        return false;
    }
    s.calc.MEMO = memo;
    t.sources = s.src.NUMSRC;
    t.receptors = s.rec.NUMREC;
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

// The studies named on the command line (all of grid, offgrid and polar
// when none is), and --month: the first month of met only.
bool parse(int argc, char** argv, bool& month, std::vector<Study>& chosen)
{
    const std::vector<Study> all = studies();
    month = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--month") {
            month = true;
            continue;
        }
        bool found = false;
        for (const Study& s : all) {
            if (a == s.name) {
                chosen.push_back(s);
                found = true;
            }
        }
        if (!found) {
            std::fprintf(stderr, "usage: %s [--month] [grid|offgrid|polar|olm|arm2|area]...\n", argv[0]);
            return false;
        }
    }
    if (chosen.empty()) chosen = {all[0], all[1], all[2]};
    return true;
}

#ifdef BENCH_COUNT_CALLS

// One study counted: its library calls per source-receptor-hour with their
// cost measured now, and the time of the run beside that floor.
bool count_study(const fs::path& dir, const Study& study, double& sink)
{
    Times t;
    bench::libm_calls().fill(0);
    if (!run(dir, study, plumex::source_drivers(), false, t)) return false;
    const auto calls = bench::libm_calls();
    const double n = evaluations(t);
    double total = 0.0, count = 0.0;
    std::printf("\n%s: library calls per source-receptor-hour (%.3g of them), each with its cost measured now:\n",
                study.name, n);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const double per = static_cast<double>(calls[i]) / n;
        const double ns = 1e9 * bench::libm_seconds_per_call(static_cast<bench::Libm>(i), 2000000, sink);
        std::printf("  %-6s %8.2f calls  %6.1f ns a call  %7.1f ns\n", std::string(bench::LIBM_NAMES[i]).c_str(), per,
                    ns, per * ns);
        total += per * ns;
        count += per;
    }
    const double floor_ns = 1e9 * bench::floor_seconds(2000000, sink) / 2000000.0;
    std::printf("  all    %8.2f calls                  %7.1f ns (one exp() and one erf(): %.1f ns)\n", count, total,
                floor_ns);
    const double run_ns = 1e9 * t.loop / n;
    std::printf("  %s: the hour loop %.1f ns per source-receptor-hour (calls counted), %.2f times the floor of "
                "its library calls\n",
                study.name, run_ns, run_ns / total);
    return true;
}

int main(int argc, char** argv)
{
    bool month = false;
    std::vector<Study> chosen;
    if (!parse(argc, argv, month, chosen)) return 2;
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_calls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, month ? 1 : 12);
    double sink = 0.0;
    bool ok = true;
    for (const Study& s : chosen) ok = ok && count_study(dir, s, sink);
    std::printf("  (sqrt is an instruction, not a call: not counted)\n");
    std::fprintf(stderr, "(checksum %g)\n", sink);
    if (ok) fs::remove_all(dir);  // kept to be looked at when a study fails
    return ok ? 0 : 1;
}

#else

// One study: the run timed by its parts, the sums pass and the pass with
// the memo tables off; false when a run fails or the results differ.
bool time_study(const fs::path& dir, int hours, const Study& study, double& sink)
{
    Times full, sums, plain;
    plumex::SourceDrivers no_plume = plumex::source_drivers();
    for (auto k : {plumex::SourceKind::point, plumex::SourceKind::pointcap, plumex::SourceKind::pointhor,
                   plumex::SourceKind::areapoly, plumex::SourceKind::areacirc})
        no_plume.by_kind[plumex::type_index(k)] = sums_only;
    if (!run(dir, study, plumex::source_drivers(), true, full) || !run(dir, study, no_plume, false, sums)) return false;
    if (!run(dir, study, plumex::source_drivers(), true, plain, false)) return false;
    const bool same = full.results == plain.results;

    const double n = evaluations(full);
    const double floor_s = bench::floor_seconds(static_cast<long>(n), sink);
    const double total = full.loop + full.output;
    const double plume = full.calc - sums.calc;
    const double other = full.loop - full.met - full.calc - full.ranked;
    auto share = [&](double v) { return 100.0 * v / total; };

    std::printf("\n%s: %s\n", study.name, study.title);
    std::printf("%d met hours (%d modelled), %d sources, %d receptors: %.3g source-receptor-hours\n", hours,
                full.modelled, full.sources, full.receptors, n);
    std::printf("  whole run:                 %8.2f s  %7.1f ns per source-receptor-hour\n", total, 1e9 * total / n);
    std::printf("  plume values:              %8.2f s  %7.1f ns per source-receptor-hour\n", plume, 1e9 * plume / n);
    std::printf("  floor (one exp(), one erf()):          %7.1f ns (whole run %.0f times it, plume values %.0f)\n",
                1e9 * floor_s / n, total / floor_s, plume / floor_s);
    std::printf("  shares of the run:\n");
    std::printf("    plume values             %6.2f %%\n", share(plume));
    std::printf("    group sums               %6.2f %%  (every value 1: at most this)\n", share(sums.calc));
    std::printf("    ranked tables and averages %4.2f %%\n", share(full.ranked));
    std::printf("    met reading              %6.2f %%\n", share(full.met));
    std::printf("    other steps of the loop  %6.2f %%\n", share(other));
    std::printf("    end-of-run output        %6.2f %%\n", share(full.output));
    std::printf("  the hour loop's overhead (all but the plume values): %.2f %% of the run\n", share(total - plume));
    std::printf("  results checksum %.17g (bits %016llx); with the memo tables off %.17g (%s), that run %.2f s "
                "(memo on: %.2fx)\n",
                full.checksum, static_cast<unsigned long long>(bits_hash(full.results)), plain.checksum,
                same ? "the same to the bit" : "DIFFERENT", plain.loop + plain.output,
                (plain.loop + plain.output) / total);
    std::fflush(stdout);
    return same;
}

int main(int argc, char** argv)
{
    bool month = false;
    std::vector<Study> chosen;
    if (!parse(argc, argv, month, chosen)) return 2;
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_hours_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const int hours = bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, month ? 1 : 12);
    double sink = 0.0;
    bool ok = true;
    for (const Study& s : chosen) {
        if (!time_study(dir, hours, s, sink)) ok = false;
    }
    std::fprintf(stderr, "(checksum %g)\n", sink);
    if (ok) fs::remove_all(dir);  // kept to be looked at when a study fails
    return ok ? 0 : 1;
}

#endif
