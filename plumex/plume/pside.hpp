// The side integrals of an area source. The surface integral of the plume
// over the clipped source polygon is a sum of line integrals along its
// sides, in the downwind coordinate u, of the plume function times the
// lateral fraction W(u). A side is cut where the receptor crosses +-3.9
// sigma-y of it (zbrent): the part with W = 0 is dropped, the part with
// 0 < W < 1 integrated, the part with W = 1 recorded as a full-width
// segment. The segments of all sides are then combined, so that parts of
// opposite direction cancel, and the net ones integrated once with W = 1
// (pside2). The fast option (debug blocks PSIDE_TOX, PSIDE2_TOX) differs
// only in the quadrature: the two-point rule on short intervals, looser
// Romberg limits.
//
// The plume is a parameter P with two operations:
//   double value(double x): the integrand at downwind distance x, with the
//       lateral fraction of side IVERT (or 1 while LSEG is set);
//   void width(double x, double y, double& vn, double& wl): the normalised
//       crosswind distance and lateral fraction at (x, y), as pwidth.
// The model's plume takes them from plumef and pwidth; tests give their
// own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/plume/pwidth.hpp"
#include "plumex/plume/qatr3.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Sorts u ascending in place (a heap sort).
void hpsort(std::span<double> u);

// The AREA debug blocks of the side routines: the edge cases of a side,
// its result, and the net segments with their integral.
void side_case_record(const State& s, Work& w, bool fast, int iplus, int iminus, int icase);
void side_result_record(const State& s, Work& w, double dval);
void segment_record(const State& s, Work& w, bool fast, double dval);

// The case of a side (1 .. 9) by which of its ends lie beyond the plus and
// the minus edge (iplus, iminus: 0 neither, 1 the first, 2 the second, 3
// both); 0 for a combination that cannot occur (an end beyond both).
int side_case(int iplus, int iminus);

