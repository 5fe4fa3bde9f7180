// Rate of the area-source values at receptors: one source at a time (an
// AREA rectangle, an AREAPOLY octagon, an AREACIRC circle and a LINE) at
// the centre of a 50 x 50 receptor grid (100 m spacing), on a stable and
// on a convective hour, with and without the fast option (FASTAREA: the
// virtual point far downwind, coarser integration). The source is set up
// once per hour, outside the timing; a receptor's value is its geometry,
// screens and integral (or virtual point). Beside each rate, that of the
// point-source value of one stack over the same grid and hour, and the
// rate of bare exp() and erf() pairs, all measured in the same run, with
// the ratios of the times. An hour of each case with the memo tables of the
// receptor loop off must give the same values to the bit as the last timed
// hour, or the benchmark fails.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_hour.hpp"
#include "floor.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/acalc.hpp"
#include "plumex/sources/driver.hpp"
#include "plumex/sources/pcalc.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int NX = 50;
constexpr int NREC = NX * NX;
constexpr int CIRCLE_VERTICES = 20;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Source {
    const char* name;
    plumex::SourceKind kind;
    std::vector<std::array<double, 2>> corners;
    double xinit, yinit, radius;
};

std::vector<std::array<double, 2>> ring(int n, double r)
{
    std::vector<std::array<double, 2>> c;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * 3.141592653589793 * k / n;
        c.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return c;
}

// Source 1 made the given area source: 2 m high, 1e-4 g/s/m2.
void area_source(plumex::State& s, const Source& a)
{
    plumex::Sources& c = s.src;
    c.SRCKIND(1) = a.kind;
    c.AHS(1) = 2.0;
    c.AQS(1) = 1.0e-4;
    c.AXS(1) = a.corners[0][0];
    c.AYS(1) = a.corners[0][1];
    c.NDXSTK(1) = plumex::locate(s.met.GRIDHT, 1, plumex::MXGLVL, 2.0);
    const int n = static_cast<int>(a.corners.size());
    for (int j = 1; j <= n + 1; ++j) {
        const auto& p = a.corners[static_cast<std::size_t>((j - 1) % n)];
        c.AXVERT(j, 1) = p[0];
        c.AYVERT(j, 1) = p[1];
    }
    c.NVERTS(1) = n;
    c.AXCNTR(1) = c.AYCNTR(1) = 0.0;
    c.AXINIT(1) = a.xinit;
    c.AYINIT(1) = a.yinit;
    c.RADIUS(1) = a.radius;
    c.ASZINI(1) = 1.0;
}

// Source 1 made the grid's stack again (60 m, 400 K).
void stack(plumex::State& s)
{
    bench::place_stack_and_grid(s, NX);
    s.src.ATS(1) = 400.0;
    s.src.ADSFACT(1) = 1.0;
}

struct Rate {
    double seconds = 0;
    long values = 0;
    double checksum = 0;
    // The last hour's value at every receptor and whether it had one.
    std::vector<double> last;
};

template <class Setup, class Value>
Rate measure(plumex::Work& w, long hours, Setup&& setup, Value&& value)
{
    Rate r;
    r.last.assign(2 * NREC, 0.0);
    w.ISRC = 1;
    for (long h = 0; h < hours; ++h) {
        if (!setup()) return r;
        const auto t0 = Clock::now();
        for (int i = 1; i <= NREC; ++i) {
            w.IREC = i;
            const bool has = value(i);
            if (has) r.checksum += w.HRVAL[0];
            r.last[static_cast<std::size_t>(2 * (i - 1))] = has ? 1.0 : 0.0;
            r.last[static_cast<std::size_t>(2 * (i - 1) + 1)] = w.HRVAL[0];
            plumex::clear_receptor_values(w);
            w.sink.clear();
        }
        r.seconds += seconds_since(t0);
        r.values += NREC;
    }
    return r;
}

// One hour of the case again with the memo tables off: its values must
// have the same bits as the timed pass's last hour.
template <class Setup, class Value>
bool same_memo_off(plumex::State& s, plumex::Work& w, const Rate& timed, Setup&& setup, Value&& value)
{
    s.calc.MEMO = false;
    const Rate plain = measure(w, 1, setup, value);
    s.calc.MEMO = true;
    return plain.values == NREC &&
           std::memcmp(plain.last.data(), timed.last.data(), timed.last.size() * sizeof(double)) == 0;
}

