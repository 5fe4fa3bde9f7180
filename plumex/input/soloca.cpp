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

// The source types with the numbers of SRCPARAM values they take, and
// whether their handler fills the area-source arrays (shape, vertices).
struct SourceType {
    std::string_view word;
    int least, most;
    Handler handler;
    bool area;
};

constexpr std::array<SourceType, 10> SOURCE_TYPES = {{
    {"POINT", 5, 5, pparm, false},
    {"POINTCAP", 5, 5, pparm, false},
    {"POINTHOR", 5, 5, pparm, false},
    {"VOLUME", 4, 4, vparm, false},
    {"AREA", 3, 6, aparm, true},
    {"AREAPOLY", 3, 4, apparm, true},
    {"AREACIRC", 3, 5, acparm, true},
    {"OPENPIT", 5, 6, oparm, true},
    {"LINE", 3, 4, lparm, true},
    {"BUOYLINE", 2, 2, blparm, false},
}};

const SourceType* source_type(const Text<8>& word)
{
    for (const SourceType& t : SOURCE_TYPES) {
        if (word == t.word) return &t;
    }
    return nullptr;
}

}  // namespace

void soloca(State& s)
{
    Record r(s, "SOLOCA");
    Sources& c = s.src;

    const bool line = r.is(4, "LINE") || r.is(4, "BUOYLINE");
    const int need = line ? 8 : 6;
    if (!r.fields(need, need + 1)) return;
    if (!r.require(r.length(3) <= 12, "230", r.field(3).view().substr(0, 12))) return;
    const Text<12> id = r.field(3);
    if (!r.require(!r.is(3, "BACKGROUND") && !r.is(3, "BACKGRND"), "285", id)) return;
    int pos = 0;
    bool found = false;
    find_source(s, id.view(), pos, found);
    if (!r.require(!found, "310", id)) return;
    int& isrc = s.calc.ISRC;
    if (++isrc > s.sz.NSRC) {
        r.error("290", r.detail("('NSRC=',I7)", {s.sz.NSRC}));
        return;
    }
    set_source_id(s, isrc, id);
    Text<8> type = r.field(4);
    if (type == "OPEN_PIT" || type == "OPEN-PIT") type = "OPENPIT";
    c.SRCTYP(isrc) = type;
    if (!r.require(source_type(type) != nullptr, "203", "SRCTYP")) return;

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

    s.rec.ISET = isrc;
    ++c.NUMSRC;
    if (type == "BUOYLINE") ++s.bl.NBLINES;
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
    const SourceType* t = source_type(c.SRCTYP(isrc));
    if (t == nullptr) return;
    if (!r.fields(3 + t->least, 3 + t->most)) return;
    // The area-source arrays exist only when the pre-scan found area-type
    // sources; it counts only those after the last SO STARTING, so a
    // repeated STARTING can leave them missing. Nothing is stored then.
    if (t->area && !r.require(c.AXVERT.allocated(), "406", c.SRCID(isrc))) return;
    t->handler(s, isrc, std::span<const double>(p.data(), static_cast<std::size_t>(n)));
}

}  // namespace plumex
