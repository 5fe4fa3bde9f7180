#include "skyvan/metprep/mppbl.hpp"

#include <cmath>

namespace skyvan {

void reset_day(State& s)
{
    MetDay& d = s.day;
    d.HFLUX.fill(-999.0F);
    d.USTAR.fill(-9.0F);
    d.MOL.fill(-99999.0F);
    d.THSTAR.fill(-9.0F);
    for (auto* a : {&d.Z0, &d.BOWEN, &d.ALBEDO, &d.RHO, &d.WSTAR, &d.VPTG, &d.ZREF, &d.ZTREF}) a->fill(-9.0F);
    d.ZICONV.fill(-999.0F);
    d.ZIMECH.fill(-999.0F);
    for (auto* a : {&d.T, &d.WSPD, &d.WDIR, &d.RH, &d.RN}) a->fill(999.0F);
    d.P.fill(99999.0F);
    d.QR.fill(9999.0F);
    // A day that ends early must not show the day before's precipitation
    // and dew point: the code of a missing present weather, no amount.
    d.IPCODE.fill(9999);
    d.PAMT.fill(-9.0F);
    d.DEWPT.fill(999.0F);
    d.CCVRMISS = static_cast<int>(std::lround(s.osday.SKYMISS));
    d.CCVR.fill(d.CCVRMISS);
    for (auto* a : {&d.OSWNDFLG, &d.A1WNDFLG, &d.SFWNDFLG, &d.ITMPSUB, &d.ITMPNOPER, &d.ICCVSUB, &d.ICCVNOPER, &d.PBL}) {
        a->fill(0);
    }
    d.MFLAG.fill("   ");
    d.NCALM = d.NMISSWND = d.NCCSUB = d.NTMPSUB = 0;
}

void mppbl(State& s, int& istat)
{
    istat = 2;
    reset_day(s);
}

}  // namespace skyvan
