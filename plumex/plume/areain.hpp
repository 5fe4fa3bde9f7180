// The area-source integral at one receptor for one output type: the
// source polygon (SPA, in the wind frame relative to the receptor) clipped
// at 1.01 m upwind of the receptor, the plume width at its vertices, and,
// when the receptor can see the source, the side integrals and the
// combined full-width segments (pside.hpp) into HRVAL(ITYP). The plume is
// a parameter as for the side routines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plumex/framework/state.hpp"
#include "plumex/plume/pside.hpp"
#include "plumex/plume/psrdeb.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The downwind distance at which the polygon is cut.
inline constexpr double AREA_UMIN = 1.01;

// The AREA debug blocks of the integral: the clipped polygon, and the
// vertex widths with their range and whether the receptor sees the source.
void clip_record(const State& s, Work& w, int kside);
void width_record(const State& s, Work& w, int kside, double vnmin, double vnmax, bool qgo);

// Too many clipped vertices for the tables (E406 with the source id,
// RUNERR when flushed): false.
bool too_many_vertices(const State& s, Work& w);

// The integral of the current source at the current receptor into
// HRVAL(ITYP), the fast option's side rules with FASTAREA; then the
// receptor's MODEL debug block, with the plume terms of the last value the
// plume formed for it (AREA_TERMS; 0 when the receptor sees no area). False,
// with HRVAL(ITYP) as it was, after E406.
template <class P>
bool area_integral(const State& s, Work& w, P& plume)
{
    const std::size_t room = w.UVERT.size();  // NVMAX+1
    w.AREA_TERMS = {};  // no plume value formed yet
    std::fill(w.UVERT.begin(), w.UVERT.end(), 0.0);
    std::fill(w.VVERT.begin(), w.VVERT.end(), 0.0);
    std::size_t kside = 0;
    const auto append = [&](double u, double v) {
        if (kside >= room) return false;
        w.UVERT[kside] = u;
        w.VVERT[kside] = v;
        ++kside;
        return true;
    };
    const std::size_t nvert =
        std::min(static_cast<std::size_t>(std::max(w.NVERT, 0)), w.SPA.empty() ? 0 : w.SPA.size() - 1);
    for (std::size_t i = 0; i < nvert; ++i) {
        const double u1 = w.SPA[i][0], v1 = w.SPA[i][1];
        const double u2 = w.SPA[i + 1][0], v2 = w.SPA[i + 1][1];
        if (u1 >= AREA_UMIN && !append(u1, v1)) return too_many_vertices(s, w);
        if ((u1 >= AREA_UMIN && u2 < AREA_UMIN) || (u1 < AREA_UMIN && u2 >= AREA_UMIN)) {
            if (!append(AREA_UMIN, v1 + (v2 - v1) * (AREA_UMIN - u1) / (u2 - u1))) return too_many_vertices(s, w);
        }
    }
    const int ks = static_cast<int>(kside);
    if (s.ctl.AREADBG) clip_record(s, w, ks);

    double value = 0.0;
    if (kside > 2) {
        double vnmin = AREA_EDGE, vnmax = -AREA_EDGE;
        for (std::size_t j = 0; j < kside; ++j) {
            plume.width(w.UVERT[j], w.VVERT[j], w.VNVERT[j], w.WVERT[j]);
            vnmax = std::max(vnmax, w.VNVERT[j]);
            vnmin = std::min(vnmin, w.VNVERT[j]);
        }
        const bool qgo = !(vnmin >= AREA_EDGE || vnmax <= -AREA_EDGE);
        if (s.ctl.AREADBG) width_record(s, w, ks, vnmin, vnmax, qgo);
        if (qgo) {
            if (kside + 1 > room) return too_many_vertices(s, w);
            w.UVERT[kside] = w.UVERT[0];
            w.VVERT[kside] = w.VVERT[0];
            w.VNVERT[kside] = w.VNVERT[0];
            w.WVERT[kside] = w.WVERT[0];
            const bool fast = s.opt.FASTAREA;
            double sum = 0.0;
            w.NSEGS = 0;
            w.LSEG = false;
            for (w.IVERT = 1; w.IVERT <= ks; ++w.IVERT) {
                const auto iv = static_cast<std::size_t>(w.IVERT - 1);
                const double ua = w.UVERT[iv], ub = w.UVERT[iv + 1];
                if (std::abs(ua - ub) < 0.01) continue;  // a crosswind side
                sum += side_integral(s, w, plume, ua, ub, fast);
            }
            if (w.NSEGS > 0) {
                w.LSEG = true;
                sum += segment_integral(s, w, plume, fast);
            }
            value = std::abs(sum) * w.QTK * s.opt.EMIFAC(w.ITYP);
        }
    }
    w.HRVAL[static_cast<std::size_t>(w.ITYP - 1)] = value;
    if (s.ctl.DEBUG) debout(s, w, w, w.sink, w.QTK, value, w.AREA_TERMS);
    return true;
}

}  // namespace plumex
