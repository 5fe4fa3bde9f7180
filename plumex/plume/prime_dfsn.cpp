// Wake and cavity dispersion tables, cavity capture and the spreads of the
// building-downwash plume at any distance.
#include "plumex/plume/prime_dfsn.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/nint.hpp"
#include "plumex/plume/prime.hpp"
#include "plumex/plume/prime_erf.hpp"
#include "plumex/plume/prime_flow.hpp"
#include "plumex/plume/prime_sigma.hpp"
#include "plumex/plume/prime_wake.hpp"

namespace plumex {

double numgrad(double x, std::span<const double> xtr, std::span<const double> ztr)
{
    const std::size_t n = xtr.size();
    if (x >= xtr[n - 1]) return ztr[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) {
        if (x >= xtr[i]) return ztr[i + 1] - (ztr[i + 1] - ztr[i]) * (xtr[i + 1] - x) / (xtr[i + 1] - xtr[i]);
    }
    return ztr[0];
}

void thin_points(int m, int ntr, std::span<int> idx)
{
    if (2 * ntr < m) {
        double t = 0.0;
        for (int j = 1; j < ntr; ++j) {
            t += 1.0 + static_cast<double>((j - 1) * 2 * (m - ntr)) / static_cast<double>(ntr * (ntr - 1));
            idx[static_cast<std::size_t>(j - 1)] = static_cast<int>(t);
        }
    } else {
        for (int j = 1; j < ntr; ++j) {
            idx[static_cast<std::size_t>(j - 1)] = static_cast<int>(static_cast<double>(j * m) / ntr);
        }
    }
}

namespace {

using F = PrimeFormat;

// Where the primary plume's height comes from: a fixed height, or the
// trajectory.
struct PlumeHeight {
    double zpl = 0;
    std::span<const double> xtr, ztr;
    double at(double x) const { return xtr.empty() ? zpl : numgrad(x, xtr, ztr); }
};

struct Point {
    double sz = 0, sy = 0, dsz = 0;  // primary plume
    double szc = 0, syc = 0;         // cavity source
};

// The virtual spread that carries a wake spread sa on beyond a decay
// distance where the ambient law gives sam.
double virtual_sigma(double sa, double sam)
{
    return sa > sam ? std::sqrt(sa * sa - sam * sam) : 0.0;
}

// Entries 2 .. of a table of m grid points after the first nskip: their
// 1-based grid points go to g[1 ..]; returns the number of entries.
int table_points(int m, int nskip, std::array<int, PRIME_NTAB>& g)
{
    if (m < 2) return 1;
    if (m < PRIME_NTAB) {
        for (int j = 2; j <= m; ++j) g[static_cast<std::size_t>(j - 1)] = nskip + j;
        return m;
    }
    std::array<int, PRIME_NTAB> idx{};
    thin_points(m, PRIME_NTAB, idx);
    for (int j = 2; j < PRIME_NTAB; ++j) g[static_cast<std::size_t>(j - 1)] = nskip + idx[static_cast<std::size_t>(j - 1)];
    g[PRIME_NTAB - 1] = nskip + m;
    return PRIME_NTAB;
}

// What every step of one table build reads: the primary plume's start and
// spreads, where the wake turbulence decays to ambient in each direction
// and the plume's heights there, the cavity source's start and spreads,
// and the step length.
struct Reach {
    double xi = 0, szi = 0, syi = 0;
    double xaz = 0, xay = 0, xamx = 0, xamn = 0;
    double zaz = 0, zay = 0;
    double xbc = 0, xbend = 0, xd = 0, xdc = 0;
    double szc0 = 0, syc0 = 0;  // syc0 widens once when the plume leaves the roof wide
    bool lwak = false;          // the plume meets wake turbulence
    bool lcav = false;          // a cavity source exists
    double dx = 0;
};

// The growth coefficients of the wake spreads, carried from step to step.
struct Growth {
    double kz = 0, ky = 0, kzc = 0, kyc = 0;
};

// One step from xold to xb (distance d from the source, plume height zk):
// the point pk after the point pv before it.
struct Step {
    double xold, xb, d, zk;
    bool prim, cav;  // the primary plume and the cavity source have started
    const Point& pv;
    Point& pk;
};

// The whole step beyond both decay distances: ambient growth from the
// virtual sources.
void step_beyond(const State& s, Work& w, const Reach& r, const Step& t)
{
    PrimeWork& p = w.prm;
    if (r.lwak && t.xb > r.xi) {
        p.VSIGZ = std::max(p.VSIGZ, r.szi);
        p.VSIGY = std::max(p.VSIGY, r.syi);
        t.pk.sz = std::hypot(sigzpr(s, w, w, w.sink, t.d, t.zk), p.VSIGZ);
        t.pk.sy = std::hypot(sigypr(s, w, w, w.sink, t.d, t.zk), p.VSIGY);
        t.pk.dsz = (t.pk.sz - t.pv.sz) / r.dx;
    }
    if (r.lcav && t.xb > r.xbc) {
        p.VSIGZC = std::max(p.VSIGZC, r.szc0);
        p.VSIGYC = std::max(p.VSIGYC, r.syc0);
        t.pk.szc = std::hypot(sigzpr(s, w, w, w.sink, t.d, 0.0), p.VSIGZC);
        t.pk.syc = std::hypot(sigypr(s, w, w, w.sink, t.d, 0.0), p.VSIGYC);
    }
}

// The whole step inside both wakes: both spreads by the wake growth.
void step_inside(const State& s, Work& w, const Reach& r, Growth& k, const Step& t)
{
    const PrimeWork& p = w.prm;
    const WakeTurb q = wake_turb(s, w, w, 0.5 * (t.xold + t.xb), p.XLB, p.RB);
    if (t.prim) {
        const WakeSig g = wake_sig(t.xb, r.xd, t.xold, q.rz, q.ry, t.pv.sz, t.pv.sy, p.HB, p.WB, p.RB, k.kz, k.ky);
        t.pk.sz = g.sz;
        t.pk.sy = g.sy;
        t.pk.dsz = g.dszdx;
    }
    if (t.cav) {
        const WakeSig g = wake_sig(t.xb, r.xdc, t.xold, q.rz, q.ry, t.pv.szc, t.pv.syc, p.HB, p.WB, p.RB, k.kzc, k.kyc);
        t.pk.szc = std::max(g.sz, r.szc0);
        t.pk.syc = g.sy;
    }
}

// The vertical spreads of a step that the vertical wake reaches or ends
// in; a call of the wake growth passes a scratch coefficient for the
// lateral direction.
void step_vertical(const State& s, Work& w, const Reach& r, Growth& k, const Step& t, bool along)
{
    PrimeWork& p = w.prm;
    double scratch = 0;
    if (t.xold < r.xaz && t.xb < r.xaz) {
        const WakeTurb q = wake_turb(s, w, w, 0.5 * (t.xold + t.xb), p.XLB, p.RB);
        if (t.prim) {
            const WakeSig g = wake_sig(t.xb, r.xd, t.xold, q.rz, q.ry, t.pv.sz, t.pv.sy, p.HB, p.WB, p.RB, k.kz, scratch);
            t.pk.sz = g.sz;
            t.pk.dsz = g.dszdx;
        }
        if (t.cav) {
            const WakeSig g =
                wake_sig(t.xb, r.xdc, t.xold, q.rz, q.ry, t.pv.szc, t.pv.syc, p.HB, p.WB, p.RB, k.kzc, scratch);
            t.pk.szc = std::max(g.sz, r.szc0);
        }
    } else if (t.xold < r.xaz) {
        // The vertical wake ends within the step.
        const WakeTurb q = wake_turb(s, w, w, 0.5 * (t.xold + r.xaz), p.XLB, p.RB);
        if (r.lwak && r.xaz >= r.xi) {
            const double sa =
                wake_sig(r.xaz, r.xd, t.xold, q.rz, q.ry, t.pv.sz, t.pv.sy, p.HB, p.WB, p.RB, k.kz, scratch).sz;
            const double sam = sigzpr(s, w, w, w.sink, r.xaz + p.XBADJ, r.zaz);
            p.VSIGZ = virtual_sigma(sa, sam);
            t.pk.sz = std::hypot(sigzpr(s, w, w, w.sink, t.d, t.zk), p.VSIGZ);
            t.pk.dsz = (t.pk.sz - t.pv.sz) / r.dx;
        }
        if (r.lcav && r.xaz >= r.xbc) {
            const double sa =
                wake_sig(r.xaz, r.xdc, t.xold, q.rz, q.ry, t.pv.szc, t.pv.syc, p.HB, p.WB, p.RB, k.kzc, scratch).sz;
            const double sam = sigzpr(s, w, w, w.sink, r.xaz + p.XBADJ, 0.0);
            p.VSIGZC = virtual_sigma(sa, sam);
            p.VSIGZC = std::max(p.VSIGZC, r.szc0);
            t.pk.szc = std::hypot(sigzpr(s, w, w, w.sink, t.d, 0.0), p.VSIGZC);
        }
    } else {
        if (t.prim) {
            p.VSIGZ = std::max(r.szi, p.VSIGZ);
            t.pk.sz = std::hypot(sigzpr(s, w, w, w.sink, t.d, t.zk), p.VSIGZ);
            t.pk.dsz = (t.pk.sz - t.pv.sz) / r.dx;
        }
        if (t.cav) {
            if (along) {
                p.VSIGZC = std::max(p.VSIGZC, r.szc0);
                t.pk.szc = std::hypot(sigzpr(s, w, w, w.sink, t.d, 0.0), p.VSIGZC);
            } else {
                t.pk.szc = std::max(std::hypot(sigzpr(s, w, w, w.sink, t.d, 0.0), p.VSIGZC), r.szc0);
            }
        }
    }
}

// The lateral spreads of the same step, after the vertical ones.
void step_lateral(const State& s, Work& w, const Reach& r, Growth& k, const Step& t)
{
    PrimeWork& p = w.prm;
    double scratch = 0;
    if (t.xold < r.xay && t.xb < r.xay) {
        const WakeTurb q = wake_turb(s, w, w, 0.5 * (t.xold + t.xb), p.XLB, p.RB);
        if (t.prim) {
            t.pk.sy = wake_sig(t.xb, r.xd, t.xold, q.rz, q.ry, t.pv.sz, t.pv.sy, p.HB, p.WB, p.RB, scratch, k.ky).sy;
        }
        if (t.cav) {
            t.pk.syc =
                wake_sig(t.xb, r.xdc, t.xold, q.rz, q.ry, t.pv.szc, t.pv.syc, p.HB, p.WB, p.RB, scratch, k.kyc).sy;
        }
    } else if (t.xold < r.xay) {
        const WakeTurb q = wake_turb(s, w, w, 0.5 * (t.xold + r.xay), p.XLB, p.RB);
        if (r.lwak && r.xay >= r.xi) {
            const double sa =
                wake_sig(r.xay, r.xd, t.xold, q.rz, q.ry, t.pv.sz, t.pv.sy, p.HB, p.WB, p.RB, scratch, k.ky).sy;
            const double sam = sigypr(s, w, w, w.sink, r.xay + p.XBADJ, r.zay);
            p.VSIGY = virtual_sigma(sa, sam);
            t.pk.sy = std::hypot(sigypr(s, w, w, w.sink, t.d, t.zk), p.VSIGY);
        }
        if (r.lcav && r.xay >= r.xbc) {
            const double sa =
                wake_sig(r.xay, r.xdc, t.xold, q.rz, q.ry, t.pv.szc, t.pv.syc, p.HB, p.WB, p.RB, scratch, k.kyc).sy;
            const double sam = sigypr(s, w, w, w.sink, r.xay + p.XBADJ, 0.0);
            p.VSIGYC = virtual_sigma(sa, sam);
            t.pk.syc = std::hypot(sigypr(s, w, w, w.sink, t.d, 0.0), p.VSIGYC);
        }
    } else {
        if (t.prim) {
            p.VSIGY = std::max(r.syi, p.VSIGY);
            t.pk.sy = std::hypot(p.VSIGY, sigypr(s, w, w, w.sink, t.d, t.zk));
        }
        if (t.cav) {
            p.VSIGYC = std::max(p.VSIGYC, r.syc0);
            t.pk.syc = std::hypot(sigypr(s, w, w, w.sink, t.d, 0.0), p.VSIGYC);
        }
    }
}

// The trace of a plume that no wake turbulence reaches.
void trace_unaltered(const State& s, Work& w, int unit, bool along, const Reach& r)
{
    const PrimeWork& p = w.prm;
    if (along) {
        prm_rec(s, w.sink, unit, F::ai, {"----- WAKE_DFSN2:       NWAK = ", p.NWAK});
    } else {
        prm_rec(s, w.sink, unit, F::blank);
        prm_rec(s, w.sink, unit, F::ai, {"----- WAKE_DFSN:        NWAK = ", p.NWAK});
    }
    prm_rec(s, w.sink, unit, F::ar, {"Z-dispersion reaches ambient at: ", r.xaz + p.XBADJ});
    prm_rec(s, w.sink, unit, F::ar, {"Y-dispersion reaches ambient at: ", r.xay + p.XBADJ});
    if (along) {
        prm_rec(s, w.sink, unit, F::arrr, {"xadj, yadj, xi        (m)    = ", p.XBADJ, p.YBADJ, r.xi});
    } else {
        prm_rec(s, w.sink, unit, F::dfsn3, {"xadj, yadj, xi  (m) = ", p.XBADJ, p.YBADJ, r.xi});
    }
    prm_rec(s, w.sink, unit, F::a, {"Plume NOT altered by wake turbulence!"});
    prm_rec(s, w.sink, unit, F::blank);
}

// The trace of the tables built: the virtual source spreads along the
// plume, or the tables themselves.
void trace_tables(const State& s, Work& w, int unit, bool along, const Reach& r, int nws, int ncs, int mw, int mc)
{
    const PrimeWork& p = w.prm;
    prm_rec(s, w.sink, unit, F::blank);
    if (along) {
        prm_rec(s, w.sink, unit, F::a, {"----- WAKE_DFSN2:"});
        prm_rec(s, w.sink, unit, F::a, {"PRIMARY SOURCE:"});
        prm_rec(s, w.sink, unit, F::ar, {" Lateral virtual source sigma,  VSIGY (m)  = ", p.VSIGY});
        prm_rec(s, w.sink, unit, F::ar, {" Vertical virtual source sigma, VSIGZ (m)  = ", p.VSIGZ});
        prm_rec(s, w.sink, unit, F::a, {"CAVITY SOURCE:"});
        prm_rec(s, w.sink, unit, F::ar, {" Lateral virtual source sigma,  VSIGYC (m) = ", p.VSIGYC});
        prm_rec(s, w.sink, unit, F::ar, {" Vertical virtual source sigma, VSIGZC (m) = ", p.VSIGZC});
        prm_rec(s, w.sink, unit, F::blank);
        return;
    }
    prm_rec(s, w.sink, unit, F::ai, {"----- WAKE_DFSN:        NWAK = ", p.NWAK});
    prm_rec(s, w.sink, unit, F::ar, {"Z-dispersion reaches ambient at: ", r.xaz + p.XBADJ});
    prm_rec(s, w.sink, unit, F::ar, {"Y-dispersion reaches ambient at: ", r.xay + p.XBADJ});
    prm_rec(s, w.sink, unit, F::dfsn3, {"xadj, yadj, xi  (m) = ", p.XBADJ, p.YBADJ, r.xi});
    prm_rec(s, w.sink, unit, F::dfsn3, {"xbc, distc, xdc (m) = ", r.xbc, p.XLB + p.XBADJ, r.xdc});
    prm_rec(s, w.sink, unit, F::alii, {"lwak,  nws,  npw    = ", r.lwak, nws, mw});
    prm_rec(s, w.sink, unit, F::alii, {"lcav,  ncs,  npc    = ", r.lcav, ncs, mc});
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::wak_head);
    for (int j = 1; j <= p.NWAK; ++j) {
        const auto e = static_cast<std::size_t>(j - 1);
        prm_rec(s, w.sink, unit, F::wak_row, {j, p.XWAK[e], p.SZWAK[e], p.SYWAK[e], p.DRWAK[e]});
    }
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::cav_head);
    for (int j = 1; j <= p.NCAV; ++j) {
        const auto e = static_cast<std::size_t>(j - 1);
        prm_rec(s, w.sink, unit, F::cav_row, {j, p.XCAV[e], p.SZCAV[e], p.SYCAV[e]});
    }
    prm_rec(s, w.sink, unit, F::blank);
}

