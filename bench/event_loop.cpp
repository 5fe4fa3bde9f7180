// The event loop of an event-only run over a generated year of hourly met:
// 2,000 events (1, 3, 8 and 24 hours, spread over the days of the year and
// round the sources out to 5 km) of twenty point sources, set up from the
// event runstream as a run is. Prints the time per event-hour and per
// source-event-hour of the loop (the day readers, the hour restores and
// the source calculations, with the shares of the met and the sources),
// beside the hour loop's time per source-receptor-hour in the same run:
// the year of the same sources through the hour loop at the receptors of
// the first 100 events, as bench/run_hour_loop times it. The two differ by
// what an event hour costs beyond its sources: the hour's met restored and
// its profiles gridded for one receptor.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "met_year.hpp"
#include "study_setup.hpp"
#include "plumex/event/event.hpp"
#include "plumex/event/evloop.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/output/output.hpp"
#include "plumex/sources/calc.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int NSRC = 20;
constexpr int NEVENTS = 2000;
constexpr int NREFERENCE = 100;  // receptors of the hour loop's run

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Event {
    int month, day, hour, period;
    double x, y;
};

// Event i: a day spread over the year, an end hour, a period that fits in
// the day, a receptor 200 m to 5 km from the origin.
Event event(int i)
{
    constexpr int periods[] = {1, 3, 8, 24};
    int jday = 1 + (i * 7919) % 365, month = 1;
    while (jday > bench::MONTH_DAYS[month - 1]) jday -= bench::MONTH_DAYS[month++ - 1];
    const int period = periods[i % 4];
    const int hour = period + (i * 31) % (25 - period);  // period .. 24
    const double r = 200.0 + std::fmod(i * 613.0, 4800.0), a = 0.017453292519943295 * std::fmod(i * 137.5, 360.0);
    return {month, jday, hour, period, r * std::sin(a), r * std::cos(a)};
}

std::string pathways_co_so()
{
    std::string t = "CO STARTING\n"
                    "   TITLEONE  Event-loop benchmark: twenty stacks, 2,000 events\n"
                    "   MODELOPT  CONC FLAT\n"
                    "   AVERTIME  1 3 8 24\n"
                    "   POLLUTID  OTHER\n"
                    "   RUNORNOT  RUN\n"
                    "CO FINISHED\n"
                    "SO STARTING\n";
    char line[160];
    for (int k = 1; k <= NSRC; ++k) {
        std::snprintf(line, sizeof line, "   LOCATION  STK%02d  POINT  %.1f  %.1f  0.0\n", k, 150.0 * (k % 5) - 300.0,
                      200.0 * (k / 5) - 400.0);
        t += line;
        std::snprintf(line, sizeof line, "   SRCPARAM  STK%02d  %.1f  %.1f  420.0  12.0  2.5\n", k, 10.0 + k,
                      20.0 + 3.0 * k);
        t += line;
    }
    return t + "   SRCGROUP  ALL\nSO FINISHED\n";
}

std::string me(const fs::path& dir)
{
    return "ME STARTING\n   SURFFILE  " + (dir / "met.sfc").string() + "\n   PROFFILE  " +
           (dir / "met.pfl").string() +
           "\n   SURFDATA  14735  2010\n   UAIRDATA  54321  2010\n   PROFBASE  0.0  METERS\nME FINISHED\n";
}

std::string event_runstream(const fs::path& dir, int& event_hours)
{
    std::string per, loc;
    char line[160];
    event_hours = 0;
    for (int i = 0; i < NEVENTS; ++i) {
        const Event e = event(i);
        std::snprintf(line, sizeof line, "   EVENTPER  E%05d  %d  ALL  10%02d%02d%02d  0.0\n", i + 1, e.period, e.month,
                      e.day, e.hour);
        per += line;
        std::snprintf(line, sizeof line, "   EVENTLOC  E%05d  XR= %.2f  YR= %.2f  0.0\n", i + 1, e.x, e.y);
        loc += line;
        event_hours += e.period;
    }
    return pathways_co_so() + me(dir) + "EV STARTING\n" + per + loc + "EV FINISHED\n" +
           "OU STARTING\n   EVENTOUT  SOCONT\nOU FINISHED\n";
}

