/*
 * Places a receptor relative to the current source by rotating their offset into the wind frame,
 * so the source and wind values in Work must be set first.
 */
#include "plumex/plume/xydist.hpp"

#include <cmath>

namespace plumex {

void receptor_location(const State& s, Work& w, int indx)
{
    const Receptors& r = s.rec;
    w.XR = r.AXR(indx);
    w.YR = r.AYR(indx);
    w.ZELEV = r.AZELEV(indx);
    w.ZHILL = r.AZHILL(indx);
    w.ZFLAG = r.AZFLAG(indx);
}

void xydist(const State& s, Work& w, int indx)
{
    receptor_location(s, w, indx);

    const double dx = w.XR - w.XS;
    const double dy = w.YR - w.YS;
    // With WDSIN = 0 and WDCOS = 1, a receptor at dx = 0, dy = -100 gets X = 100, Y = 0.
    w.X = -(dx * w.WDSIN + dy * w.WDCOS);
    w.Y = dx * w.WDCOS - dy * w.WDSIN;
    w.DISTR = std::sqrt(w.X * w.X + w.Y * w.Y);

    w.ZRT = s.src.L_FLATSRC(w.ISRC) ? w.ZFLAG : w.ZFLAG + (w.ZELEV - w.ZS);

    if (s.opt.SCREEN) {
        w.X = w.DISTR;
        w.Y = 0.0;
    }
}

}  // namespace plumex
