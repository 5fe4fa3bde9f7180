// The receptors of a run with buoyant lines: each expressed in the frame of
// the lines (turned so that the lines run along its x axis), and flagged
// when it lies on the footprint of the lines, which the buoyant-line
// calculation skips. The footprint reaches 0.1 m beyond the outermost line
// ends and lines, bounds included.
#include <algorithm>
#include <limits>

#include "plumex/framework/record.hpp"
#include "plumex/input/reset.hpp"

namespace plumex {

namespace {

constexpr double MARGIN = 0.1;  // m

}  // namespace

void blrecp(State& s)
{
    BuoyantLine& b = s.bl;
    if (b.NBLINES < 1) return;
    Record r(s, "BLRECP");
    const Receptors& c = s.rec;
    b.BL_RFLAG.fill(false);
    // The receptor arrays of the frame exist when the pre-scan counted the
    // lines, and the line records for the lines it counted.
    const long long nrec = std::min<long long>(c.NUMREC, static_cast<long long>(b.BL_RFLAG.size()));
    const long long lines = std::min<long long>(b.NBLINES, static_cast<long long>(b.BLINEPARMS.size()));
    for (long long i = 1; i <= nrec; ++i) {
        const double dx = c.AXR(i) - b.XOR;
        b.YR_SCS(i) = (c.AYR(i) - b.YOR) * b.COSTCOR - dx * b.SINTCOR;
        b.XR_SCS(i) = (dx + b.YR_SCS(i) * b.SINTCOR) / b.COSTCOR;
    }
    double xmin = std::numeric_limits<double>::max(), xmax = std::numeric_limits<double>::lowest();
    double ymin = xmin, ymax = xmax;
    for (long long k = 1; k <= lines; ++k) {
        const BlineParms& l = b.BLINEPARMS(k);
        xmin = std::min(xmin, l.LN_X1R);
        xmax = std::max(xmax, l.LN_X2R);
        ymin = std::min(ymin, b.YS_SCS(k));
        ymax = std::max(ymax, b.YS_SCS(k));
    }
    int inside = 0;
    for (long long i = 1; i <= nrec; ++i) {
        const double x = b.XR_SCS(i), y = b.YR_SCS(i);
        if (y >= ymin - MARGIN && y <= ymax + MARGIN && x >= xmin - MARGIN && x <= xmax + MARGIN) {
            b.BL_RFLAG(i) = true;
            ++inside;
        }
    }
    r.warning("476", r.detail("('NREC=',I5)", {inside}));
}

}  // namespace plumex