// The u on side IVERT between ua and ub at which V(u) / sigma-y(u) =
// 3.9 sign (Brent's method, at most 10 evaluations, tolerance tol),
// vna and vnb the values at the ends; uroot is left as it was when the
// ends lie on the same side of the edge.
template <class P>
void zbrent(const Work& w, P& plume, int sign, double ua, double ub, double vna, double vnb, double tol,
            double& uroot)
{
    const double edge = AREA_EDGE * sign;
    double a = ua, b = ub, fa = vna - edge, fb = vnb - edge;
    if (fa * fb > 0.0) return;
    double c = a, fc = fa, d = b - a, e = d;
    for (int iter = 1; iter <= 10; ++iter) {
        if (fb * fc > 0.0) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = 2.0 * 0.001 * std::abs(b) + 0.5 * tol;
        const double xm = 0.5 * (c - b);
        if (std::abs(xm) <= tol1 || fb == 0.0) {
            uroot = b;
            return;
        }
        if (std::abs(e) >= tol1 && std::abs(fa) > std::abs(fb)) {
            const double sv = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * xm * sv;
                q = 1.0 - sv;
            } else {
                const double qv = fa / fc, r = fb / fc;
                p = sv * (2.0 * xm * qv * (qv - r) - (b - a) * (r - 1.0));
                q = (qv - 1.0) * (r - 1.0) * (sv - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::abs(p);
            if (2.0 * p < std::min(3.0 * xm * q - std::abs(tol1 * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::abs(d) > tol1 ? d : std::copysign(tol1, xm);
        double vn = 0.0, wl = 0.0;
        plume.width(b, xwidth(w, b), vn, wl);
        fb = vn - edge;
    }
    uroot = b;
}

// The integral of the plume along side IVERT from u1 to u2 (signed),
// recording its full-width part as a segment (pside).
template <class P>
double side_integral(const State& s, Work& w, P& plume, double u1, double u2, bool fast)
{
    const auto iv = static_cast<std::size_t>(w.IVERT - 1);
    const double vna = w.VNVERT[iv], vnb = w.VNVERT[iv + 1];
    const int iminus = (vna < -AREA_EDGE ? 1 : 0) + (vnb < -AREA_EDGE ? 2 : 0);
    const int iplus = (vna > AREA_EDGE ? 1 : 0) + (vnb > AREA_EDGE ? 2 : 0);
    double uplus = u1, uminus = u1;
    if (iplus == 1 || iplus == 2) zbrent(w, plume, +1, u1, u2, vna, vnb, 0.001, uplus);
    if (iminus == 1 || iminus == 2) zbrent(w, plume, -1, u1, u2, vna, vnb, 0.001, uminus);
    const int icase = side_case(iplus, iminus);
    if (s.ctl.AREADBG) side_case_record(s, w, fast, iplus, iminus, icase);

    const auto integral = [&](double a, double b) {
        return area_quadrature([&plume](double x) { return plume.value(x); }, a, b, fast);
    };
    // A side records one segment at most, and a polygon has at most
    // NVMAX+1 sides (areain stops before more): the table has room.
    const auto segment = [&w](double a, double b) {
        const auto k = static_cast<std::size_t>(w.NSEGS);
        if (k >= w.UASEGS.size()) return;
        w.UASEGS[k] = a;
        w.UBSEGS[k] = b;
        ++w.NSEGS;
    };
    double dval = 0.0;
    switch (icase) {
    case 1: dval = integral(u1, u2); break;
    case 3: segment(u1, u2); break;
    case 4: dval = integral(uminus, u2); break;
    case 5: dval = integral(u1, uminus); break;
    case 6:
        segment(uplus, u2);
        dval = integral(u1, uplus);
        break;
    case 7:
        segment(u1, uplus);
        dval = integral(uplus, u2);
        break;
    case 8:
        segment(uplus, u2);
        dval = integral(uminus, uplus);
        break;
    case 9:
        segment(u1, uplus);
        dval = integral(uplus, uminus);
        break;
    default: break;  // case 2: wholly beyond the minus edge
    }
    if (s.ctl.AREADBG) side_result_record(s, w, dval);
    return dval;
}

// The integral over the net full-width segments of the NSEGS recorded
// ones (pside2): the segment ends sorted, every interval between
// neighbours counted by the signed directions of the segments that cover
// it, neighbours of one sign that touch merged (the merged one keeps the
// later multiplicity), and each net segment
// integrated with W = 1 (LSEG set by the caller) times its multiplicity.
// Leaves NSEGS the number of net segments and UASEGS, UBSEGS their ends,
// ascending (at most 2 NSEGS - 1 of them).
template <class P>
double segment_integral(const State& s, Work& w, P& plume, bool fast)
{
    const auto n = static_cast<std::size_t>(std::clamp(w.NSEGS, 0, static_cast<int>(w.USIGN.size())));
    for (std::size_t i = 0; i < n; ++i) {
        w.ULIST[2 * i] = w.UASEGS[i];
        w.ULIST[2 * i + 1] = w.UBSEGS[i];
    }
    hpsort(std::span<double>(w.ULIST.data(), 2 * n));
    for (std::size_t i = 0; i < n; ++i) {
        w.USIGN[i] = 1;
        if (w.UASEGS[i] > w.UBSEGS[i]) {
            w.USIGN[i] = -1;
            std::swap(w.UASEGS[i], w.UBSEGS[i]);
        } else if (w.UASEGS[i] == w.UBSEGS[i]) {
            w.USIGN[i] = 0;
        }
    }
    std::size_t nnet = 0;
    for (std::size_t k = 0; k + 1 < 2 * n; ++k) {
        const double a = w.ULIST[k], b = w.ULIST[k + 1];
        if (a == b) continue;
        int count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (w.UASEGS[i] <= a && w.UBSEGS[i] >= b) count += w.USIGN[i];
        }
        if (count != 0) {
            w.USEG[nnet] = {a, b};
            w.USEGF[nnet] = count;
            ++nnet;
        }
    }
    for (std::size_t j = 1; j < nnet; ++j) {
        if (w.USEGF[j - 1] * w.USEGF[j] > 0 && w.USEG[j - 1][1] == w.USEG[j][0]) {
            w.USEGF[j - 1] = 0;
            w.USEG[j][0] = w.USEG[j - 1][0];
        }
    }
    double dval = 0.0;
    for (std::size_t j = 0; j < nnet; ++j) {
        if (w.USEGF[j] == 0) continue;
        dval += w.USEGF[j] *
                area_quadrature([&plume](double x) { return plume.value(x); }, w.USEG[j][0], w.USEG[j][1], fast);
    }
    w.NSEGS = static_cast<int>(nnet);
    for (std::size_t j = 0; j < nnet; ++j) {
        w.UASEGS[j] = w.USEG[j][0];
        w.UBSEGS[j] = w.USEG[j][1];
    }
    if (s.ctl.AREADBG) segment_record(s, w, fast, dval);
    return dval;
}

}  // namespace plumex
