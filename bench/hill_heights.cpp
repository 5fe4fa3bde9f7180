// Rate of the hill-height search: hill heights of 10,000 receptors (100 x
// 100 over the tile) from a store of a 1-arc-second geographic tile of
// 3601 x 3601 nodes (ridges and two peaks), the receptors' elevations
// found first through recelv; printed as receptors per second with the
// nodes read and distances computed per receptor, beside a scan of every
// node of the tile for the first 100 receptors (the 10 % test on each node
// that could raise the result, the distances on the ellipsoid), whose hill
// heights must be identical, or the benchmark fails. An argument gives
// another number of receptors per row and column.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/allocate.hpp"
#include "tervue/framework/allsetup.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/geodesy/distll.hpp"
#include "tervue/program/phases.hpp"
#include "tervue/terrain/store.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int N = 3601;          // nodes per profile and profiles
constexpr int CHECKED = 100;     // receptors of the full scan
constexpr double WEST = -82 * 3600.0, SOUTH = 36 * 3600.0;  // arc-seconds

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The terrain at fractions u (east) and v (north) of the tile, metres.
double terrain(double u, double v)
{
    const double pi = 3.141592653589793;
    const double ridges = 120 * std::sin(2 * pi * u / 0.07) * std::sin(2 * pi * v / 0.05);
    const double peak1 = 450 * std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.6) * (v - 0.6)) / 0.004);
    const double peak2 = 300 * std::exp(-((u - 0.72) * (u - 0.72) + (v - 0.25) * (v - 0.25)) / 0.002);
    return std::round(10 * (400 + 0.3 * v * 200 + ridges + peak1 + peak2)) / 10;
}

struct Run {
    int SIDE = 100;  // receptors per row and column
    std::unique_ptr<tervue::State> s = std::make_unique<tervue::State>();
    fs::path dir;
    std::vector<double> z;  // node (p, n) at (p - 1) * N + n - 1