// The wake and cavity tables from the points stepped: entry 1 keeps the
// exact start, the others are grid points after the plume's start.
void fill_tables(PrimeWork& p, const Reach& r, const std::vector<Point>& pt, const std::vector<double>& dist, int mw,
                 int nws, int mc, int ncs)
{
    std::array<int, PRIME_NTAB> g{};
    if (r.lwak) {
        p.NWAK = table_points(mw, nws, g);
        for (int j = 2; j <= p.NWAK; ++j) {
            const auto e = static_cast<std::size_t>(j - 1);
            const auto q = static_cast<std::size_t>(g[e] - 1);
            p.XWAK[e] = dist[q];
            p.SZWAK[e] = pt[q].sz;
            p.SYWAK[e] = pt[q].sy;
            p.DRWAK[e] = 1.2533141373155 * pt[q].dsz;
        }
    }
    if (r.lcav) {
        p.NCAV = table_points(mc, ncs, g);
        for (int j = 2; j <= p.NCAV; ++j) {
            const auto e = static_cast<std::size_t>(j - 1);
            const auto q = static_cast<std::size_t>(g[e] - 1);
            p.XCAV[e] = dist[q];
            p.SZCAV[e] = pt[q].szc;
            p.SYCAV[e] = pt[q].syc;
        }
    }
}

