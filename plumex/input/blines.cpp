// Buoyant-line inputs: the SO BLPINPUT averages, and the line frame that
// SO FINISHED sets up from the first line, with the order check of the
// lines in it.
#include <algorithm>
#include <array>
#include <cmath>

#include "plumex/framework/record.hpp"
#include "plumex/input/soset.hpp"

namespace plumex {

void bl_inputs(State& s)
{
    Record r(s, "BL_INPUTS");
    BuoyantLine& b = s.bl;
    if (!r.fields(8, 8)) return;
    // Fields 3 to 8 in order; the first that is no number ends the record.
    const std::array<double*, 6> to = {&b.BLAVGBLEN, &b.BLAVGBHGT, &b.BLAVGBWID,
                                       &b.BLAVGLWID, &b.BLAVGBSEP, &b.BLAVGFPRM};
    for (std::size_t k = 0; k < to.size(); ++k) {
        if (!r.real(static_cast<int>(k) + 3, *to[k])) return;
    }
    b.L_BLSOURCE = true;
}

void bl_rotate1(State& s)
{
    Record r(s, "BL_ROTATE1");
    BuoyantLine& b = s.bl;
    // The records that exist (SO FINISHED refuses lines beyond them).
    const long long room = b.BLINEPARMS.allocated() ? b.BLINEPARMS.extent(1) : 0;
    const long long n = std::min<long long>(b.NBLINES, room);
    if (n < 1) return;

    b.XOR = b.BLINEPARMS(1).LN_X1;
    b.YOR = b.BLINEPARMS(1).LN_Y1;
    const double a = std::atan2(b.BLINEPARMS(1).LN_Y2 - b.YOR, b.BLINEPARMS(1).LN_X2 - b.XOR);
    b.TCOR = a * s.cst.RTODEG + 90.0;
    b.SINTCOR = std::sin(a);
    b.COSTCOR = std::cos(a);
    if (std::fabs(b.COSTCOR) < 1.0E-10) b.COSTCOR = 1.0E-5;

    auto rotate = [&b](double x, double y, double& xr, double& yr) {
        const double dx = x - b.XOR, dy = y - b.YOR;
        yr = dy * b.COSTCOR - dx * b.SINTCOR;
        xr = (yr * b.SINTCOR + dx) / b.COSTCOR;
    };
    for (long long i = 1; i <= n; ++i) {
        BlineParms& l = b.BLINEPARMS(i);
        rotate(l.LN_X1, l.LN_Y1, l.LN_X1R, l.LN_Y1R);
        rotate(l.LN_X2, l.LN_Y2, l.LN_X2R, l.LN_Y2R);
        b.YS_SCS(i) = l.LN_Y2R;
    }

    // Each line must lie further left of the first line than the last line
    // that passed.
    long long last = 1;
    for (long long i = 2; i <= n; ++i) {
        const BlineParms& l = b.BLINEPARMS(i);
        const BlineParms& p = b.BLINEPARMS(last);
        if (l.LN_Y1R > p.LN_Y1R && l.LN_Y2R > p.LN_Y2R) last = i;
        else r.error("389", l.LN_SRCID);
    }
}

}  // namespace plumex
