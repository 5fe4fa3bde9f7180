/*
 * Computes one day's hourly boundary-layer values in the shared day state. The day is first filled
 * with missing codes; then each hour takes its inputs, its surface characteristics and a
 * convective or stable type from the sun's elevation, and the matching branch derives fluxes and
 * scales. The steps hand results to each other through the day's arrays, so their order matters,
 * and an hour that lacks an input stops early and leaves the rest as it was. The passes over the
 * whole day follow hour 24. The sun angles and the upper-air sunrise must already be set for the
 * day, as model does before calling mppbl.
 */
#include "skyvan/metprep/mppbl.hpp"

#include <algorithm>
#include <cmath>

#include "common/date_key.hpp"
#include "skyvan/framework/airprops.hpp"
#include "skyvan/framework/record.hpp"
#include "skyvan/metprep/mixht.hpp"
#include "skyvan/metprep/radiation.hpp"
#include "skyvan/metprep/scales.hpp"
#include "skyvan/metprep/sfchar.hpp"
#include "skyvan/metprep/sounding.hpp"
#include "skyvan/metprep/subst.hpp"

namespace skyvan {

namespace {

// Must equal the value reset_day puts in P, since a pressure near it counts as missing.
constexpr float PMISS = 99999.0F;
constexpr float ZIMAX = 4000.0F;

// The tolerance absorbs float rounding of the codes. A NaN compares false and so counts as
// missing.
bool differs(float v, float miss) { return std::abs(v - miss) > 0.01F; }

// The hour's per-hour availability that only this pass needs.
struct HourFlags {
    // gotsol and gotnet mark onsite radiation at first, but gotnet also turns true once RN is
    // derived. eq_ccvr first means that cloud cover came from insolation; radiation_and_type then
    // keeps it only for hours below the critical angle.
    bool gotsol = false, gotnet = false, gotstp = false, gotdt = false, eq_ccvr = false;
};

// Mean of quantity q over the declared sectors of set c in month m.
float sector_mean(const SfcCharSet& c, int m, int q)
{
    // The set needs at least one sector, or the mean divides by zero; callers test OSNWDS first. q
    // is 1 for albedo, 2 for Bowen ratio and 3 for roughness length.
    float sum = 0.0F;
    for (int i = 1; i <= c.OSNWDS; ++i) sum += c.OSSFC(m, i, q);
    return sum / static_cast<float>(c.OSNWDS);
}

// The mean of the day's temperatures between 0 and 900 K, 288 K when
// there is none.
float mean_temperature(const MetDay& d)
{
    float sum = 0.0F;
    int n = 0;
    for (int h = 1; h <= 24; ++h) {
        // The upper bound keeps out the missing code 999. The comma joins both updates into the
        // one statement the condition governs.
        if (d.T(h) > 0.0F && d.T(h) < 900.0F) sum += d.T(h), ++n;
    }
    return n > 0 ? sum / static_cast<float>(n) : 288.0F;
}

class Pass {
public:
    Pass(State& s, int& istat) : s(s), d(s.day), istat(istat), key(common::day_key(d.MPYR, d.MPMO, d.MPDY)) {}

    void day();

private:
    void msg(std::string_view code, std::string_view fmt, std::initializer_list<platform::Value> items) const
    {
        Report{s, key, " MPPBL", METPREP}(code, fmt, items);
    }
    void hour_msg(std::string_view code, std::string_view text, int ihr) const { msg(code, "(A,I3.2)", {text, ihr}); }

    // A usable reference wind that is not a calm.
    bool windy(int ihr) const { return d.GOTWND(ihr) == 1 && d.CALMFLG(ihr) == 0; }
    SurfaceHour inputs(int ihr) const
    {
        // Holds the values as they stand at the call, so RHO, and HFLUX in a convective hour, must
        // be computed before it.
        return SurfaceHour{d.WSPD(ihr), d.ZREF(ihr), d.T(ihr), d.Z0(ihr), d.RHO(ihr), d.HFLUX(ihr), d.CCVR(ihr)};
    }
    StableOptions stable_options() const { return StableOptions{s.metprep.STBADJUST == 1, s.onsite.tower_missing(WS)}; }

