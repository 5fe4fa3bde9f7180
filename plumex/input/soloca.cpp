// SO LOCATION and SO SRCPARAM: creating a source from its id, type,
// coordinates and base elevation, and handing its release parameters to
// the handler of its type.
#include <array>
#include <string_view>

#include "common/parse.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcindex.hpp"

namespace plumex {

namespace {

using Handler = void (*)(State&, int, std::span<const double>);

// The SRCPARAM handler of each source type.
constexpr auto HANDLERS = by_kind<Handler>({
    {SourceKind::point, pparm},
    {SourceKind::pointcap, pparm},
    {SourceKind::pointhor, pparm},
    {SourceKind::volume, vparm},
    {SourceKind::area, aparm},
    {SourceKind::areapoly, apparm},
    {SourceKind::areacirc, acparm},
    {SourceKind::line, lparm},
    {SourceKind::openpit, oparm},
    {SourceKind::buoyline, blparm},
});

}  // namespace

void soloca(State& s)
{
    Record r(s, "SOLOCA");
    Sources& c = s.src;

    const SourceType* given = source_type_of(r.field(4));
    const bool line = given != nullptr && given->two_ends;
    const int need = line ? 8 : 6;
    if (!r.fields(need, need + 1)) return;
    if (!r.require(r.length(3) <= 12, "230", r.field(3).view().substr(0, 12))) return;
    const Text<12> id = r.field(3);
    if (!r.require(!r.is(3, "BACKGROUND") && !r.is(3, "BACKGRND"), "285", id)) return;
    int pos = 0;
    bool found = false;
    find_source(s, id.view(), pos, found);
    if (!r.require(!found, "310", id)) return;
    int& isrc = s.setup.ISRC;
    if (++isrc > s.sz.NSRC) {
        r.error("290", r.detail("('NSRC=',I7)", {s.sz.NSRC}));
        return;
    }
    set_source_id(s, isrc, id);
    Text<8> type = r.field(4);
    if (type == "OPEN_PIT" || type == "OPEN-PIT") type = "OPENPIT";
    c.SRCTYP(isrc) = type;
    const SourceType* row = source_type_of(type);
    if (!r.require(row != nullptr, "203", "SRCTYP")) return;

    if (line) {
        r.real(5, c.AXS1(isrc));
        r.real(6, c.AYS1(isrc));
        r.real(7, c.AXS2(isrc));
        r.real(8, c.AYS2(isrc));
    } else {
        r.real(5, c.AXS(isrc));
        r.real(6, c.AYS(isrc));
    }

    const int elev = need + 1;
    double z = 0.0;
    if (r.count() < elev) {
        c.AZS(isrc) = 0.0;
        if (s.opt.ELEV) r.warning("205", "ZS = 0.0");
    } else if (r.is(elev, "FLAT") && s.opt.FLATSRCS) {
        c.L_FLATSRC(isrc) = true;
        ++c.NUMFLAT;
    } else if (r.real(elev, z)) {
        c.AZS(isrc) = z;
        if (z < -9998.99) r.error("249", id);
        else if (c.SOELEV == "FEET") c.AZS(isrc) = z * 0.3048;
    }

    s.setup.ISET = isrc;
    ++c.NUMSRC;
    if (row->kind == SourceKind::buoyline) ++s.bl.NBLINES;
}

void soparm(State& s)
{
    Record r(s, "SOPARM");
    Sources& c = s.src;

    if (!r.fields(4)) return;
    int isrc = 0;
    bool found = false;
    find_source(s, r.field(3).view(), isrc, found);
    if (!r.require(found, "300")) return;
    if (!r.require(!(c.SOPCRD(isrc) == "Y"), "315", c.SRCID(isrc))) return;
    c.SOPCRD(isrc) = "Y";

    std::array<double, NPARMS> p{};
    const int n = r.count() - 3;
    for (int k = 0; k < n; ++k) r.real(k + 4, p[static_cast<std::size_t>(k)]);

    // A source whose type was refused by LOCATION has no handler.
    const SourceType* t = source_type_of(c.SRCTYP(isrc));
    if (t == nullptr) return;
    if (!r.fields(3 + t->least, 3 + t->most)) return;
    // The area-source arrays exist only when the pre-scan found area-type
    // sources; it counts only those after the last SO STARTING, so a
    // repeated STARTING can leave them missing. Nothing is stored then.
    if (t->area_arrays && !r.require(c.AXVERT.allocated(), "406", c.SRCID(isrc))) return;
    HANDLERS[type_index(t->kind)](s, isrc, std::span<const double>(p.data(), static_cast<std::size_t>(n)));
}

}  // namespace plumex
