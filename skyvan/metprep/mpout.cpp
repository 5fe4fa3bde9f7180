#include "skyvan/metprep/mpout.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"

namespace skyvan {

namespace {

// The substitution words of the header line: cloud cover, then
// temperature, 8 characters each with one blank between.
std::string substitution_words(const Metprep& m)
{
    const std::string cc = m.CCVRSUB == 0 ? "" : m.CCVRNOPERS == 1 ? "CCNoPers" : "CCVR_Sub";
    const std::string tt = m.TEMPSUB == 0 ? "" : m.TEMPNOPERS == 1 ? "TTNoPers" : "TEMP_Sub";
    std::string words = cc.empty() ? tt : tt.empty() ? cc : cc + " " + tt;
    words.resize(17, ' ');
    return words;
}


void hourly_records(State& s)
{
    const MetDay& d = s.day;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        s.io.write(SURFACE_FILE_UNIT,
                   "(3(I2,1X),I3,1X,I2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F7.4,1X,2(F6.2,1X),F7.2,1X,"
                   "4(F6.1,1X),I5,1X,F6.2,1X,2(F6.0,1X),I5,1X,A7,1X,A12)",
                   {d.MPYR, d.MPMO, d.MPDY, d.MPJDY, ihr, d.HFLUX(ihr), d.USTAR(ihr), d.WSTAR(ihr), d.VPTG(ihr),
                    d.ZICONV(ihr), d.ZIMECH(ihr), d.MOL(ihr), d.Z0(ihr), d.BOWEN(ihr), d.ALBEDO(ihr), d.WSPD(ihr),
                    d.WDIR(ihr), d.ZREF(ihr), d.T(ihr), d.ZTREF(ihr), d.IPCODE(ihr), d.PAMT(ihr), d.RH(ihr), d.P(ihr),
                    d.CCVR(ihr), wind_flag(s, ihr), substitution_flags(s, ihr)});
    }
}

std::string label(const MetDay& d, int ihr) { return common::fit(d.MFLAG(ihr), 3); }

void debug_table(State& s, int imodel)
{
    const MetDay& d = s.day;
    const int u = SURFACE_FILE_UNIT;
    const int yy = d.MPYR, mm = d.MPMO, dd = d.MPDY;
    if (imodel == 2) {
        s.io.write(u, "(/,' The following is debug(1) output for ',I2.2,'/',I2.2,'/',I2.2,/)", {mm, dd, yy});
        s.io.write(u, "(' JDY  HR    PBL  FLAG CCVR  TMPD    ALBEDO  ACRIT   ANGLE       GRAD    NRAD    HFLUX ',/)");
        for (int ihr = 1; ihr <= 24; ++ihr) {
            s.io.write(u, "( 2I4, 4X, A3, 2I5, F8.0, F8.2, 2F8.1, 2F8.0, F8.1)",
                       {d.MPJDY, ihr, label(d, ihr), d.PBL(ihr), d.CCVR(ihr), d.T(ihr), d.ALBEDO(ihr), d.ACRT(ihr),
                        d.ANGD(ihr), d.QR(ihr), d.RN(ihr), d.HFLUX(ihr)});
        }
    } else if (imodel == 3) {
        s.io.write(u, "(/,' The following is debug(2) output for ',I2.2,'/',I2.2,'/',I2.2,/,"
                      "' Time of sunrise (TSR) = ',F4.1,/,' Time of sunset  (TSS) = ',F4.1,/,/)",
                   {mm, dd, yy, d.TSR, d.TSS});
        s.io.write(u, "(' JDY  HR   PBL CCVR GRAD   NRAD FLAG  HFLUX   CBL    WSPD    SBL   THSTAR   USTAR    MOL ',/)");
        for (int ihr = 1; ihr <= 24; ++ihr) {
            s.io.write(u, "( 2I4, 3X, A3, I4, 2F7.0, I4, 2(F7.1, F7.0), 2F8.4, F8.1)",
                       {d.MPJDY, ihr, label(d, ihr), d.CCVR(ihr), d.QR(ihr), d.RN(ihr), d.PBL(ihr), d.HFLUX(ihr),
                        d.ZICONV(ihr), d.WSPD(ihr), d.ZIMECH(ihr), d.THSTAR(ihr), d.USTAR(ihr), d.MOL(ihr)});
        }
    } else {
        s.io.write(u, "(/,' The following is debug(3) output for ',I2.2,'/',I2.2,'/',I2.2,/)", {mm, dd, yy});
        s.io.write(u, "(' JDY  HR    PBL     Z0   ALBEDO BOWEN   WDIR   WSPD  USTAR       MOL   WSTAR ',/)");
        for (int ihr = 1; ihr <= 24; ++ihr) {
            s.io.write(u, "( 2I4, 4X, A3, F8.3, 2F7.2, F7.0, F7.2, F8.4, F10.1, F8.4)",
                       {d.MPJDY, ihr, label(d, ihr), d.Z0(ihr), d.ALBEDO(ihr), d.BOWEN(ihr), d.WDIR(ihr),
                        d.WSPD(ihr), d.USTAR(ihr), d.MOL(ihr), d.WSTAR(ihr)});
        }
    }
}

constexpr std::string_view PROFILE_FORMAT = "(3(I2,1X),I2,1X,F7.1,1X,I1,1X,F7.1,1X,F8.2,3(1X,F8.2))";

// Whether a level of the hour holds a measured tower wind, temperature or
// turbulence value.
bool tower_measured(const Onsite& o, int ihr)
{
    for (int lev = 1; lev <= o.levels(); ++lev) {
        for (int ivar : {WD, WS, TT, SA, SW}) {
            if (std::fabs(o.OSVOBS(ihr, lev, ivar) - o.tower_missing(ivar)) > 0.01F) return true;
        }
    }
    return false;
}

void tower_records(State& s, int ihr)
{
    const MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const int nl = o.levels();
    for (int lev = 1; lev <= nl; ++lev) {
        s.io.write(PROFILE_FILE_UNIT, PROFILE_FORMAT,
                   {d.MPYR, d.MPMO, d.MPDY, ihr, o.OSVOBS(ihr, lev, HT), lev == nl ? 1 : 0, o.OSVOBS(ihr, lev, WD),
                    o.OSVOBS(ihr, lev, WS), o.OSVOBS(ihr, lev, TT), o.OSVOBS(ihr, lev, SA), o.OSVOBS(ihr, lev, SW)});
    }
}

void profile_records(State& s)
{
    const MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const bool osdata = s.stations.OSDATA;
    for (int ihr = 1; ihr <= 24; ++ihr) {
        if (osdata && o.levels() >= 1 && tower_measured(o, ihr)) {
            tower_records(s, ihr);
        } else if (s.metprep.REFSUBNWS == 1) {
            const float tmpd = static_cast<float>(s.mrday.SFOBS(ihr, TMPD)) / 10.0F;
            s.io.write(PROFILE_FILE_UNIT, PROFILE_FORMAT,
                       {d.MPYR, d.MPMO, d.MPDY, ihr, s.metprep.NWSWINDHT, 1, d.WDIR(ihr), d.WSPD(ihr), tmpd,
                        o.tower_missing(SA), o.tower_missing(SW)});
            if (osdata) {
                errhdl(s, common::day_key(d.MPYR, d.MPMO, d.MPDY), "METPREP", "I71", " MPOUT",
                       common::write_text<120>(s.io.formats, "(' NWS data subst''d for ONSITE profile',' at HR: ',I3.2)",
                                               {ihr}).view());
            }
        } else {
            tower_records(s, ihr);
        }
    }
}

}  // namespace

