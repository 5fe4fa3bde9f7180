// The area-source integral: its debug blocks and its vertex-table failure.
#include "plumex/plume/areain.hpp"

#include <string>

#include "platform/format.hpp"
#include "plumex/plume/debug_record.hpp"

namespace plumex {

// Writes the debug trace of the area-source integral and raises its table-overflow error.
// area_integral calls clip_record once the polygon is cut and width_record once the vertex widths
// are filled, both under AREADBG, so the first kside entries of the tables they read are already
// set. Rows are numbered from 1 though the tables start at 0.
void clip_record(const State& s, Work& w, int kside)
{
    const int u = s.fil.AREADBUNT;
    const int date = s.sz.EVONLY ? s.ev.EVDATE(s.ev.IEVENT) : s.met.KURDAT;
    dbg_rec(s, w.sink, u, DebugFormat::area_head, {date, s.src.SRCID(w.ISRC).view(), kside});
    for (int j = 1; j <= kside; ++j) {
        const auto k = static_cast<std::size_t>(j - 1);
        dbg_rec(s, w.sink, u, DebugFormat::area_vertex, {j, w.UVERT[k], w.VVERT[k]});
    }
}

void width_record(const State& s, Work& w, int kside, double vnmin, double vnmax, bool qgo)
{
    const int u = s.fil.AREADBUNT;
    std::string text;
    free_line(text, {});
    free_line(text, {" I          VNVERT           WVERT"});
    w.sink.record_text(u, std::move(text));
    for (int j = 1; j <= kside; ++j) {
        const auto k = static_cast<std::size_t>(j - 1);
        dbg_rec(s, w.sink, u, DebugFormat::area_vertex, {j, w.VNVERT[k], w.WVERT[k]});
    }
    text.clear();
    free_line(text, {});
    w.sink.record_text(u, std::move(text));
    dbg_rec(s, w.sink, u, DebugFormat::area_vn_range, {vnmin, vnmax, qgo});
}

bool too_many_vertices(const State& s, Work& w)
{
    w.sink.message(s.rs.PATH.view(), "AREAIN", 'E', "406", s.src.SRCID(w.ISRC).view());
    w.sink.runerr = true;
    // Lets area_integral return this call directly, which leaves before HRVAL is written.
    return false;
}

}  // namespace plumex
