// RE GRIDCART: Cartesian receptor networks, a receptor at every crossing of
// a set of x points with a set of y points. Records between STA and END
// set the points (XYINC for evenly spaced ones, or XPNTS and YPNTS) and the
// rows of elevations, hill heights and flagpole heights, a row holding the
// values of one y point; END generates the receptors.
#include <array>

#include "common/nint.hpp"
#include "plumex/input/renet.hpp"
#include "plumex/input/reset.hpp"

namespace plumex {

namespace {

void xypnts(State& s)
{
    Record r(s, "XYPNTS");
    Receptors& c = s.rec;
    Setup& u = s.setup;
    if (u.KTYPE == "XPNTS") append_points(r, {c.XCOORD, u.ICOUNT, s.sz.IXM, "('IXM =',I7)", false});
    else append_points(r, {c.YCOORD, u.JCOUNT, s.sz.IYM, "('IYM =',I7)", false});
}

// XYINC: x0 nx dx y0 ny dy, the start, number and step of each series.
void gencar(State& s)
{
    Record r(s, "GENCAR");
    Receptors& c = s.rec;
    Setup& u = s.setup;
    double v[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (!series_values(r, 6, v)) return;
    u.XINT = v[0];
    u.ICOUNT = common::nint(v[1]);
    u.YINT = v[3];
    u.JCOUNT = common::nint(v[4]);
    // A count below 0 sets the network in error; 0 means no point.
    if (u.ICOUNT < 0 || u.JCOUNT < 0) {
        r.error("209", u.KTYPE);
        u.RECERR = true;
        return;
    }
    if (u.ICOUNT > s.sz.IXM) {
        r.error("290", r.detail("('IXM =',I7)", {s.sz.IXM}));
        u.RECERR = true;
    } else {
        for (int i = 1; i <= u.ICOUNT; ++i) c.XCOORD(i, c.INNET) = u.XINT + (i - 1) * v[2];
    }
    if (u.JCOUNT > s.sz.IYM) {
        r.error("290", r.detail("('IYM =',I7)", {s.sz.IYM}));
        u.RECERR = true;
    } else {
        for (int j = 1; j <= u.JCOUNT; ++j) c.YCOORD(j, c.INNET) = u.YINT + (j - 1) * v[5];
    }
}

void cartesian_point(const State& s, int i, int j, double& x, double& y)
{
    x = s.rec.XCOORD(i, s.rec.INNET);
    y = s.rec.YCOORD(j, s.rec.INNET);
}

void setcar(State& s) { generate(s, {"SETCAR", "GRIDCART", "GC", 2, cartesian_point}); }

void cartesian_end(Record& r)
{
    Setup& u = r.s.setup;
    close_network(r, setcar);
    if (u.INCSET == 0 && u.IXYSET == 0) r.error("212", u.NETIDT);
    end_checks(r);
}

using R = Setup;

constexpr std::array<Secondary, 6> CARTESIAN = {{
    {"XYINC", gencar, &R::INCSET, &R::IXYSET},
    {"XPNTS", xypnts, &R::IXYSET, &R::INCSET},
    {"YPNTS", xypnts, &R::IXYSET, &R::INCSET},
    {"ELEV", terhgt, &R::IEVSET},
    {"HILL", hilhgt, &R::IHLSET},
    {"FLAG", flghgt, &R::IFGSET},
}};

}  // namespace

void recart(State& s) { network(s, {"RECART", CARTESIAN, cartesian_end}); }

}  // namespace plumex
