// RE GRIDPOLR: polar receptor networks, rings of distances about an origin
// along a set of directions. Records between STA and END set the origin
// (ORIG), the distances (DIST), the directions (DDIR, or GDIR for evenly
// spaced ones) and the rows of elevations, hill heights and flagpole
// heights; END generates the receptors.
#include <array>
#include <cmath>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/input/renet.hpp"
#include "plumex/input/reset.hpp"

namespace plumex {

namespace {

// ORIG: x and y, or the id of a defined source whose location is taken.
void polorg(State& s)
{
    Record r(s, "POLORG");
    Setup& u = s.setup;
    const int from = values_from(r);
    const int given = r.count() - from + 1;
    bool ok = true;
    if (given == 0) {
        r.error("200");
        ok = false;
    } else if (given > 2) {
        r.error("202", u.KTYPE);
        ok = false;
    } else if (given == 1) {
        // One value is always a source id, even when it looks like a number.
        int isrc = 0;
        bool found = false;
        if (r.length(from) > 12) {
            r.error("230", r.field(from));
            ok = false;
        } else {
            common::sindex(s.src.SRCID, s.src.NUMSRC, common::trimr(r.field(from).view()), isrc, found);
            ok = r.require(found, "300");
        }
        if (ok) {
            u.XINT = s.src.AXS(isrc);
            u.YINT = s.src.AYS(isrc);
        }
    } else {
        ok = r.real(from, u.XINT);
        ok = r.real(from + 1, u.YINT) && ok;
    }
    if (!ok) u.RECERR = true;
}

void poldst(State& s)
{
    Record r(s, "POLDST");
    append_points(r, {s.rec.XCOORD, s.setup.ICOUNT, s.sz.IXM, "('IXM =',I7)", false});
}

void radrng(State& s)
{
    Record r(s, "RADRNG");
    append_points(r, {s.rec.YCOORD, s.setup.JCOUNT, s.sz.IYM, "('IYM =',I7)", true});
}

// GDIR: the number of directions, the first and the increment.
void genpol(State& s)
{
    Record r(s, "GENPOL");
    Receptors& c = s.rec;
    Setup& u = s.setup;
    double v[3] = {0.0, 0.0, 0.0};
    if (!series_values(r, 3, v)) return;
    u.JCOUNT = common::nint(v[0]);
    // A count below 0 sets the network in error; 0 means no direction.
    if (u.JCOUNT < 0) {
        r.error("209", u.KTYPE);
        u.RECERR = true;
        return;
    }
    if (u.JCOUNT > s.sz.IYM) {
        r.error("290", r.detail("('IYM =',I7)", {s.sz.IYM}));
        u.RECERR = true;
        return;
    }
    for (int k = 1; k <= u.JCOUNT; ++k) c.YCOORD(k, c.INNET) = direction_in_range(v[1] + (k - 1) * v[2]);
}

// Distance i along direction j about the origin.
void polar_point(const State& s, int i, int j, double& x, double& y)
{
    const Receptors& c = s.rec;
    const double d = c.XCOORD(i, c.INNET);
    const double a = c.YCOORD(j, c.INNET) * s.cst.DTORAD;
    x = s.setup.XINT + d * std::sin(a);
    y = s.setup.YINT + d * std::cos(a);
}

void setpol(State& s)
{
    Receptors& c = s.rec;
    Setup& u = s.setup;
    if (u.ICOUNT > 0 && u.JCOUNT > 0) {
        c.XORIG(c.INNET) = u.XINT;
        c.YORIG(c.INNET) = u.YINT;
    }
    generate(s, {"SETPOL", "GRIDPOLR", "GP", 1, polar_point});
}

void polar_end(Record& r)
{
    Setup& u = r.s.setup;
    const Text<8>& id = u.NETIDT;
    // Without ORIG the network lies about (0, 0).
    if (u.IORSET == 0) u.XINT = u.YINT = 0.0;
    close_network(r, setpol);
    if (u.IORSET == 0) r.warning("220", id);
    if (u.IXRSET == 0) r.error("221", id);
    if (u.IGRSET == 0 && u.IDRSET == 0) r.error("221", id);
    end_checks(r);
}

using R = Setup;

constexpr std::array<Secondary, 7> POLAR = {{
    {"ORIG", polorg, &R::IORSET, &R::IORSET, "160"},
    {"DIST", poldst, &R::IXRSET},
    {"DDIR", radrng, &R::IDRSET, &R::IGRSET},
    {"GDIR", genpol, &R::IGRSET, &R::IDRSET},
    {"ELEV", terhgt, &R::IEVSET},
    {"HILL", hilhgt, &R::IHLSET},
    {"FLAG", flghgt, &R::IFGSET},
}};

}  // namespace

void repolr(State& s) { network(s, {"REPOLR", POLAR, polar_end}); }

}  // namespace plumex