std::string wind_flag(const State& s, int ihr)
{
    if (s.sfchar.KOVADATA == 1) return "KOVA-OS";
    const MetDay& d = s.day;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.mrday.asos(ihr))));
    const bool nws = d.A1WNDFLG(ihr) == 1 || d.SFWNDFLG(ihr) == 1;
    std::string flag = s.metprep.ASOSADJ == 1 && c == 'A' && d.OSWNDFLG(ihr) == 0 && nws ? "ADJ" : "NAD";
    if (d.OSWNDFLG(ihr) == 1) return flag + "-OS ";
    if (d.A1WNDFLG(ihr) == 1) return flag + "-A1 ";
    if (d.SFWNDFLG(ihr) == 1) return flag + "-SFC";
    return flag + "    ";
}

std::string substitution_flags(const State& s, int ihr)
{
    const MetDay& d = s.day;
    const bool tsub = d.ITMPSUB(ihr) == 1, tnoper = d.ITMPNOPER(ihr) == 1;
    const bool csub = d.ICCVSUB(ihr) == 1, cnoper = d.ICCVNOPER(ihr) == 1;
    std::string_view flags;
    if (tsub) {
        flags = csub ? "Sub_CC-TT" : cnoper ? "NoPersC_SubT" : "Sub_TT";
    } else if (tnoper) {
        flags = csub ? "SubC-NoPersT" : cnoper ? "NoPers_CC-TT" : "NoPers_TT";
    } else if (csub) {
        flags = "Sub_CC";
    } else if (cnoper) {
        flags = "NoPers_CC";
    } else if (s.metprep.CCVRSUB == 1 || s.metprep.TEMPSUB == 1) {
        flags = "NoSubs";
    }
    return common::fit(flags, 12);
}

void sfc_header(State& s, std::string_view lattext, std::string_view lontext)
{
    const Metprep& m = s.metprep;
    std::string tail;
    if (m.THR1MGIVEN == 1) {
        tail = common::write_text<27>(s.io.formats, "('   THRESH_1MIN = ',F5.2,' m/s;')", {m.THRSPD1M}).view();
    }
    const bool kova = m.STBBULKRN == 1 && s.sfchar.KOVADATA == 1;
    if (m.STBADJUST == 1) tail += "  ADJ_U*";
    if (m.STBBULKRN == 1) tail += kova ? "  BULKRN/KOVA" : "  BULKRN";
    if (m.STBADJUST == 0 && m.STBBULKRN == 0 && m.THR1MGIVEN == 0) tail += "  ";
    tail += "  " + substitution_words(m);
    if (kova) tail += "  KOVA " + common::fit(s.sfchar.KOVAVERS, 40);
    s.io.write(SURFACE_FILE_UNIT, "(2X,A8,2X,A8,8X,'  UA_ID: ',A8,'  SF_ID: ',A8,'  OS_ID: ',A8,5X,'VERSION:',A6,A)",
               {common::fit(lattext, 8), common::fit(lontext, 8), s.path(UPPERAIR).SITEID, s.path(SURFACE).SITEID,
                s.path(ONSITE).SITEID, VERSN, tail});
}

void mpout(State& s, int&)
{
    const int imodel = s.metprep.IMODEL;
    if (imodel == 1) {
        hourly_records(s);
    } else if (imodel >= 2 && imodel <= 4) {
        debug_table(s, imodel);
    }
    profile_records(s);
}

}  // namespace skyvan
