// Cost of the area-source integral: one 20 m square ground-level source at
// the centre of a 50 x 50 receptor grid (100 m spacing), a stable and a
// convective hour, with the accurate and the fast side rules. The
// integrand is the model's (plume geometry, effective meteorology,
// spreads and lateral fraction at every point) with a smooth Gaussian
// vertical term in place of the area plume value. Prints the integrand
// evaluations per receptor, the time per evaluation, and beside it the
// time of one bare exp() call measured in the same run, with the ratio.
// An hour of each case with the memo tables of the plume off must give the
// same value at every receptor to the bit as the last timed hour, or the
// benchmark fails.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_hour.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/iblval.hpp"
#include "plumex/plume/areain.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/plumef.hpp"
#include "plumex/plume/pwidth.hpp"
#include "plumex/plume/work.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int NX = 50;
constexpr int NREC = NX * NX;
constexpr double HALF = 10.0;  // half the side of the source, m

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long evaluations = 0;

// The stand-in plume value: the lateral fraction times a ground-reflected
// Gaussian vertical term per wind speed.
double gaussian_value(const plumex::State& s, plumex::Work& w, double, double adj, double, int, double wl)
{
    ++evaluations;
    const bool stable = plumex::plume_class(s, w) == plumex::PlumeClass::stable;
    const double sz = std::max(stable ? w.SZ : w.SZD1, 0.01);
    const double u = std::max(stable ? w.UEFF : w.UEFFD, 0.1);
    const double h = stable ? w.HE : w.HED1;
    return adj * wl * 0.7978846 / (sz * u) * std::exp(-0.5 * (h / sz) * (h / sz));
}

struct Plume {
    const plumex::State& s;
    plumex::Work& w;
    double value(double x) { return plumex::plumef(s, w, x, gaussian_value); }
    void width(double x, double y, double& vn, double& wl) { plumex::pwidth(s, w, x, y, vn, wl); }
};

// The source for the hour: no rise, its release-height meteorology.
void source_hour(plumex::State& s, plumex::Work& w, bool stable)
{
    bench::set_hour(s, stable);
    w.ISRC = 1;
    w.HS = 2.0;
    w.SZINIT = 1.0;
    w.NPD = 0;
    w.QTK = 1.0;
    w.ITYP = 1;
    plumex::metini(s, w);
    w.HSP = w.HS;
    w.DHP = w.DHP1 = w.DHP2 = w.DHP3 = w.PPF = w.DHCRIT = w.XFINAL = 0.0;
    w.XMIXED = s.met.UAVG * s.met.ZI / s.met.SWAVG;
    w.ZMIDMX = 0.5 * s.met.ZI;
    w.NVERT = 4;
}

// The polygon in the wind frame relative to receptor i.
void polygon(const plumex::State& s, plumex::Work& w, int i)
{
    static constexpr std::array<std::array<double, 2>, 5> corner{
        {{-HALF, -HALF}, {-HALF, HALF}, {HALF, HALF}, {HALF, -HALF}, {-HALF, -HALF}}};
    const double xr = s.rec.AXR(i), yr = s.rec.AYR(i);
    for (std::size_t k = 0; k < corner.size(); ++k) {
        const double dx = xr - corner[k][0], dy = yr - corner[k][1];
        w.SPA[k] = {-(dy * w.WDCOS + dx * w.WDSIN), dx * w.WDCOS - dy * w.WDSIN};
    }
}

// The integral at every receptor for the source as set for the hour: each
// receptor's value into v; integrated counts the receptors whose integral
// evaluated the plume.
void integrate_grid(plumex::State& s, plumex::Work& w, std::vector<double>& v, long& integrated)
{
    Plume p{s, w};
    for (int i = 1; i <= NREC; ++i) {
        w.IREC = i;
        polygon(s, w, i);
        const long before = evaluations;
        plumex::area_integral(s, w, p);
        integrated += evaluations > before ? 1 : 0;
        v[static_cast<std::size_t>(i - 1)] = w.HRVAL[0];
        w.sink.clear();
    }
}

// Seconds of n bare exp() calls, their sum into sink.
double exp_seconds(long n, double& sink)
{
    const auto t0 = Clock::now();
    for (long i = 0; i < n; ++i) sink += std::exp(-1.0e-4 * static_cast<double>(i % 20000));
    return seconds_since(t0);
}

}  // namespace

int main(int argc, char** argv)
{
    const long hours = argc > 1 ? std::max(1L, std::atol(argv[1])) : 3;
    plumex::State s;
    s.sz.NVMAX = 8;
    if (!bench::size_one_stack(s, NREC, 0)) {
        std::fprintf(stderr, "allocation failed\n");
        return 1;
    }
    bench::place_stack_and_grid(s, NX);
    s.src.SRCKIND(1) = plumex::SourceKind::area;
    s.src.SRCID(1) = "SQUARE";
    plumex::Work w;
    plumex::size_work(s, w);

    double sink = 0.0;
    bool same = true;
    std::printf("%-11s %-5s %10s %10s %10s %14s %10s %12s %7s\n", "hour", "fast", "integrated", "evals/rec",
                "evals/int.", "ns/evaluation", "ns/exp()", "receptors/s", "ratio");
    for (bool stable : {true, false}) {
        for (bool fast : {false, true}) {
            s.opt.FASTAREA = fast;
            evaluations = 0;
            long integrated = 0;  // receptors whose integral evaluated the plume
            double seconds = 0.0;
            std::vector<double> last(NREC);  // the last timed hour's values
            for (long h = 0; h < hours; ++h) {
                source_hour(s, w, stable);
                const auto t0 = Clock::now();
                integrate_grid(s, w, last, integrated);
                seconds += seconds_since(t0);
                for (double v : last) sink += v;
            }
            // The memo-off hour, its evaluations and receptors not counted.
            const long counted = evaluations;
            long ignored = 0;
            std::vector<double> plain(NREC);
            s.calc.MEMO = false;
            source_hour(s, w, stable);
            integrate_grid(s, w, plain, ignored);
            s.calc.MEMO = true;
            evaluations = counted;
            const bool case_same = std::memcmp(plain.data(), last.data(), last.size() * sizeof(double)) == 0;
            same = same && case_same;
            const long receptors = hours * NREC;
            const double per_eval = seconds / static_cast<double>(std::max(evaluations, 1L));
            constexpr long NEXP = 20000000;  // enough exp() calls for a steady figure
            const double ref = exp_seconds(NEXP, sink) / static_cast<double>(NEXP);
            std::printf("%-11s %-5s %10ld %10.1f %10.1f %14.1f %10.2f %12.0f %7.0f\n", stable ? "stable" : "convective",
                        fast ? "yes" : "no", integrated / hours, static_cast<double>(evaluations) / receptors,
                        static_cast<double>(evaluations) / static_cast<double>(std::max(integrated, 1L)),
                        1e9 * per_eval, 1e9 * ref, receptors / seconds, per_eval / ref);
            if (!case_same) std::printf("  memo tables off: DIFFERENT VALUES\n");
        }
    }
    std::printf("(integrated: receptors an hour whose integral evaluated the plume; evals/rec over all receptors,\n"
                " evals/int. over those; time per evaluation: the whole integral over its integrand evaluations;\n"
                " ratio: over one exp(), timed in the same run)\n");
    if (same) std::printf("memo tables off: the same values to the bit in every case\n");
    std::fprintf(stderr, "(checksum %g)\n", sink);
    return same ? 0 : 1;
}
