// RE ELEVUNIT and the single receptors: DISCCART (a point), DISCPOLR (a
// point at a distance and direction from a source) and EVALCART (a point
// of an evaluation arc).
#include <cmath>
#include <optional>
#include <string_view>

#include "common/parse.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/renet.hpp"
#include "plumex/input/reset.hpp"

namespace plumex {

namespace {

// The values of one receptor; a value left empty keeps what its array
// holds at the receptor's place.
struct Pending {
    std::optional<double> x, y, elevation, hill, flagpole;
};

void read(const Record& r, int i, std::optional<double>& v)
{
    double d = 0.0;
    if (r.real(i, d)) v = d;
}

// The receptor arrays have room for one more receptor (E290 otherwise).
bool room(const Record& r)
{
    const State& s = r.s;
    const Setup& u = s.setup;
    const int n = s.sz.NREC;
    const bool full = u.IRXR == n || u.IRYR == n || u.IRZE == n || u.IRZH == n || u.IRZF == n;
    if (full) r.error("290", r.detail("('NREC=',I7)", {n}));
    return !full;
}

// The parameter counts of a keyword: too few is E200, too many E202.
bool parameters(const Record& r, int least, int most)
{
    return r.require(r.count() >= least + 2, "200") && r.fields(least + 2, most + 2);
}

// Stores p as the next receptor, of kind rectyp, outside any network.
void add(State& s, const Pending& p, std::string_view rectyp)
{
    Receptors& c = s.rec;
    Setup& u = s.setup;
    if (p.x) c.AXR(u.IRXR + 1) = *p.x;
    if (p.y) c.AYR(u.IRYR + 1) = *p.y;
    if (p.elevation) c.AZELEV(u.IRZE + 1) = *p.elevation;
    if (p.hill) c.AZHILL(u.IRZH + 1) = *p.hill;
    if (p.flagpole) c.AZFLAG(u.IRZF + 1) = *p.flagpole;
    for (int* n : {&u.IRXR, &u.IRYR, &u.IRZE, &u.IRZH, &u.IRZF}) ++*n;
    c.NETID(u.IRXR).clear();
    c.RECTYP(u.IRXR) = rectyp;
    c.ITAB = 0;
}

// The optional values of DISCCART and DISCPOLR (fields first to count()):
// the fields of those the terrain and flagpole options take (0 for a
// value not taken), after the warning for values missing or not usable.
// zflag is the detail of a flagpole height given without CO FLAGPOLE
// under elevated terrain.
struct Taken {
    int elevation = 0, hill = 0, flagpole = 0;
};

Taken optional_values(const Record& r, int first, Detail zflag)
{
    const State& s = r.s;
    const int n = r.count() - first + 1;
    const bool flagpole = s.ctl.FLGPOL;
    Taken t;
    if (s.opt.ELEV) {
        if (n >= 1) t.elevation = first;
        if (n >= 2) t.hill = first + 1;
        if (flagpole) {
            if (n == 3) t.flagpole = first + 2;
            else r.warning("228");
        } else if (n < 2) {
            r.warning("228");
        } else if (n == 3) {
            r.warning("229", zflag);
        }
    } else if (flagpole) {
        if (n == 1) t.flagpole = first;
        if (n == 3) t.flagpole = first + 2;
        if (n >= 2) r.warning("229");
    } else if (n >= 1) {
        r.warning("229");
    }
    return t;
}

void read(const Record& r, const Taken& t, Pending& p)
{
    if (t.elevation != 0) read(r, t.elevation, p.elevation);
    if (t.hill != 0) read(r, t.hill, p.hill);
    if (t.flagpole != 0) read(r, t.flagpole, p.flagpole);
}

}  // namespace

void reelun(State& s)
{
    Record r(s, "REELUN");
    if (!r.fields(3, 3, "ElevUnit")) return;
    if (r.is(3, "METERS")) s.rec.REELEV = "METERS";
    else if (r.is(3, "FEET")) s.rec.REELEV = "FEET";
    else r.error("203", "RE_ELEV");
}

void discar(State& s)
{
    Record r(s, "DISCAR");
    if (!parameters(r, 2, 5)) return;
    const Taken taken = optional_values(r, 5, {});
    if (!room(r)) return;
    Pending p;
    read(r, 3, p.x);
    read(r, 4, p.y);
    read(r, taken, p);
    add(s, p, "DC");
}

void dispol(State& s)
{
    Record r(s, "DISPOL");
    if (!parameters(r, 3, 6)) return;
    const Taken taken = optional_values(r, 6, " ZFLAG ");
    if (!room(r)) return;
    if (!r.require(r.length(3) <= 12, "230", r.field(3))) return;
    double distance = 0.0, direction = 0.0;
    const bool has_distance = r.real(4, distance);
    const bool has_direction = r.real(5, direction);
    direction = direction_in_range(direction);
    Pending p;
    read(r, taken, p);
    int isrc = 0;
    bool found = false;
    common::sindex(s.src.SRCID, s.src.NUMSRC, common::trimr(r.field(3).view()), isrc, found);
    // An undefined origin adds no receptor and changes none.
    if (!r.require(found, "300")) return;
    if (has_distance && has_direction) {
        const double a = direction * s.cst.DTORAD;
        p.x = s.src.AXS(isrc) + distance * std::sin(a);
        p.y = s.src.AYS(isrc) + distance * std::cos(a);
    }
    add(s, p, "DP");
    s.rec.IREF(s.setup.IRXR) = isrc;
}

void evcart(State& s)
{
    Record r(s, "EVCART");
    if (!r.require(r.count() >= 8, "201") || !r.fields(8, 9)) return;
    if (!room(r)) return;
    Pending p;
    read(r, 3, p.x);
    read(r, 4, p.y);
    read(r, 5, p.elevation);
    read(r, 6, p.hill);
    read(r, 7, p.flagpole);
    // Arcs by their ids, the first 8 characters counting, in order of
    // first appearance.
    Receptors& c = s.rec;
    const Text<8> arc = r.field(8);
    int k = 0;
    bool found = false;
    common::sindex(c.ARCID, c.NUMARC, arc.trimmed(), k, found);
    if (!found) {
        if (c.NUMARC + 1 > s.sz.NARC) {
            r.error("290", r.detail("('NARC =',I6)", {s.sz.NARC}));
            return;
        }
        k = ++c.NUMARC;
        c.ARCID(k) = arc;
    }
    add(s, p, "DC");
    c.NDXARC(s.setup.IRXR) = k;
}

}  // namespace plumex
