// CO URBANOPT: an urban area, its population, name and roughness length.
// With several areas (counted by the pre-scan) each record begins with the
// area's id.
#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

namespace {

// Population and the optional name and roughness length of area i, from
// field first on.
void area_values(Record& r, int i, int first)
{
    State& s = r.s;
    Urban& u = s.urb;
    double pop = u.URBPOP(i);
    if (r.real(first, pop, ILEN_FLD, "URB-POP")) {
        u.URBPOP(i) = pop;
        if (pop < 100.0) r.error("203", "URB-POP");
        else if (pop < 21206.0) r.warning("320", "URB-POP");
    }
    if (r.count() >= first + 1) u.URBNAM(i) = r.field(first + 1);
    if (r.count() < first + 2) {
        u.URBZ0(i) = 1.0;
        return;
    }
    double z0 = 0.0;
    if (!r.real(first + 2, z0, ILEN_FLD, "URBAN_Z0")) return;
    u.URBZ0(i) = z0;
    if (z0 == 1.0) return;
    if (s.opt.DFAULT) {
        r.warning("206", "URBAN_Z0");
        u.URBZ0(i) = 1.0;
        return;
    }
    s.opt.L_NONDFAULT = true;
    if (z0 >= 5.0) r.error("380", "URBAN Z0");
    else if (z0 < 0.8 || z0 > 1.5) r.warning("353", r.detail("(F8.2)", {z0}));
}

}  // namespace

void urbopt(State& s)
{
    Record r(s, "URBOPT");
    Urban& u = s.urb;
    const int nurb = s.sz.NURB;
    if (!s.sz.L_MULTURB) {
        if (!r.fields(3, 5)) return;
        u.IURB = 1;
        // The urban arrays exist when the pre-scan counted the record.
        if (!r.require(nurb >= 1, "290", r.detail("('NURB=',I7)", {nurb}))) return;
        area_values(r, 1, 3);
        u.NUMURB = 1;
        u.URBAN = true;
        return;
    }
    if (r.count() <= 3) {
        r.error("200");
        return;
    }
    if (!r.fields(4, 6)) return;
    const std::string_view id = r.field(3).trimmed();
    if (!r.require(id.size() <= 8, "219", r.field(3).view().substr(0, 12))) return;
    for (int i = 1; i <= u.NUMURB; ++i) {
        if (!r.require(!(u.URBID(i) == id), "303", id)) return;
    }
    ++u.IURB;
    if (!r.require(u.IURB <= nurb, "290", r.detail("('NURB=',I7)", {nurb}))) return;
    ++u.NUMURB;
    u.URBID(u.IURB) = id;
    area_values(r, u.IURB, 4);
    u.URBAN = true;
}

}  // namespace plumex
