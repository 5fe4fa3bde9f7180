// Rate of the point-source value at a receptor: both plume components (the
// coherent plume and the meander component), their blend and, beside a
// building, the downwash value and its weight, for one stack over a
// 50 x 50 receptor grid; a stable hour and convective hours whose plume
// stays below the mixing height (PPF 0), partly penetrates it (0 < PPF < 1)
// or penetrates it entirely (PPF 1). The source is set up once per hour,
// outside the timing. Beside each rate, the time of as many bare exp() and
// erf() calls, measured in the same run, and the ratio to that floor.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_hour.hpp"
#include "floor.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/sources/driver.hpp"
#include "plumex/sources/pcalc.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int NX = 50;
constexpr int NREC = NX * NX;
constexpr int NSEC = 36;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One 60 m stack (15 m/s, 2.5 m across), one group, concentration only,
// building dimensions in every flow sector.
bool size_run(plumex::State& s)
{
    if (!bench::size_one_stack(s, NREC, NSEC)) return false;
    plumex::numpr1(s);
    plumex::prime1(s);

    bench::place_stack_and_grid(s, NX);
    s.src.SRCID(1) = "STACK";
    s.src.ADSFACT(1) = 1.0;
    return true;
}

// A 40 m high, 30 m wide, 50 m long building beside the stack, or none.
void building(plumex::State& s, bool on)
{
    for (int k = 1; k <= NSEC; ++k) {
        s.src.ADSBH(k, 1) = on ? 40.0 : 0.0;
        s.src.ADSBW(k, 1) = on ? 30.0 : 0.0;
        s.src.ADSBL(k, 1) = on ? 50.0 : 0.0;
        s.src.ADSXADJ(k, 1) = -20.0;
        s.src.ADSYADJ(k, 1) = 0.0;
    }
}

struct Case {
    const char* name;
    bool stable;
    double ts;  // exit temperature, K (at or below ambient: no buoyancy)
    double zi;  // mixing height of a convective hour, m
};

struct Rate {
    double seconds = 0;
    long evaluations = 0;
    double ppf = 0;
    double checksum = 0;
};

Rate measure(plumex::State& s, plumex::Work& w, const Case& c, long hours)
{
    bench::set_hour(s, c.stable);
    s.met.GRIDRHO.fill(1.2);  // the air density of the building-downwash rise
    if (!c.stable) s.met.ZI = c.zi;
    s.src.ATS(1) = c.ts;
    w.ISRC = 1;
    Rate r;
    for (long h = 0; h < hours; ++h) {
        if (!plumex::point_setup(s, w)) return r;
        r.ppf = w.PPF;
        const auto t0 = Clock::now();
        for (int i = 1; i <= NREC; ++i) {
            w.IREC = i;
            plumex::xydist(s, w, i);
            if (!plumex::point_value(s, w)) return r;
            r.checksum += w.HRVAL[0];
            plumex::clear_receptor_values(w);
        }
        r.seconds += seconds_since(t0);
        r.evaluations += NREC;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    const long hours = argc > 1 ? std::max(1L, std::atol(argv[1])) : 10;
    plumex::State s;
    if (!size_run(s)) {
        std::fprintf(stderr, "allocation failed\n");
        return 1;
    }
    plumex::Work w;
    plumex::size_work(s, w);

    const Case cases[] = {
        {"stable hour", true, 420.0, 0.0},
        {"convective, plume below ZI", false, 250.0, 1200.0},
        {"convective, partly penetrating", false, 420.0, 200.0},
        {"convective, fully penetrating", false, 420.0, 100.0},
    };
    double sink = 0.0;
    std::printf("%-32s %-9s %5s %14s %14s %9s\n", "hour", "building", "PPF", "evaluations/s", "exp+erf /s",
                "ratio");
    for (const Case& c : cases) {
        for (bool b : {false, true}) {
            building(s, b);
            const Rate r = measure(s, w, c, hours);
            if (r.evaluations == 0) {
                std::printf("%-32s %-9s: the source could not be computed\n", c.name, b ? "yes" : "no");
                continue;
            }
            const double ref = bench::floor_seconds(r.evaluations, sink);
            const double per_s = static_cast<double>(r.evaluations) / r.seconds;
            const double floor_per_s = static_cast<double>(r.evaluations) / ref;
            std::printf("%-32s %-9s %5.3f %14.0f %14.0f %9.1f\n", c.name, b ? "yes" : "no", r.ppf, per_s, floor_per_s,
                        r.seconds / ref);
            sink += r.checksum;
        }
    }
    std::printf("(ratio: time of one evaluation over the time of one exp() and one erf() call)\n");
    std::fprintf(stderr, "(checksum %g)\n", sink);
    return 0;
}