void dfsn(const State& s, Work& w, bool dbg, double xi, double szi, double syi, const PlumeHeight& h,
          int unit, bool along)
{
    PrimeWork& p = w.prm;
    Reach r;
    r.xi = xi, r.szi = szi, r.syi = syi;
    const WakeXa xa = wake_xa(s, w, w, w.sink, p.XLB, p.RB);
    r.xaz = xa.xaz, r.xay = xa.xay;
    r.xamx = std::max(r.xaz, r.xay), r.xamn = std::min(r.xaz, r.xay);

    p.VSIGY = p.VSIGZ = p.VSIGYC = p.VSIGZC = 0.0;
    r.xbend = p.XLB + p.XLR;
    r.xbc = std::min(std::max(xi, p.XLB), r.xbend);
    r.xdc = r.xbc + p.XLR;
    r.xd = xi + p.XLR;

    const CavitySpread c0 = wake_cav0(p, syi);
    r.szc0 = c0.sz;
    r.syc0 = c0.sy;
    p.NCAV = 1;
    p.XCAV[0] = r.xbc + p.XBADJ;
    p.SZCAV[0] = r.szc0;
    p.SYCAV[0] = r.syc0;
    p.NWAK = 1;
    p.XWAK[0] = xi + p.XBADJ;
    p.SZWAK[0] = szi;
    p.SYWAK[0] = syi;
    p.DRWAK[0] = 0.0;

    r.lwak = xi < r.xamx;
    r.lcav = xi < r.xbend;
    bool recheck = r.lcav && xi < p.XLB;

    if (!r.lwak) {
        if (dbg) trace_unaltered(s, w, unit, along, r);
        if (!r.lcav) return;
    }

    // Heights of the primary plume at the two decay distances.
    r.zaz = h.at(r.xaz + p.XBADJ), r.zay = h.at(r.xay + p.XBADJ);

    const double xstart = r.lcav ? std::min(xi, r.xbc) : xi;
    const double xend = r.lcav ? std::max(r.xbend, r.xamx) : r.xamx;
    const int np = std::min(common::nint((xend - xstart + 2.0) / 2.0) + 1, PRIME_MXNTR);
    r.dx = (xend - xstart + 2.0) / (np - 1);

    std::vector<Point> pt(static_cast<std::size_t>(np));
    std::vector<double> dist(static_cast<std::size_t>(np));
    dist[0] = p.XBADJ + xstart;
    pt[0] = Point{szi, syi, 0.0, r.szc0, r.syc0};
    int nws = 0, ncs = 0;
    Growth k;

    for (int n = 2; n <= np; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const double xold = xstart + (n - 2) * r.dx;
        const double xb = xstart + (n - 1) * r.dx;
        const double d = p.XBADJ + xb;
        dist[i] = d;
        const Point& pv = pt[i - 1];
        Point& pk = pt[i];

        // A cavity source wider than the building's floor when the plume
        // leaves the roof wide.
        if (recheck && xold >= p.XLB) {
            const double syc1 = wake_cav0(p, r.lwak ? pv.sy : syi).sy;
            if (syc1 > r.syc0) {
                p.SYCAV[0] = syc1;
                for (std::size_t j = 0; j < i; ++j) pt[j].syc = std::max(pt[j].syc, syc1);
                r.syc0 = syc1;
            }
            recheck = false;
        }

        // Ahead of the start of each plume.
        if (r.lwak && xb <= xi) {
            pk.sz = pv.sz;
            pk.sy = pv.sy;
            pk.dsz = pv.dsz;
            nws = n;
        }
        if (r.lcav && xb <= r.xbc) {
            pk.szc = r.szc0;
            pk.syc = r.syc0;
            ncs = n;
        }

        const bool prim = r.lwak && xb >= xi;
        const Step t{xold, xb, d, prim ? h.at(d) : 0.0, prim, r.lcav && xb >= r.xbc, pv, pk};
        if (xold > r.xamx) {
            step_beyond(s, w, r, t);
        } else if (xb < r.xamn) {
            step_inside(s, w, r, k, t);
        } else {
            // The vertical and the lateral spreads each on its own, the
            // vertical first.
            step_vertical(s, w, r, k, t, along);
            step_lateral(s, w, r, k, t);
        }
    }

    const int mw = np - nws, mc = np - ncs;
    fill_tables(p, r, pt, dist, mw, nws, mc, ncs);
    if (dbg) trace_tables(s, w, unit, along, r, nws, ncs, mw, mc);
}

}  // namespace