    // false when no set of surface characteristics could be chosen.
    bool hour(int ihr);
    bool surface_characteristics(int ihr, bool& go_on);
    void radiation_and_type(int ihr, HourFlags& f);
    void convective(int ihr, HourFlags& f, bool& go_on);
    void stable(int ihr, HourFlags& f, bool& go_on);
    void mechanical_height(int ihr);

    // Members are initialised in this order; key is built from d, so d must stay declared before
    // it.
    State& s;
    MetDay& d;
    int& istat;
    int key;
};

void Pass::day()
{
    const Metprep& m = s.metprep;
    // Surface data means onsite hours, or NWS hours when NWS substitution is switched on. Without
    // either, the day keeps its missing codes and istat stays 2, so it is still written.
    if (m.NUMOS < 1 && (m.REFSUBNWS != 1 || m.NUMSFC < 1)) {
        msg("W71", "(A,A,I4.3)", {" No surf data for BL calcs on ", "Julian day:", d.MPJDY});
        return;
    }
    getccvr(s);
    gettemp(s);
    for (int ihr = 1; ihr <= 24; ++ihr) {
        // False comes only with E90, which leaves istat at 1; returning here keeps the reset below
        // from hiding it.
        if (!hour(ihr)) return;
    }
    // An hour whose inputs failed (E79) was skipped; the next hour's subst
    // sets the status again, and after hour 24 the day goes on as well.
    istat = 2;
    const SoundingSearch where{m.NUMSDG, m.MPTZ, s.path(METPREP).LONTXT, m.MPLON, m.UATSR};
    daily_pass(s, where);
    final_pass(s);
}

bool Pass::hour(int ihr)
{
    const Onsite& o = s.onsite;
    const Metprep& m = s.metprep;
    HourFlags f;
    d.GOTWND(ihr) = 0;
    // Insolation must be above zero to count as measured, so a night value of 0 does not lead to a
    // cloud cover derived from it.
    if (differs(o.OSSOBS(ihr, INSO), o.missing(INSO)) && o.OSSOBS(ihr, INSO) > 0.0F) {
        d.QR(ihr) = o.OSSOBS(ihr, INSO);
        f.gotsol = true;
    }
    if (differs(o.OSSOBS(ihr, NRAD), o.missing(NRAD))) {
        d.RN(ihr) = o.OSSOBS(ihr, NRAD);
        f.gotnet = true;
    }
    if (m.STBBULKRN == 1 && differs(o.OSSOBS(ihr, DT01), o.missing(DT01))) f.gotdt = true;

    subst(s, istat, ihr);
    if (istat == 1) {
        hour_msg("E79", " Error assigning met variables in SUBST for hour: ", ihr);
        return true;
    }
    f.gotstp = differs(d.P(ihr), PMISS);
    // Counted before radiation_and_type, which may clear ICCVSUB when insolation gives the cloud
    // cover; the count then still includes the hour.
    if (d.ICCVSUB(ihr) == 1) {
        hour_msg("I90", " Missing CCVR substitution made for hour: ", ihr);
        ++d.NCCSUB;
    }
    if (d.ITMPSUB(ihr) == 1) {
        hour_msg("I90", " Missing TEMP substitution made for hour: ", ihr);
        ++d.NTMPSUB;
    }
    bool go_on = true;
    if (!surface_characteristics(ihr, go_on)) return false;
    if (!go_on) return true;
    radiation_and_type(ihr, f);

    // Tested only after the surface and radiation steps, so an hour without temperature still gets
    // its albedo, sun angle and CBL or SBL label.
    if (d.GOTTMP(ihr) == 0 || !differs(d.T(ihr), 999.0F)) {
        hour_msg("I71", " Missing temperature for hour: ", ihr);
        return true;
    }
    if (d.T(ihr) < 208.0F || d.T(ihr) > 348.0F) {
        msg("W78", "(A,F7.2,A,I3.2)", {" OS Temp (", d.T(ihr), ") out-of-range for hour: ", ihr});
    }
    if (!f.gotstp) {
        hour_msg("I71", " Missing station pressure for hour:", ihr);
        return true;
    }
    d.RHO(ihr) = rhocal(d.P(ihr), d.T(ihr));
    // Thinner air is expected at low pressure: a density of 0.8 is reported at 950 but accepted at
    // 700. The range check only warns, and the hour goes on.
    const float low = d.P(ihr) >= 800.0F ? 0.9F : 0.75F;
    if (d.RHO(ihr) < low || d.RHO(ihr) > 1.5F) {
        msg("W78", "(A,F7.2,A,I3.2)", {" Density (", d.RHO(ihr), ") out-of-range for hour: ", ihr});
    }
    if (d.PBL(ihr) == 1) {
        convective(ihr, f, go_on);
    } else {
        stable(ihr, f, go_on);
    }
    if (!go_on) return true;
    // The missing code is left out of the clamp, which would otherwise turn -99999 into a
    // plausible -8888. A length of 12000 becomes 8888.
    if (differs(d.MOL(ihr), -99999.0F)) d.MOL(ihr) = std::clamp(d.MOL(ihr), -8888.0F, 8888.0F);
    mechanical_height(ihr);
    return true;
}

bool Pass::surface_characteristics(int ihr, bool& go_on)
{
    const SfcChars& c = s.sfchar;
    const bool nws = d.SFWNDFLG(ihr) == 1 || d.A1WNDFLG(ihr) == 1;
    // Only a usable wind has a direction to pick a sector by. Calm and missing winds take the mean
    // over all sectors below, and are counted there.
    if (windy(ihr) && d.MISSFLG(ihr) == 0) {
        int ierr = 2;
        sfcch(s, ihr, d.WDIR(ihr), ierr);
        // With onsite data in the run but an NWS wind for this hour, the secondary set is looked
        // up as well, after the primary lookup has succeeded.
        if (ierr == 2 && s.stations.OSDATA && nws) sfcch2(s, ihr, d.WDIR(ihr), ierr);
        // A failed sector lookup (already reported) costs this hour alone,
        // the last hour of the day as any other: the day is still written.
        if (ierr == -1) go_on = false;
        return true;
    }
    const int m = d.MPMO;
    // Guards the division in sector_mean and the month index. This is the one failure here that
    // stops the whole day.
    if (c.primary.OSNWDS < 1 || m < 1 || m > 12) {
        msg("E90", "(A,I3.2,A)", {" Error getting surface roughness for hour", ihr, "; possible programming flaw."});
        istat = 1;
        return false;
    }
    d.ALBEDO(ihr) = sector_mean(c.primary, m, 1);
    d.BOWEN(ihr) = sector_mean(c.primary, m, 2);
    d.Z0(ihr) = sector_mean(c.primary, m, 3);
    // Only roughness is replaced by the secondary set; albedo and Bowen ratio stay those of the
    // primary one.
    if (s.stations.OSDATA && nws && c.secondary.OSNWDS > 0) d.Z0(ihr) = sector_mean(c.secondary, m, 3);
    if (d.CALMFLG(ihr) == 1) ++d.NCALM;
    if (d.MISSFLG(ihr) == 1) ++d.NMISSWND;
    return true;
}

void Pass::radiation_and_type(int ihr, HourFlags& f)
{
    d.ANGD(ihr) = hour_elevation(s.metprep.ANG, ihr);
    const float angd = d.ANGD(ihr);
    if (f.gotsol && d.QR(ihr) > 0.0F && angd > 0.0F) {
        d.CCVR(ihr) = eq_ccvr(d.QR(ihr), angd);
        d.GOTSKY(ihr) = 1;
        d.ICCVSUB(ihr) = 0;
        f.eq_ccvr = true;
    }
    const bool gott = d.GOTTMP(ihr) == 1 && differs(d.T(ihr), 999.0F);
    const float alb = d.ALBEDO(ihr);
    if (f.eq_ccvr) {
        // No elevation in degrees reaches 94, so an hour without temperature is typed stable.
        d.ACRT(ihr) = gott ? nr_ang(alb, angd, d.CCVR(ihr), d.T(ihr)) : 94.0F;
    } else if (d.GOTSKY(ihr) == 1) {
        d.ACRT(ihr) = nr_ang(alb, angd, d.CCVR(ihr), gott ? d.T(ihr) : mean_temperature(d));
    } else {
        // Without sky cover the critical angle assumes 5 tenths of cloud, and 288 K if temperature
        // is missing too. CCVR itself stays missing.
        d.ACRT(ihr) = nr_ang(alb, angd, 5, gott ? d.T(ihr) : 288.0F);
    }
    f.eq_ccvr = f.eq_ccvr && angd < d.ACRT(ihr);
    // The critical angle above needs the albedo before this adjustment; the net radiation later
    // needs it after.
    d.ALBEDO(ihr) = elevation_albedo(alb, angd);
    d.PBL(ihr) = angd >= d.ACRT(ihr) ? 1 : 0;
    d.MFLAG(ihr) = d.PBL(ihr) == 1 ? "CBL" : "SBL";
}

void Pass::convective(int ihr, HourFlags& f, bool& go_on)
{
    const Onsite& o = s.onsite;
    // Measured net radiation makes sky cover unnecessary. Otherwise insolation, measured or
    // estimated from cloud, gives RN, and RN gives the heat flux.
    if (f.gotnet) {
        d.HFLUX(ihr) = heat(d.RN(ihr), d.BOWEN(ihr));
    } else {
        if (d.GOTSKY(ihr) == 0) {
            msg("I71", "(A,A,I3.2)", {" No estimate for insolation due to missing sky cover for", " hour: ", ihr});
            go_on = false;
            return;
        }
        if (!f.gotsol) d.QR(ihr) = incrad(s, key, ihr, d.ANGD(ihr), d.CCVR(ihr), d.CCVRMISS, 9999.0F);
        d.RN(ihr) = netrad(s, key, ihr, d.CCVR(ihr), d.CCVRMISS, d.ALBEDO(ihr), d.QR(ihr), d.T(ihr));
        f.gotnet = true;
        d.HFLUX(ihr) = heat(d.RN(ihr), d.BOWEN(ihr));
    }
    // A convective hour needs an upward flux: it divides the length below and keeps it negative. A
    // flux of -3 becomes 0.1.
    if (d.HFLUX(ihr) <= 0.0F && differs(d.HFLUX(ihr), -999.0F)) {
        msg("I77", "(A,F5.1,A,I3)", {" CBL HFLUX < 0 (", d.HFLUX(ihr), ") set to +0.1 for hr:", ihr});
        d.HFLUX(ihr) = 0.1F;
    }
    // Tested after the heat flux, so a calm convective hour keeps HFLUX but gets no USTAR or MOL.
    if (!windy(ihr)) {
        hour_msg("I71", " Calm wind - No BL calculations for hour:", ihr);
        go_on = false;
        return;
    }
    const float ustr = o.OSSOBS(ihr, USTR);
    if (std::abs(ustr - o.missing(USTR)) >= 0.01F) {
        d.USTAR(ihr) = ustr;
        // 3.92262 is 0.4 times 9.80655. With USTAR 0.3, T 300, RHO 1.2 and HFLUX 100 this gives
        // 9758.88 / 392.262, so MOL is about -24.9.
        d.MOL(ihr) = -(ustr * ustr * ustr * d.T(ihr) * d.RHO(ihr) * 1004.0F) / (d.HFLUX(ihr) * 3.92262F);
    } else {
        SurfaceScales out;
        ucalco(s, key, ihr, inputs(ihr), out);
        d.USTAR(ihr) = out.USTAR;
        d.MOL(ihr) = out.MOL;
    }
}

void Pass::stable(int ihr, HourFlags& f, bool& go_on)
{
    const Onsite& o = s.onsite;
    const Metprep& m = s.metprep;
    if (!windy(ihr)) {
        hour_msg("I71", " Calm wind - No BL calculations for hour: ", ihr);
        go_on = false;
        return;
    }
    bool done = false;
    if (m.STBBULKRN == 1 && f.gotdt) {
        const float dt = o.OSSOBS(ihr, DT01);
        // Turns the measured temperature difference into one of potential temperature. A dt of
        // -0.05 between 2 and 10 m becomes -0.05 + 0.0784 = 0.0284, which counts as stable.
        const float dth = dt + 0.0098F * (o.OSUL[0] - o.OSLL[0]);
        if (d.OSWNDFLG(ihr) == 1) {
            // A difference that is not positive is accepted only when there is no independent
            // cloud cover to fall back on. Otherwise the cloud-based method below takes the hour.
            if (dth > 0.0F || d.GOTSKY(ihr) == 0 || f.eq_ccvr) {
                SurfaceScales out;
                bulkri(s, key, ihr, inputs(ihr), d.ANGD(ihr), d.ACRT(ihr), dt, d.T(ihr), o.OSLL[0], o.OSUL[0],
                       stable_options(), out);
                d.USTAR(ihr) = out.USTAR;
                d.THSTAR(ihr) = out.THSTAR;
                d.MOL(ihr) = out.MOL;
                done = true;
            } else {
                hour_msg("I86", " BULKRN not used; Dth/Dz <=0 w/CC for hour:", ihr);
            }
        } else if (!(dth <= 0.0F && d.GOTSKY(ihr) == 1)) {
            hour_msg("I86", " BULKRN not used; missing OS wind for hour:", ihr);
        }
    }
    if (!done) {
        if (d.GOTSKY(ihr) == 0) {
            hour_msg("I78", " CCVR missing; no SBL estimates for hour:", ihr);
            go_on = false;
            return;
        }
        const float ustr = o.OSSOBS(ihr, USTR);
        // A measured USTAR is used only when the bulk Richardson method did not run. THSTAR then
        // comes from cloud: 5 tenths gives 0.09 * (1 - 0.5 * 0.25) = 0.07875.
        if (differs(ustr, o.missing(USTR))) {
            const float n = static_cast<float>(d.CCVR(ihr)) / 10.0F;
            d.USTAR(ihr) = ustr;
            d.THSTAR(ihr) = 0.09F * (1.0F - 0.5F * n * n);
        } else {
            SurfaceScales out;
            ucalst(s, key, ihr, inputs(ihr), d.ANGD(ihr), d.ACRT(ihr), stable_options(), out);
            d.USTAR(ihr) = out.USTAR;
            d.THSTAR(ihr) = out.THSTAR;
        }
    }
    const bool valid = differs(d.USTAR(ihr), -9.0F) && differs(d.THSTAR(ihr), -9.0F);
    const float z0 = d.Z0(ihr), zref = d.ZREF(ihr);
    if (valid) {
        const bool adj = m.STBADJUST == 1;
        const float z = adj ? zref - 5.0F * z0 : zref;
        const float cdn = 0.4F / std::log(z / z0);
        // Limits the downward heat flux to 64. With RHO 1.2 the product USTAR * THSTAR may reach
        // about 0.0531; 0.5 * 0.12 = 0.06 exceeds it, a flux of about -72.
        const float hlim = 64.0F / (d.RHO(ihr) * 1004.0F);
        if (d.USTAR(ihr) * d.THSTAR(ihr) > hlim) {
            const float beta = adj ? 4.7F : 5.0F;
            // Writing THSTAR as hlim / u makes the wind profile relation a cubic in u. When it
            // gives the code -9, USTAR is kept and THSTAR alone is lowered, so the product still
            // meets the limit.
            const float u = cubic(-static_cast<double>(cdn) * d.WSPD(ihr), 0.0,
                                  9.80655 * beta * z * hlim * cdn / d.T(ihr));
            if (differs(u, -9.0F)) d.USTAR(ihr) = u;
            d.THSTAR(ihr) = hlim / d.USTAR(ihr);
        }
    }
    if (m.STBBULKRN == 1 && (d.GOTSKY(ihr) == 0 || f.eq_ccvr) && differs(d.THSTAR(ihr), -9.0F)) {
        const float th = d.THSTAR(ihr);
        // Inverts the cloud formula for THSTAR used above: 0.07875 gives n = 0.5 and 5 tenths,
        // 0.045 or less gives 10, and 0.09 or more gives 0. It fills a missing cloud cover or
        // replaces one derived from insolation.
        const float n = th < 0.09F ? std::sqrt(2.0F * (1.0F - th / 0.09F)) : 0.0F;
        d.CCVR(ihr) = th >= 0.09F || n <= 0.0F ? 0 : n >= 1.0F ? 10 : static_cast<int>(std::lround(10.0F * n));
        d.GOTSKY(ihr) = 1;
        d.ICCVSUB(ihr) = 0;
    }
    if (valid) {
        const float u = d.USTAR(ihr), th = d.THSTAR(ihr);
        d.HFLUX(ihr) = -d.RHO(ihr) * 1004.0F * u * th;
        // Both values come from the final USTAR and THSTAR, so the flux limit carries through.
        // With T 280, USTAR 0.2 and THSTAR 0.08 MOL is about 35.7; the lower bound of 1100 * 0.04
        // then raises it to 44, leaving HFLUX unchanged.
        d.MOL(ihr) = d.T(ihr) * u * u / (3.92262F * th);
        if (m.STBADJUST == 1 && m.STBBULKRN == 0) d.MOL(ihr) = std::max(d.MOL(ihr), 1100.0F * u * u);
    } else {
        d.MOL(ihr) = -99999.0F;
        d.HFLUX(ihr) = -999.0F;
    }
    if (!f.gotnet && differs(d.HFLUX(ihr), -999.0F)) {
        // Works back from the flux when net radiation was not measured: HFLUX -40 with a Bowen
        // ratio of 1 gives -40 * 2 / 0.9, about -88.9.
        d.RN(ihr) = d.HFLUX(ihr) * (1.0F + 1.0F / d.BOWEN(ihr)) / 0.9F;
        f.gotnet = true;
    }
    if (f.gotnet && d.RN(ihr) > 0.0F) {
        msg("I77", "(A,F6.1,A,I3)", {" Net radiation (", d.RN(ihr), ") invalid for SBL hr: ", ihr});
    }
}

void Pass::mechanical_height(int ihr)
{
    const Onsite& o = s.onsite;
    const bool have_u = differs(d.USTAR(ihr), -9.0F);
    if (!have_u && !o.declared(MHGT)) return;
    float zi = have_u ? std::min(sblht(d.USTAR(ihr)), ZIMAX) : -999.0F;
    bool osmix = false;
    if (o.declared(MHGT) && differs(o.OSSOBS(ihr, MHGT), o.missing(MHGT))) {
        osmix = true;
        // A measured height is the mechanical one in a stable hour and the convective one
        // otherwise. In the second case ZIMECH still takes the height from USTAR, or -999 when
        // there is no USTAR.
        if (d.MOL(ihr) > 0.0F) {
            zi = std::min(o.OSSOBS(ihr, MHGT), ZIMAX);
        } else {
            d.ZICONV(ihr) = o.OSSOBS(ihr, MHGT);
        }
    }
    // An hour with a measured height bypasses the smoothing. A smoothed height that is not
    // positive leaves ZIMECH missing.
    if (osmix) {
        d.ZIMECH(ihr) = zi;
    } else if (have_u) {
        float zis = 0.0F;
        smthzi(s, ihr, zi, d.USTAR(ihr), zis);
        if (zis > 0.0F) d.ZIMECH(ihr) = zis;
    }
}

}  // namespace

void reset_day(State& s)
{
    MetDay& d = s.day;
    // The later steps recognise missing values by comparing with these same codes, so a code
    // changed here must change there and in the record fields of the output.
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
    d.CCVRMISS = static_cast<int>(std::lround(s.onsite.missing(TSKC)));
    // Needs CCVRMISS from the line above, which follows the onsite missing code for TSKC rather
    // than a fixed number.
    d.CCVR.fill(d.CCVRMISS);
    for (auto* a : {&d.OSWNDFLG, &d.A1WNDFLG, &d.SFWNDFLG, &d.ITMPSUB, &d.ITMPNOPER, &d.ICCVSUB, &d.ICCVNOPER, &d.PBL,
                    &d.GOTWND, &d.CALMFLG, &d.MISSFLG, &d.GOTTMP, &d.GOTOSTMP, &d.GOTSKY}) {
        a->fill(0);
    }
    d.MFLAG.fill("   ");
    d.ANGD.fill(0.0F);
    d.ACRT.fill(0.0F);
    d.NCALM = d.NMISSWND = d.NCCSUB = d.NTMPSUB = 0;
}

void mppbl(State& s, int& istat)
{
    // Set before the pass because a day without surface data returns without touching it.
    istat = 2;
    reset_day(s);
    Pass(s, istat).day();
}

}  // namespace skyvan
