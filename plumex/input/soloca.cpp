// SO LOCATION and SO SRCPARAM: creating a source from its id, type,
// coordinates and base elevation, and handing its release parameters to
// the handler of its type.
#include <array>
#include <cstdio>
#include <string_view>

#include "common/parse.hpp"
#include "plumex/framework/errhdl.hpp"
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

const Text<ILEN_FLD>& field(const State& s, int n)
{
    return s.rs.FIELD[static_cast<std::size_t>(n - 1)];
}

// Field n as a single number; E208 (under modnam) when it is none.
bool number(State& s, std::string_view modnam, int n, double& value)
{
    double v = 0.0;
    common::stodbl(field(s, n).view(), ILEN_FLD, v, s.rs.IMIT);
    if (s.rs.IMIT != 1) {
        errhdl(s, s.rs.PATH.view(), modnam, "E", "208", s.rs.KEYWRD.view());
        return false;
    }
    value = v;
    return true;
}

// Field count check: E200 below 3 fields, E201 below least, E202 above most.
bool field_count(State& s, std::string_view modnam, int least, int most)
{
    const int ifc = s.rs.IFC;
    std::string_view code;
    if (ifc < 3) code = "200";
    else if (ifc < least) code = "201";
    else if (ifc > most) code = "202";
    if (code.empty()) return true;
    errhdl(s, s.rs.PATH.view(), modnam, "E", code, s.rs.KEYWRD.view());
    return false;
}

}  // namespace

void soloca(State& s)
{
    constexpr std::string_view MOD = "SOLOCA";
    Runstream& r = s.rs;
    Sources& c = s.src;
    const std::string_view path = r.PATH.view();

    const bool line = field(s, 4) == "LINE" || field(s, 4) == "BUOYLINE";
    const int need = line ? 8 : 6;
    if (!field_count(s, MOD, need, need + 1)) return;

    if (r.LOCE[2] - r.LOCB[2] > 11) {
        errhdl(s, path, MOD, "E", "230", field(s, 3).view().substr(0, 12));
        return;
    }
    const Text<12> id = field(s, 3);
    if (field(s, 3) == "BACKGROUND" || field(s, 3) == "BACKGRND") {
        errhdl(s, path, MOD, "E", "285", id.view());
        return;
    }
    int pos = 0;
    bool found = false;
    find_source(s, id.view(), pos, found);
    if (found) {
        errhdl(s, path, MOD, "E", "310", id.view());
        return;
    }
    int& isrc = s.calc.ISRC;
    if (++isrc > s.sz.NSRC) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "NSRC=%7d", s.sz.NSRC);
        r.DUMMY = buf;
        errhdl(s, path, MOD, "E", "290", r.DUMMY.view());
        return;
    }
    set_source_id(s, isrc, id);
    Text<8> type = field(s, 4);
    if (type == "OPEN_PIT" || type == "OPEN-PIT") type = "OPENPIT";
    c.SRCTYP(isrc) = type;
    if (source_type(type) == nullptr) {
        errhdl(s, path, MOD, "E", "203", "SRCTYP");
        return;
    }

    if (line) {
        number(s, MOD, 5, c.AXS1(isrc));
        number(s, MOD, 6, c.AYS1(isrc));
        number(s, MOD, 7, c.AXS2(isrc));
        number(s, MOD, 8, c.AYS2(isrc));
    } else {
        number(s, MOD, 5, c.AXS(isrc));
        number(s, MOD, 6, c.AYS(isrc));
    }

    const int elev = need + 1;
    double z = 0.0;
    if (r.IFC < elev) {
        c.AZS(isrc) = 0.0;
        if (s.opt.ELEV) errhdl(s, path, MOD, "W", "205", "ZS = 0.0");
    } else if (field(s, elev) == "FLAT" && s.opt.FLATSRCS) {
        c.L_FLATSRC(isrc) = true;
        ++c.NUMFLAT;
    } else if (number(s, MOD, elev, z)) {
        c.AZS(isrc) = z;
        if (z < -9998.99) errhdl(s, path, MOD, "E", "249", id.view());
        else if (c.SOELEV == "FEET") c.AZS(isrc) = z * 0.3048;
    }

    s.rec.ISET = isrc;
    ++c.NUMSRC;
    if (type == "BUOYLINE") ++s.bl.NBLINES;
}

void soparm(State& s)
{
    constexpr std::string_view MOD = "SOPARM";
    Runstream& r = s.rs;
    Sources& c = s.src;
    const std::string_view path = r.PATH.view();

    if (!field_count(s, MOD, 4, IFMAX)) return;
    int isrc = 0;
    bool found = false;
    find_source(s, field(s, 3).view(), isrc, found);
    if (!found) {
        errhdl(s, path, MOD, "E", "300", r.KEYWRD.view());
        return;
    }
    if (c.SOPCRD(isrc) == "Y") {
        errhdl(s, path, MOD, "E", "315", c.SRCID(isrc).view());
        return;
    }
    c.SOPCRD(isrc) = "Y";

    std::array<double, NPARMS> p{};
    const int n = r.IFC - 3;
    for (int k = 0; k < n; ++k) number(s, MOD, k + 4, p[static_cast<std::size_t>(k)]);

    // A source whose type was refused by LOCATION has no handler.
    const SourceType* t = source_type(c.SRCTYP(isrc));
    if (t == nullptr) return;
    if (n < t->least || n > t->most) {
        errhdl(s, path, MOD, "E", n < t->least ? "201" : "202", r.KEYWRD.view());
        return;
    }
    // The area-source arrays exist only when the pre-scan found area-type
    // sources; it counts only those after the last SO STARTING, so a
    // repeated STARTING can leave them missing. Nothing is stored then.
    if (t->area && !c.AXVERT.allocated()) {
        errhdl(s, path, MOD, "E", "406", c.SRCID(isrc).view());
        return;
    }
    t->handler(s, isrc, std::span<const double>(p.data(), static_cast<std::size_t>(n)));
}

}  // namespace plumex