void wake_dfsn(const State& s, Work& w, bool dbg, double xi, double szi, double syi, double zpl, int unit)
{
    dfsn(s, w, dbg, xi, szi, syi, PlumeHeight{zpl, {}, {}}, unit, false);
}

void wake_dfsn2(const State& s, Work& w, bool dbg, double xi, double szi, double syi,
                std::span<const double> xtr, std::span<const double> ztr, int unit)
{
    dfsn(s, w, dbg, xi, szi, syi, PlumeHeight{0.0, xtr, ztr}, unit, true);
}

WakeXsig wake_xsig(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double hs, double dh,
                   bool nobid)
{
    const PrimeWork& p = src.prm;
    WakeXsig r;
    const auto nw = static_cast<std::size_t>(p.NWAK);
    if (x <= 0.0) {
        r.sz = r.sy = 0.0;
    } else if (p.NWAK <= 1 || x < p.XWAK[0]) {
        r.sz = sigzpr(s, src, w, sink, x, hs + dh);
        r.sy = sigypr(s, src, w, sink, x, hs + dh);
        if (!nobid) {
            const double bid = dh / 3.5;
            r.sz = std::hypot(r.sz, bid);
            r.sy = std::hypot(r.sy, bid);
        }
    } else if (x > p.XWAK[nw - 1]) {
        r.sz = std::hypot(sigzpr(s, src, w, sink, x, hs + dh), p.VSIGZ);
        r.sy = std::hypot(sigypr(s, src, w, sink, x, hs + dh), p.VSIGY);
    } else {
        const std::span<const double> xs(p.XWAK.data(), nw);
        r.sz = numgrad(x, xs, std::span<const double>(p.SZWAK.data(), nw));
        r.sy = numgrad(x, xs, std::span<const double>(p.SYWAK.data(), nw));
    }

    const auto nc = static_cast<std::size_t>(p.NCAV);
    if (p.NCAV <= 1 || x < p.XCAV[0]) {
        r.szc = p.SZCAV[0];
        r.syc = p.SYCAV[0];
    } else if (x > p.XCAV[nc - 1]) {
        r.szc = std::hypot(sigzpr(s, src, w, sink, x, 0.0), p.VSIGZC);
        r.syc = std::hypot(sigypr(s, src, w, sink, x, 0.0), p.VSIGYC);
    } else {
        const std::span<const double> xs(p.XCAV.data(), nc);
        r.szc = numgrad(x, xs, std::span<const double>(p.SZCAV.data(), nc));
        r.syc = numgrad(x, xs, std::span<const double>(p.SYCAV.data(), nc));
    }
    return r;
}

