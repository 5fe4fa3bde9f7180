// The daily sounding pass is an entry point until it is built: no
// sounding is chosen, so the convective heights are only those the onsite
// data give, and the final pass computes the convective velocity scale
// without a gradient above the mixed layer.
#include "skyvan/metprep/sounding.hpp"

#include <algorithm>
#include <cmath>

#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/metprep/mixht.hpp"

namespace skyvan {

int select_sounding(State&, const SoundingSearch&, int) { return 0; }

void daily_pass(State& s, const SoundingSearch&)
{
    s.sdg.ISDG = 0;
    s.sdg.NLEV = 0;
    s.sdg.ZTOP = 0.0F;
}

void final_pass(State& s)
{
    MetDay& d = s.day;
    SoundingDay& p = s.sdg;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const float mol = d.MOL(ihr), rho = d.RHO(ihr), t = d.T(ihr), hflux = d.HFLUX(ihr), ziconv = d.ZICONV(ihr);
        if (mol == -99999.0F || !(mol < 0.0F) || !(rho > 0.0F) || !(t > 0.0F && t < 900.0F)) continue;
        if (hflux == -777.0F || !(hflux > -900.0F) || !(ziconv > 0.0F)) continue;
        const float base = 9.80655F * hflux * ziconv / (rho * 1004.0F * t);
        if (base < 0.0F) continue;
        float wstar = std::pow(base, 0.333F);
        if (wstar > 0.0F && wstar < 0.001F) {
            wstar = 0.001F;
            errhdl(s, d.MPYR * 10000LL + d.MPMO * 100 + d.MPDY, "METPREP", "W76", " MPPBL",
                   common::write_text<120>(s.io.formats, "(' W* < 0.001; w* reset to 0.001 m/s for hour:',I3.2)", {ihr})
                       .view());
        }
        d.WSTAR(ihr) = wstar;
        if (p.ISDG > 0) ptgrad(s, p.ISDG, p.NLEV, p.ZTOP, std::max(ziconv, d.ZIMECH(ihr)), d.VPTG(ihr));
    }
}

}  // namespace skyvan
