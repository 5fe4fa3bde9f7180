// The geometry of an area-type source at a receptor.
#include "plumex/plume/ardist.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/format.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/xydist.hpp"

namespace plumex {

namespace {

// The geometry trace of ardist.
void geometry_record(const State& s, Work& w, int k, int nv)
{
    const int u = s.fil.AREADBUNT;
    std::string t;
    free_line(t, {});
    free_line(t, {"AREA Debug Sub_ARDIST: "});
    free_line(t, {});
    free_line(t, {" AREA DEBUG for SRC: ", w.ISRC, s.sz.EVONLY ? " and EVENT: " : "   and REC: ", k});
    free_line(t, {});
    w.sink.record_text(u, std::move(t));
    dbg_rec(s, w.sink, u, DebugFormat::ardist_range, {"  XMINREC, XMAXREC: ", w.XMINREC, w.XMAXREC});
    dbg_rec(s, w.sink, u, DebugFormat::ardist_range, {"  YMINREC, YMAXREC: ", w.YMINREC, w.YMAXREC});
    t.clear();
    free_line(t, {});
    w.sink.record_text(u, std::move(t));
    for (int j = 1; j <= nv; ++j) {
        const auto& p = w.SPA[static_cast<std::size_t>(j - 1)];
        dbg_rec(s, w.sink, u, DebugFormat::ardist_vertex, {"  IVERT, SPA1, SPA2: ", j, p[0], p[1]});
    }
    t.clear();
    free_line(t, {});
    free_line(t, {"   WIDTH = ", w.WIDTH});
    free_line(t, {"  LENGTH = ", w.LENGTH});
    w.sink.record_text(u, std::move(t));
}

}  // namespace

// Rotates each vertex offset into the wind frame, so p[0] is positive when the receptor lies
// downwind of the vertex. With WDSIN 0 and WDCOS 1, a receptor 100 m south of a vertex gives p[0]
// = 100 and p[1] = 0.
void ardist(const State& s, Work& w, int k)
{
    receptor_location(s, w, k);
    std::fill(w.SPA.begin(), w.SPA.end(), std::array<double, 2>{0.0, 0.0});
    w.XMINREC = w.YMINREC = 9.0e10;
    w.XMAXREC = w.YMAXREC = -9.0e10;
    // One point more than NVERT, because area_integral reads SPA[i + 1] for the last side; a
    // four-sided source projects five points. The table sizes cap the count.
    const int nv = std::min(w.NVERT + 1, static_cast<int>(std::min(w.SPA.size(), w.XVERT.size())));
    for (int j = 1; j <= nv; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        const double dx = w.XR - w.XVERT[i], dy = w.YR - w.YVERT[i];
        auto& p = w.SPA[i];
        p[0] = -(dx * w.WDSIN + dy * w.WDCOS);
        p[1] = dx * w.WDCOS - dy * w.WDSIN;
        w.XMINREC = std::min(w.XMINREC, p[0]);
        w.XMAXREC = std::max(w.XMAXREC, p[0]);
        w.YMINREC = std::min(w.YMINREC, p[1]);
        w.YMAXREC = std::max(w.YMAXREC, p[1]);
    }
    w.WIDTH = w.YMAXREC - w.YMINREC;
    w.LENGTH = w.XMAXREC - w.XMINREC;
    if (s.ctl.AREADBG) geometry_record(s, w, k, nv);
    // A third of the way into the part of the source upwind of the receptor, and at least 1.
    // Extremes of 100 and 400 give 100 + 300 / 3 = 200; extremes of -50 and 240 give 240 / 3 = 80.
    w.DEPDIST = std::max(w.XMINREC >= 0.0 ? w.XMINREC + w.LENGTH / 3.0 : w.XMAXREC / 3.0, 1.0);

    const double dx = w.XR - w.XCNTR, dy = w.YR - w.YCNTR;
    w.X = -(dx * w.WDSIN + dy * w.WDCOS);
    w.Y = dx * w.WDCOS - dy * w.WDSIN;
    w.DISTR = std::sqrt(w.X * w.X + w.Y * w.Y);
    // A flat source ignores the elevation difference: with ZELEV 120, ZS 100 and ZFLAG 2, ZRT is 2
    // for it and 22 otherwise.
    w.ZRT = s.src.L_FLATSRC(w.ISRC) ? w.ZFLAG : w.ZELEV - w.ZS + w.ZFLAG;
}

}  // namespace plumex
