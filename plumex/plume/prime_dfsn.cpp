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

void dfsn(const State& s, Work& w, bool dbg, double xi, double szi, double syi, const PlumeHeight& h,
          int unit, bool along)
{
    PrimeWork& p = w.prm;
    const WakeXa xa = wake_xa(s, w, w, w.sink, p.XLB, p.RB);
    const double xaz = xa.xaz, xay = xa.xay;
    const double xamx = std::max(xaz, xay), xamn = std::min(xaz, xay);

    p.VSIGY = p.VSIGZ = p.VSIGYC = p.VSIGZC = 0.0;
    const double xbend = p.XLB + p.XLR;
    const double xbc = std::min(std::max(xi, p.XLB), xbend);
    const double xdc = xbc + p.XLR;
    const double xd = xi + p.XLR;

    const CavitySpread c0 = wake_cav0(p, syi);
    const double szc0 = c0.sz;
    double syc0 = c0.sy;
    p.NCAV = 1;
    p.XCAV[0] = xbc + p.XBADJ;
    p.SZCAV[0] = szc0;
    p.SYCAV[0] = syc0;
    p.NWAK = 1;
    p.XWAK[0] = xi + p.XBADJ;
    p.SZWAK[0] = szi;
    p.SYWAK[0] = syi;
    p.DRWAK[0] = 0.0;

    const bool lwak = xi < xamx;  // the plume meets wake turbulence
    const bool lcav = xi < xbend; // a cavity source exists
    bool recheck = lcav && xi < p.XLB;

    if (!lwak) {
        if (dbg) {
            if (along) {
                prm_rec(s, w.sink, unit, F::ai, {"----- WAKE_DFSN2:       NWAK = ", p.NWAK});
            } else {
                prm_rec(s, w.sink, unit, F::blank);
                prm_rec(s, w.sink, unit, F::ai, {"----- WAKE_DFSN:        NWAK = ", p.NWAK});
            }
            prm_rec(s, w.sink, unit, F::ar, {"Z-dispersion reaches ambient at: ", xaz + p.XBADJ});
            prm_rec(s, w.sink, unit, F::ar, {"Y-dispersion reaches ambient at: ", xay + p.XBADJ});
            if (along) {
                prm_rec(s, w.sink, unit, F::arrr, {"xadj, yadj, xi        (m)    = ", p.XBADJ, p.YBADJ, xi});
            } else {
                prm_rec(s, w.sink, unit, F::dfsn3, {"xadj, yadj, xi  (m) = ", p.XBADJ, p.YBADJ, xi});
            }
            prm_rec(s, w.sink, unit, F::a, {"Plume NOT altered by wake turbulence!"});
            prm_rec(s, w.sink, unit, F::blank);
        }
        if (!lcav) return;
    }

    // Heights of the primary plume at the two decay distances.
    const double zaz = h.at(xaz + p.XBADJ), zay = h.at(xay + p.XBADJ);

    const double xstart = lcav ? std::min(xi, xbc) : xi;
    const double xend = lcav ? std::max(xbend, xamx) : xamx;
    const int np = std::min(common::nint((xend - xstart + 2.0) / 2.0) + 1, PRIME_MXNTR);
    const double dx = (xend - xstart + 2.0) / (np - 1);

    std::vector<Point> pt(static_cast<std::size_t>(np));
    std::vector<double> dist(static_cast<std::size_t>(np));
    dist[0] = p.XBADJ + xstart;
    pt[0] = Point{szi, syi, 0.0, szc0, syc0};
    int nws = 0, ncs = 0;
    double kz = 0, ky = 0, kzc = 0, kyc = 0;  // growth coefficients, carried from step to step

    for (int k = 2; k <= np; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const double xold = xstart + (k - 2) * dx;
        const double xb = xstart + (k - 1) * dx;
        const double d = p.XBADJ + xb;
        dist[i] = d;
        const Point& pv = pt[i - 1];
        Point& pk = pt[i];
        const bool prim = lwak && xb >= xi;
        const bool cav = lcav && xb >= xbc;

        // A cavity source wider than the building's floor when the plume
        // leaves the roof wide.
        if (recheck && xold >= p.XLB) {
            const double syc1 = wake_cav0(p, lwak ? pv.sy : syi).sy;
            if (syc1 > syc0) {
                p.SYCAV[0] = syc1;
                for (std::size_t j = 0; j < i; ++j) pt[j].syc = std::max(pt[j].syc, syc1);
                syc0 = syc1;
            }
            recheck = false;
        }

        // Ahead of the start of each plume.
        if (lwak && xb <= xi) {
            pk.sz = pv.sz;
            pk.sy = pv.sy;
            pk.dsz = pv.dsz;
            nws = k;
        }
        if (lcav && xb <= xbc) {
            pk.szc = szc0;
            pk.syc = syc0;
            ncs = k;
        }

        const double zk = prim ? h.at(d) : 0.0;
        if (xold > xamx) {
            // The whole step beyond both decay distances.
            if (lwak && xb > xi) {
                p.VSIGZ = std::max(p.VSIGZ, szi);
                p.VSIGY = std::max(p.VSIGY, syi);
                pk.sz = std::hypot(sigzpr(s, w, w, w.sink, d, zk), p.VSIGZ);
                pk.sy = std::hypot(sigypr(s, w, w, w.sink, d, zk), p.VSIGY);
                pk.dsz = (pk.sz - pv.sz) / dx;
            }
            if (lcav && xb > xbc) {
                p.VSIGZC = std::max(p.VSIGZC, szc0);
                p.VSIGYC = std::max(p.VSIGYC, syc0);
                pk.szc = std::hypot(sigzpr(s, w, w, w.sink, d, 0.0), p.VSIGZC);
                pk.syc = std::hypot(sigypr(s, w, w, w.sink, d, 0.0), p.VSIGYC);
            }
            continue;
        }
        if (xb < xamn) {
            // The whole step inside both wakes.
            const WakeTurb t = wake_turb(s, w, w, 0.5 * (xold + xb), p.XLB, p.RB);
            if (prim) {
                const WakeSig g = wake_sig(xb, xd, xold, t.rz, t.ry, pv.sz, pv.sy, p.HB, p.WB, p.RB, kz, ky);
                pk.sz = g.sz;
                pk.sy = g.sy;
                pk.dsz = g.dszdx;
            }
            if (cav) {
                const WakeSig g = wake_sig(xb, xdc, xold, t.rz, t.ry, pv.szc, pv.syc, p.HB, p.WB, p.RB, kzc, kyc);
                pk.szc = std::max(g.sz, szc0);
                pk.syc = g.sy;
            }
            continue;
        }

        // The vertical and the lateral spreads each on its own, the
        // vertical first; a call for one direction passes a scratch
        // coefficient for the other.
        double scratch = 0;
        if (xold < xaz && xb < xaz) {
            const WakeTurb t = wake_turb(s, w, w, 0.5 * (xold + xb), p.XLB, p.RB);
            if (prim) {
                const WakeSig g = wake_sig(xb, xd, xold, t.rz, t.ry, pv.sz, pv.sy, p.HB, p.WB, p.RB, kz, scratch);
                pk.sz = g.sz;
                pk.dsz = g.dszdx;
            }
            if (cav) {
                const WakeSig g =
                    wake_sig(xb, xdc, xold, t.rz, t.ry, pv.szc, pv.syc, p.HB, p.WB, p.RB, kzc, scratch);
                pk.szc = std::max(g.sz, szc0);
            }
        } else if (xold < xaz) {
            // The vertical wake ends within the step.
            const WakeTurb t = wake_turb(s, w, w, 0.5 * (xold + xaz), p.XLB, p.RB);
            if (lwak && xaz >= xi) {
                const double sa =
                    wake_sig(xaz, xd, xold, t.rz, t.ry, pv.sz, pv.sy, p.HB, p.WB, p.RB, kz, scratch).sz;
                const double sam = sigzpr(s, w, w, w.sink, xaz + p.XBADJ, zaz);
                p.VSIGZ = virtual_sigma(sa, sam);
                pk.sz = std::hypot(sigzpr(s, w, w, w.sink, d, zk), p.VSIGZ);
                pk.dsz = (pk.sz - pv.sz) / dx;
            }
            if (lcav && xaz >= xbc) {
                const double sa =
                    wake_sig(xaz, xdc, xold, t.rz, t.ry, pv.szc, pv.syc, p.HB, p.WB, p.RB, kzc, scratch).sz;
                const double sam = sigzpr(s, w, w, w.sink, xaz + p.XBADJ, 0.0);
                p.VSIGZC = virtual_sigma(sa, sam);
                p.VSIGZC = std::max(p.VSIGZC, szc0);
                pk.szc = std::hypot(sigzpr(s, w, w, w.sink, d, 0.0), p.VSIGZC);
            }
        } else {
            if (prim) {
                p.VSIGZ = std::max(szi, p.VSIGZ);
                pk.sz = std::hypot(sigzpr(s, w, w, w.sink, d, zk), p.VSIGZ);
                pk.dsz = (pk.sz - pv.sz) / dx;
            }
            if (cav) {
                if (along) {
                    p.VSIGZC = std::max(p.VSIGZC, szc0);
                    pk.szc = std::hypot(sigzpr(s, w, w, w.sink, d, 0.0), p.VSIGZC);
                } else {
                    pk.szc = std::max(std::hypot(sigzpr(s, w, w, w.sink, d, 0.0), p.VSIGZC), szc0);
                }
            }
        }

        scratch = 0;
        if (xold < xay && xb < xay) {
            const WakeTurb t = wake_turb(s, w, w, 0.5 * (xold + xb), p.XLB, p.RB);
            if (prim) {
                pk.sy = wake_sig(xb, xd, xold, t.rz, t.ry, pv.sz, pv.sy, p.HB, p.WB, p.RB, scratch, ky).sy;
            }
            if (cav) {
                pk.syc = wake_sig(xb, xdc, xold, t.rz, t.ry, pv.szc, pv.syc, p.HB, p.WB, p.RB, scratch, kyc).sy;
            }
        } else if (xold < xay) {
            const WakeTurb t = wake_turb(s, w, w, 0.5 * (xold + xay), p.XLB, p.RB);
            if (lwak && xay >= xi) {
                const double sa =
                    wake_sig(xay, xd, xold, t.rz, t.ry, pv.sz, pv.sy, p.HB, p.WB, p.RB, scratch, ky).sy;
                const double sam = sigypr(s, w, w, w.sink, xay + p.XBADJ, zay);
                p.VSIGY = virtual_sigma(sa, sam);
                pk.sy = std::hypot(sigypr(s, w, w, w.sink, d, zk), p.VSIGY);
            }
            if (lcav && xay >= xbc) {
                const double sa =
                    wake_sig(xay, xdc, xold, t.rz, t.ry, pv.szc, pv.syc, p.HB, p.WB, p.RB, scratch, kyc).sy;
                const double sam = sigypr(s, w, w, w.sink, xay + p.XBADJ, 0.0);
                p.VSIGYC = virtual_sigma(sa, sam);
                pk.syc = std::hypot(sigypr(s, w, w, w.sink, d, 0.0), p.VSIGYC);
            }
        } else {
            if (prim) {
                p.VSIGY = std::max(syi, p.VSIGY);
                pk.sy = std::hypot(p.VSIGY, sigypr(s, w, w, w.sink, d, zk));
            }
            if (cav) {
                p.VSIGYC = std::max(p.VSIGYC, syc0);
                pk.syc = std::hypot(sigypr(s, w, w, w.sink, d, 0.0), p.VSIGYC);
            }
        }
    }

    // The tables: entry 1 keeps the exact start.
    std::array<int, PRIME_NTAB> g{};
    const int mw = np - nws, mc = np - ncs;
    if (lwak) {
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
    if (lcav) {
        p.NCAV = table_points(mc, ncs, g);
        for (int j = 2; j <= p.NCAV; ++j) {
            const auto e = static_cast<std::size_t>(j - 1);
            const auto q = static_cast<std::size_t>(g[e] - 1);
            p.XCAV[e] = dist[q];
            p.SZCAV[e] = pt[q].szc;
            p.SYCAV[e] = pt[q].syc;
        }
    }

    if (!dbg) return;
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
    prm_rec(s, w.sink, unit, F::ar, {"Z-dispersion reaches ambient at: ", xaz + p.XBADJ});
    prm_rec(s, w.sink, unit, F::ar, {"Y-dispersion reaches ambient at: ", xay + p.XBADJ});
    prm_rec(s, w.sink, unit, F::dfsn3, {"xadj, yadj, xi  (m) = ", p.XBADJ, p.YBADJ, xi});
    prm_rec(s, w.sink, unit, F::dfsn3, {"xbc, distc, xdc (m) = ", xbc, p.XLB + p.XBADJ, xdc});
    prm_rec(s, w.sink, unit, F::alii, {"lwak,  nws,  npw    = ", lwak, nws, mw});
    prm_rec(s, w.sink, unit, F::alii, {"lcav,  ncs,  npc    = ", lcav, ncs, mc});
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
