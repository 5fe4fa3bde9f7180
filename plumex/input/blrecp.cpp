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

void bl_frame_point(BuoyantLine& b, long long i, double x, double y)
{
    const double dx = x - b.XOR;
    b.YR_SCS(i) = (y - b.YOR) * b.COSTCOR - dx * b.SINTCOR;
    b.XR_SCS(i) = (dx + b.YR_SCS(i) * b.SINTCOR) / b.COSTCOR;
}

BlFootprint bl_footprint(const BuoyantLine& b)
{
    // The line records exist for the lines the pre-scan counted.
    const long long lines = std::min<long long>(b.NBLINES, static_cast<long long>(b.BLINEPARMS.size()));
    BlFootprint f{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (long long k = 1; k <= lines; ++k) {
        const BlineParms& l = b.BLINEPARMS(k);
        f.xmin = std::min(f.xmin, l.LN_X1R);
        f.xmax = std::max(f.xmax, l.LN_X2R);
        f.ymin = std::min(f.ymin, b.YS_SCS(k));
        f.ymax = std::max(f.ymax, b.YS_SCS(k));
    }
    return f;
}

void blrecp(State& s)
{
    BuoyantLine& b = s.bl;
    if (b.NBLINES < 1) return;
    Record r(s, "BLRECP");
    const Receptors& c = s.rec;
    b.BL_RFLAG.fill(false);
    // The receptor arrays of the frame exist when the pre-scan counted the
    // lines.
    const long long nrec = std::min<long long>(c.NUMREC, static_cast<long long>(b.BL_RFLAG.size()));
    for (long long i = 1; i <= nrec; ++i) bl_frame_point(b, i, c.AXR(i), c.AYR(i));
    const BlFootprint f = bl_footprint(b);
    int inside = 0;
    for (long long i = 1; i <= nrec; ++i) {
        if (f.holds(b.XR_SCS(i), b.YR_SCS(i), MARGIN)) {
            b.BL_RFLAG(i) = true;
            ++inside;
        }
    }
    r.warning("476", r.detail("('NREC=',I5)", {inside}));
}

}  // namespace plumex
