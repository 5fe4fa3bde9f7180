// SO AREAVERT, URBANSRC and NO2RATIO: the vertices of polygon sources, the
// urban sources and their urban areas, and the in-stack NO2/NOx ratios.
#include <algorithm>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcindex.hpp"
#include "plumex/input/srcrange.hpp"

namespace plumex {

namespace {

constexpr int VERTICES = 10;  // IWRK2 column of the vertex count

}  // namespace

void arvert(State& s)
{
    Record r(s, "ARVERT");
    if (!r.fields(3)) return;
    const std::string_view id = r.field(3).view().substr(0, 12);
    if (!r.require(r.length(3) <= 12, "230", id)) return;
    int isrc = 0;
    bool found = false;
    find_source(s, id, isrc, found);
    if (!r.require(found, "300")) return;

    Sources& c = s.src;
    const Text<12>& srcid = c.SRCID(isrc);
    // The vertices of the source's polygon: NVERTS and the first again,
    // within the rows of the vertex arrays.
    const long long rows = c.AXVERT.allocated() ? c.AXVERT.extent(1) : 0;
    const long long most = std::min<long long>(c.NVERTS.allocated() ? c.NVERTS(isrc) + 1LL : 0, rows);
    int& iset = c.IWRK2(isrc, VERTICES);
    for (int k = 4; k + 1 <= r.count(); k += 2) {
        double x = 0.0, y = 0.0;
        if (!r.real(k, x) || !r.real(k + 1, y)) continue;
        ++iset;
        if (iset == 1) {
            // The polygon starts at the source's location.
            r.require(x == c.AXS(isrc), "262", srcid);
            r.require(y == c.AYS(isrc), "262", srcid);
        }
        if (!r.require(iset <= most, "264", srcid)) continue;
        c.AXVERT(iset, isrc) = x;
        c.AYVERT(iset, isrc) = y;
    }
}

void urbans(State& s)
{
    Record r(s, "URBANS");
    if (!r.fields(3)) return;
    Urban& u = s.urb;
    Sources& c = s.src;
    if (s.sz.L_URBAN_ALL) {
        // Then every source is urban, and no other form is taken.
        if (!r.require(r.count() == 3 && r.is(3, "ALL"), "279", "URBANSRC ALL")) return;
        for (int isrc = 1; isrc <= s.sz.NSRC; ++isrc) {
            c.URBSRC(isrc) = "Y";
            for (int j = 1; j <= u.NUMURB; ++j) u.IURBGRP(isrc, j) = 1;
        }
        return;
    }
    int iurb = 1;
    int first = 3;
    if (s.sz.L_MULTURB) {
        // The urban area comes first.
        const std::string_view id = r.field(3).view().substr(0, 12);
        iurb = 0;
        for (int j = 1; j <= u.NUMURB && iurb == 0; ++j) {
            if (u.URBID(j) == id) iurb = j;
        }
        if (!r.require(iurb != 0, "301", id)) return;
        first = 4;
    }
    for (int i = first; i <= r.count(); ++i) {
        const Selected got = select_sources(r, i, Selection::id_or_range, "SRCRANGE", [&](int isrc) {
            c.URBSRC(isrc) = "Y";
            u.IURBGRP(isrc, iurb) = 1;
        });
        if (got == Selected::not_found) r.error("300");
    }
}

void no2rat(State& s)
{
    Record r(s, "NO2RAT");
    if (!r.fields(4, 4)) return;
    bool bad = false;  // the ratio is no plain number: the record ends
    const Selected got = select_sources(r, 3, Selection::lookup_or_range, "SRCRANGE", [&](int isrc) {
        double ratio = 0.0;
        if (bad || !r.real(4, ratio)) {
            bad = true;
            return;
        }
        r.require(ratio >= 0.0 && ratio <= 1.0, "336", s.src.SRCID(isrc));
        s.opt.ANO2_RATIO(isrc) = ratio;
    });
    if (got == Selected::not_found) r.error("300");
}

}  // namespace plumex