std::string hour_loop_runstream(const fs::path& dir)
{
    std::string re = "RE STARTING\n";
    char line[160];
    for (int i = 0; i < NREFERENCE; ++i) {
        const Event e = event(i);
        std::snprintf(line, sizeof line, "   DISCCART  %.2f  %.2f\n", e.x, e.y);
        re += line;
    }
    return pathways_co_so() + re + "RE FINISHED\n" + me(dir) +
           "OU STARTING\n   RECTABLE  ALLAVE  FIRST\nOU FINISHED\n";
}

// Times the call f(args) into into.
template <class F>
auto timed(double& into, F f)
{
    return [&into, f](auto&&... a) {
        const auto t0 = Clock::now();
        f(std::forward<decltype(a)>(a)...);
        into += seconds_since(t0);
    };
}

}  // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("plumex_bench_events_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    bench::generate_met(dir / "met.sfc", dir / "met.pfl", 10, 12);

    // The event loop.
    int event_hours = 0;
    double ev_total = 0, ev_met = 0, ev_calc = 0;
    int ev_computed = 0;
    {
        plumex::State s;
        if (!bench::set_up_study(s, dir, event_runstream(dir, event_hours))) {
            std::fprintf(stderr, "the event run did not set up (see %s)\n", (dir / "run.out").c_str());
            return 1;
        }
        plumex::HourRoutines r = plumex::event_routines();
        r.metext = timed(ev_met, [](plumex::State& st) { plumex::ev_metext(st); });
        r.calc = timed(ev_calc, [&](plumex::State& st, plumex::Work& w) {
            ++ev_computed;
            plumex::evcalc(st, w);
        });
        const auto t0 = Clock::now();
        plumex::evloop(s, r);
        ev_total = seconds_since(t0);
        if (s.msg.RUNERR) {
            std::fprintf(stderr, "the event loop stopped on an error\n");
            return 1;
        }
    }

    // The hour loop of the same sources over the year.
    double hl_total = 0, hl_calc = 0;
    int hl_modelled = 0;
    {
        plumex::State s;
        if (!bench::set_up_study(s, dir, hour_loop_runstream(dir))) {
            std::fprintf(stderr, "the hour-loop run did not set up (see %s)\n", (dir / "run.out").c_str());
            return 1;
        }
        plumex::HourRoutines r = plumex::hour_routines({plumex::perave, plumex::pstann});
        r.calc = timed(hl_calc, [&](plumex::State& st, plumex::Work& w) {
            ++hl_modelled;
            plumex::calc(st, w);
        });
        const auto t0 = Clock::now();
        plumex::hrloop(s, r);
        hl_total = seconds_since(t0);
        if (s.msg.RUNERR) {
            std::fprintf(stderr, "the hour loop stopped on an error\n");
            return 1;
        }
    }

    const double ev_src = static_cast<double>(ev_computed) * NSRC;
    const double hl_src = static_cast<double>(hl_modelled) * NSRC * NREFERENCE;
    std::printf("\n%d events of %d point sources over a year: %d event-hours (%d computed)\n", NEVENTS, NSRC,
                event_hours, ev_computed);
    std::printf("  event loop:       %8.3f s  %8.1f us per event-hour  %7.1f ns per source-event-hour\n", ev_total,
                1e6 * ev_total / event_hours, 1e9 * ev_total / ev_src);
    std::printf("    sources:        %8.3f s  %8.1f us per event-hour  %7.1f ns per source-event-hour\n", ev_calc,
                1e6 * ev_calc / event_hours, 1e9 * ev_calc / ev_src);
    std::printf("    hour restores:  %8.3f s  %8.1f us per event-hour\n", ev_met, 1e6 * ev_met / event_hours);
    std::printf("    day readers and the rest: %6.3f s\n", ev_total - ev_calc - ev_met);
    std::printf("  hour loop (reference, %d receptors, %d hours modelled):\n", NREFERENCE, hl_modelled);
    std::printf("    whole loop:     %8.3f s  %7.1f ns per source-receptor-hour\n", hl_total, 1e9 * hl_total / hl_src);
    std::printf("    sources:        %8.3f s  %7.1f ns per source-receptor-hour\n", hl_calc, 1e9 * hl_calc / hl_src);
    std::printf("  an event-hour's source costs %.2f times the hour loop's at a receptor\n",
                (ev_calc / ev_src) / (hl_calc / hl_src));
    fs::remove_all(dir);
    return 0;
}