void wake_fqc(const State& s, Work& w, bool dbg, double xbi, std::span<const double> xtr,
              std::span<const double> ztr, int unit)
{
    PrimeWork& p = w.prm;
    p.FQCAV = 0.0;
    const double xbstart = std::max(xbi, p.XLB);
    const double xbend = p.XLB + p.XLR;
    const double yb = std::fabs(p.YBADJ);
    const double range = 0.99 * (xbend - xbstart);
    const int ns = std::max(static_cast<int>(range / 10.0 + 1.0), 5);
    const double step = range / ns;

    // The part of the plume between -HB and HB at the end of the cavity
    // (the part below ground stands for the reflected plume).
    double zc = numgrad(p.XBADJ + xbend, xtr, ztr);
    double sz = wake_xsig(s, w, w, w.sink, p.XBADJ + xbend, p.HB, 0.0, true).sz;
    const double fz0 = frgauss(zc, sz, p.HB, -p.HB);

    double xmax = 0.0, fzmax = 0.0;  // where the largest fraction was found, for the listing
    for (int i = 0; i <= ns; ++i) {
        const double xb = xbstart + i * step;
        const double x = p.XBADJ + xb;
        zc = numgrad(x, xtr, ztr);
        const CavityHt c = cavity_ht(p.HB, p.WB, p.XLB, p.RB, p.XLC, p.XLR, p.HR, xb);
        const WakeXsig g = wake_xsig(s, w, w, w.sink, x, zc, 0.0, true);
        const double fz = std::min(frgauss(zc, g.sz, c.zcav, -c.zcav), fz0);
        const double fy = frgauss(yb, g.sy, c.ycav, -c.ycav);
        const double fq = fy * fz;
        if (fq > p.FQCAV) {
            p.FQCAV = fq;
            xmax = x;
            fzmax = fz;
        }
    }

    const double xb85 = p.XLB + 0.85 * p.XLR;
    if (xbstart > xb85) p.FQCAV = std::min(p.FQCAV, std::max(0.0, 1.0 - (xbstart - xb85) / (xbend - xb85)));

    if (!dbg) return;
    prm_rec(s, w.sink, unit, F::blank);
    prm_rec(s, w.sink, unit, F::a, {"WAKE_FQC:"});
    prm_rec(s, w.sink, unit, F::fqc3, {"xbi, xbstart, xbend   = ", xbi, xbstart, xbend});
    prm_rec(s, w.sink, unit, F::fqcn, {"xstep, nstep, fractz0 = ", step, ns, fz0});
    prm_rec(s, w.sink, unit, F::fqc2, {"xb85,  xmax           = ", xb85, xmax});
    prm_rec(s, w.sink, unit, F::fqc2, {"fqcav, fzmax          = ", p.FQCAV, fzmax});
    prm_rec(s, w.sink, unit, F::blank);
}

}  // namespace plumex