double per_second(const Rate& r) { return static_cast<double>(r.values) / r.seconds; }

}  // namespace

int main(int argc, char** argv)
{
    const long hours = argc > 1 ? std::max(1L, std::atol(argv[1])) : 2;
    plumex::State s;
    s.sz.NVMAX = CIRCLE_VERTICES + 4;
    if (!bench::size_one_stack(s, NREC, 0)) {
        std::fprintf(stderr, "allocation failed\n");
        return 1;
    }
    s.src.SRCID(1) = "SOURCE";
    plumex::Work w;
    plumex::size_work(s, w);

    const Source sources[] = {
        {"AREA 50 x 30 m", plumex::SourceKind::area, {{-25, -15}, {-25, 15}, {25, 15}, {25, -15}}, 50.0, 30.0, 0.0},
        {"AREAPOLY octagon", plumex::SourceKind::areapoly, ring(8, 30.0), std::sqrt(2545.58), std::sqrt(2545.58), 0.0},
        {"AREACIRC r 30 m", plumex::SourceKind::areacirc, ring(CIRCLE_VERTICES, 30.0), 0.0, 0.0, 30.0},
        {"LINE 200 x 5 m", plumex::SourceKind::line, {{-100, -2.5}, {-100, 2.5}, {100, 2.5}, {100, -2.5}}, 200.0, 5.0,
         0.0},
    };
    double sink = 0.0;
    std::vector<std::string> differ;  // the cases whose memo-off values differ
    std::printf("%-17s %-11s %-5s %12s %12s %12s %10s %10s\n", "source", "hour", "fast", "values/s", "point/s",
                "exp+erf /s", "x point", "x floor");
    for (bool stable : {true, false}) {
        bench::set_hour(s, stable);
        stack(s);
        s.opt.FASTAREA = false;
        s.calc.MAXDIST = 1.0e20;
        const auto point_setup = [&] { return plumex::point_setup(s, w); };
        const auto point_value = [&](int i) {
            plumex::xydist(s, w, w, w.sink, i);
            return plumex::point_value(s, w, w, w.sink);
        };
        const Rate point = measure(w, hours, point_setup, point_value);
        if (!same_memo_off(s, w, point, point_setup, point_value))
            differ.push_back(std::string("point source, ") + (stable ? "stable" : "convective"));
        sink += point.checksum;
        for (const Source& a : sources) {
            for (bool fast : {false, true}) {
                area_source(s, a);
                s.opt.FASTAREA = fast;
                s.calc.MAXDIST = fast ? 80000.0 : 1.0e20;
                double qtk = 0.0;
                const auto setup = [&] {
                    const bool ok = plumex::area_setup(s, w);
                    qtk = w.QTK;
                    return ok;
                };
                const auto value = [&](int i) {
                    plumex::ardist(s, w, i);
                    const bool v = plumex::area_value(s, w, qtk);
                    w.QTK = qtk;
                    return v;
                };
                const Rate r = measure(w, hours, setup, value);
                if (r.values == 0) {
                    std::printf("%-17s: the source could not be computed\n", a.name);
                    continue;
                }
                if (!same_memo_off(s, w, r, setup, value))
                    differ.push_back(std::string(a.name) + ", " + (stable ? "stable" : "convective") +
                                     (fast ? ", FASTAREA" : ""));
                constexpr long NFLOOR = 10000000;  // enough pairs for a steady figure
                const double floor_per_s = static_cast<double>(NFLOOR) / bench::floor_seconds(NFLOOR, sink);
                std::printf("%-17s %-11s %-5s %12.0f %12.0f %12.0f %10.1f %10.1f\n", a.name,
                            stable ? "stable" : "convective", fast ? "yes" : "no", per_second(r), per_second(point),
                            floor_per_s, per_second(point) / per_second(r), floor_per_s / per_second(r));
                sink += r.checksum;
            }
        }
    }
    std::printf("(x point, x floor: the time of one area value over that of one point-source value and of one\n"
                " exp() and erf() pair)\n");
    if (differ.empty()) {
        std::printf("memo tables off: the same values to the bit in every case\n");
    } else {
        for (const std::string& d : differ) std::printf("memo tables off: DIFFERENT VALUES (%s)\n", d.c_str());
    }
    std::fprintf(stderr, "(checksum %g)\n", sink);
    return differ.empty() ? 0 : 1;
}
