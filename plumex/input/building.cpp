// SO BUILDHGT, BUILDWID, BUILDLEN, XBADJ and YBADJ: the building values of
// point sources by direction sector, each keyword a table of its own, over
// one or more records.
#include <array>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcrange.hpp"

namespace plumex {

namespace {

// A keyword's table, its IWRK2 column, and whether a negative value is an
// error (a height, width or length) or a plain value (an offset).
struct Table {
    std::string_view keyword;
    Array<double> Sources::*values;
    int column;
    bool non_negative;
};

constexpr std::array<Table, 5> TABLES = {{
    {"BUILDHGT", &Sources::ADSBH, 1, true},
    {"BUILDWID", &Sources::ADSBW, 2, true},
    {"BUILDLEN", &Sources::ADSBL, 11, true},
    {"XBADJ", &Sources::ADSXADJ, 12, false},
    {"YBADJ", &Sources::ADSYADJ, 13, false},
}};

bool point_type(const State& s, int isrc) { return s.src.SRCTYP(isrc).view().starts_with("POINT"); }

}  // namespace

void dsbldg(State& s)
{
    Record r(s, "DSBLDG");
    if (!r.fields(4)) return;
    // A source named by its id must be a point source; a range takes the
    // point sources it holds and passes over the others.
    const Selected got =
        select_sources(r, 3, Selection::lookup_or_range, "SRCRANGE", [&](int isrc, bool by_id) {
            if (point_type(s, isrc)) dsfill(s, isrc);
            else if (by_id) r.warning("233", s.src.SRCID(isrc));
        });
    if (got == Selected::not_found) r.error("300");
}

void dsfill(State& s, int isrc)
{
    Record r(s, "DSFILL");
    for (const Table& t : TABLES) {
        if (!(r.keyword() == t.keyword)) continue;
        Array<double>& values = s.src.*t.values;
        r.fill(4, s.src.IWRK2(isrc, t.column), s.sz.NSEC, "234", {}, [&](int k, double v) {
            values(k, isrc) = v;
            if (t.non_negative && v < 0.0) r.error("209");
        });
        return;
    }
}

}  // namespace plumex