    bool build()
    {
        tervue::State& t = *s;
        tervue::Sizes& sz = t.sz;
        sz.NDEM = 1;
        sz.NREC = sz.NARC = SIDE * SIDE;
        sz.NSRC = sz.NNET = sz.IXM = sz.IYM = 1;
        if (tervue::allsetup(t) != tervue::Alloc::done) return false;
        tervue::Profiles& p = t.prf;
        for (auto* a : {&p.XBASE, &p.YBASE, &p.MINEL, &p.MAXEL, &p.LOCEL})
            if (!common::allocate_array(sz, *a, {N})) return false;
        for (auto* a : {&p.NODES, &p.IZONP})
            if (!common::allocate_array(sz, *a, {N})) return false;
        dir = fs::temp_directory_path() / ("bench_hill_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        platform::OpenSpec o;
        o.file = (dir / "messages.tmp").string();
        o.status = platform::FileStatus::replace;
        if (!platform::ok(t.io.units.open(t.msg.IERUNT, o))) return false;

        tervue::Terrain& d = t.dem;
        tervue::Corners& c = t.cnr;
        t.opt.TYPDAT = "DEM";
        d.NUMDEM = 1;
        d.DIRFIL(1) = (dir / "tile.dir").string();
        d.IDXFIL(1) = (dir / "tile.idx").string();
        d.IDRUNT(1) = 102;
        d.IDXUNT(1) = 103;
        d.IPLAN(1) = 0;
        d.DXM(1) = d.DYM(1) = 1;
        d.NADD(1) = 4;
        c.IZOND(1) = 17;
        c.SWLON_DEGS(1) = c.NWLON_DEGS(1) = WEST / 3600;
        c.SELON_DEGS(1) = c.NELON_DEGS(1) = WEST / 3600 + 1;
        c.SWLAT_DEGS(1) = c.SELAT_DEGS(1) = SOUTH / 3600;
        c.NWLAT_DEGS(1) = c.NELAT_DEGS(1) = SOUTH / 3600 + 1;
        c.SELON_ARCS(1) = WEST + (N - 1);
        if (!tervue::open_store(t, 1, "BENCH")) return false;
        z.resize(static_cast<std::size_t>(N) * N);
        std::int64_t r = 0;
        double top = -1e30;
        for (int j = 0; j < N; ++j) {
            double m = -1e30;
            for (int k = 0; k < N; ++k) {
                const double e = terrain(j / double(N - 1), k / double(N - 1));
                z[static_cast<std::size_t>(j) * N + static_cast<std::size_t>(k)] = e;
                m = std::max(m, e);
            }
            top = std::max(top, m);
            if (!tervue::write_index(t, 1, WEST + j, SOUTH, N, 17, m)) return false;
            for (int k = 0; k < N; ++k)
                if (!tervue::writez(t, 1, ++r, z[static_cast<std::size_t>(j) * N + static_cast<std::size_t>(k)]))
                    return false;
        }
        if (!tervue::close_store(t, 1)) return false;
        p.NUMPRF(1) = N;
        d.ELEVMX(1) = top;

        tervue::Receptors& rec = t.rec;
        rec.NUMREC = SIDE * SIDE;
        // Receptor k on the grid point (k - 1) * 7919 modulo the count, so
        // that the first ones lie all over the tile.
        for (int k = 1; k <= rec.NUMREC; ++k) {
            const long long c = (k - 1) * 7919LL % rec.NUMREC;
            const int i = static_cast<int>(c / SIDE), j = static_cast<int>(c % SIDE);
            rec.RLON(k) = WEST + 18.5 + 3600.0 / SIDE * j;
            rec.RLAT(k) = SOUTH + 18.25 + 3600.0 / SIDE * i;
            rec.IZONR(k) = 17;
            rec.IRIN(k, 1) = 1;
            rec.JDM(k) = 1;
        }
        return true;
    }

    ~Run()
    {
        s.reset();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // The hill height of receptor k from every node of the tile: each node
    // that could raise the result (at least as high as the receptor and
    // higher than the best so far) is tried with the 10 % test on its
    // geodesic distance, unless its straight-line (chord) distance through
    // the ellipsoid, never longer than the geodesic, already fails it.
    double full_scan(int k) const
    {
        const tervue::Receptors& rec = s->rec;
        const double zr = rec.AZELEV(k);
        const double d2r = tervue::DTORAD / 3600;
        std::array<double, 2> lat{rec.RLAT(k) * d2r, 0}, lon{rec.RLON(k) * d2r, 0};
        const double a = 6378137.0, e2 = 0.0066943799901413165;
        auto place = [&](double phi, double lambda, double& x, double& y, double& zc) {
            const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
            x = n * std::cos(phi) * std::cos(lambda);
            y = n * std::cos(phi) * std::sin(lambda);
            zc = n * (1 - e2) * std::sin(phi);
        };
        double xr, yr, zcr;
        place(lat[0], lon[0], xr, yr, zcr);
        std::vector<double> ncos(N), zrow(N), cl(N), sl(N);
        for (int n = 0; n < N; ++n) {
            const double phi = (SOUTH + n) * d2r;
            const double nn = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
            ncos[static_cast<std::size_t>(n)] = nn * std::cos(phi);
            zrow[static_cast<std::size_t>(n)] = nn * (1 - e2) * std::sin(phi);
            cl[static_cast<std::size_t>(n)] = std::cos((WEST + n) * d2r);
            sl[static_cast<std::size_t>(n)] = std::sin((WEST + n) * d2r);
        }
        double best = -1000.0;
        for (int j = 0; j < N; ++j) {
            lon[1] = (WEST + j) * d2r;
            const std::size_t jj = static_cast<std::size_t>(j);
            for (int n = 0; n < N; ++n) {
                const std::size_t nn = static_cast<std::size_t>(n);
                const double e = z[jj * N + nn];
                if (e <= best || e < zr) continue;  // cannot raise the result
                const double dx = ncos[nn] * cl[jj] - xr, dy = ncos[nn] * sl[jj] - yr, dz = zrow[nn] - zcr;
                const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (e - zr < 0.1 * chord * (1 - 1e-9) - 1e-6) continue;
                lat[1] = (SOUTH + n) * d2r;
                if (e - zr >= 0.1 * tervue::distll(lat, lon)) best = e;
            }
        }
        return std::max(best, zr);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Run run;
    if (argc > 1) run.SIDE = std::max(10, std::atoi(argv[1]));
    const Clock::time_point t0 = Clock::now();
    if (!run.build()) {
        std::fprintf(stderr, "the store could not be built\n");
        return 1;
    }
    tervue::State& s = *run.s;
    std::printf("store of %d x %d nodes built in %.2f s\n", N, N, seconds_since(t0));

    const int nrec = s.rec.NUMREC;
    const Clock::time_point t1 = Clock::now();
    for (int k = 1; k <= nrec; ++k) tervue::recelv(s, k, 1);
    const double elev = seconds_since(t1);
    if (s.msg.RUNERR) {
        std::fprintf(stderr, "recelv failed\n");
        return 1;
    }
    std::printf("elevations:   %6d receptors in %8.3f s, %10.0f receptors/s\n", nrec, elev, nrec / elev);

    const Clock::time_point t2 = Clock::now();
    for (int k = 1; k <= nrec; ++k) tervue::calchc(s, k);
    const double hill = seconds_since(t2);
    std::printf("hill heights: %6d receptors in %8.3f s, %10.1f receptors/s, %.0f nodes read and %.0f distances"
                " per receptor\n",
                nrec, hill, nrec / hill, double(s.prf.NODES_READ) / nrec, double(s.prf.DISTANCES) / nrec);

    const Clock::time_point t3 = Clock::now();
    int differ = 0;
    const int checked = std::min(CHECKED, nrec);
    for (int k = 1; k <= checked; ++k) {
        const double want = run.full_scan(k);
        if (want != s.rec.AZHILL(k)) {
            ++differ;
            std::printf("receptor %d: hill height %.2f, full scan %.2f\n", k, s.rec.AZHILL(k), want);
        }
    }
    const double full = seconds_since(t3);
    std::printf("full scan:    %6d receptors in %8.3f s, %10.1f receptors/s, %d nodes per receptor\n", checked,
                full, checked / full, N * N);
    std::printf("the search is %.0f times the full scan's rate; %s\n", (nrec / hill) / (checked / full),
                differ == 0 ? "hill heights identical" : "HILL HEIGHTS DIFFER");
    return differ == 0 ? 0 : 1;
}
