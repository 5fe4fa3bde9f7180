#include "plumex/plume/xydist.hpp"

#include <cmath>

namespace plumex {

void receptor_location(const State& s, ReceptorWork& w, int indx)
{
    const Receptors& r = s.rec;
    w.XR = r.AXR(indx);
    w.YR = r.AYR(indx);
    w.ZELEV = r.AZELEV(indx);
    w.ZHILL = r.AZHILL(indx);
    w.ZFLAG = r.AZFLAG(indx);
}

void xydist(const State& s, const SourceWork& src, ReceptorWork& w, Sink&, int indx)
{
    receptor_location(s, w, indx);

    const double dx = w.XR - src.XS;
    const double dy = w.YR - src.YS;
    w.X = -(dx * src.WDSIN + dy * src.WDCOS);
    w.Y = dx * src.WDCOS - dy * src.WDSIN;
    w.DISTR = std::sqrt(w.X * w.X + w.Y * w.Y);

    w.ZRT = s.src.L_FLATSRC(src.ISRC) ? w.ZFLAG : w.ZFLAG + (w.ZELEV - src.ZS);

    if (s.opt.SCREEN) {
        w.X = w.DISTR;
        w.Y = 0.0;
    }
}

}  // namespace plumex
