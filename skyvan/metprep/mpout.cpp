#include "skyvan/metprep/mpout.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/date_key.hpp"
#include "common/text.hpp"
#include "common/text_io.hpp"
#include "skyvan/framework/errhdl.hpp"
#include "skyvan/metprep/metprep.hpp"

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


// A numeric field of a record that plumex reads: the name of its value,
// its edit descriptor as a format and the value written in its place when
// the value cannot be written (none when the field has no missing code).
struct Field {
    std::string_view name;
    std::string_view edit;
    std::optional<double> missing;
};

// The records of one file for the current day, formatted before any is
// written. plumex reads them as numbers, so a value that is no finite
// number or is too wide for its field (asterisks) would stop it one
// program later: such a value is written as its field's missing value,
// with W84 naming it; in a field without a missing code it is E84, the
// day's records are not written and the stage stops.
class DayRecords {
public:
    DayRecords(State& s, std::string_view file)
        : s_(s), file_(file), key_(common::day_key(s.day.MPYR, s.day.MPMO, s.day.MPDY))
    {
    }

    // One record of the hour ihr (and tower level lev when above 0) under
    // fmt; fields describe the first items in order. False when a value
    // without a missing code cannot be written.
    bool add(std::string_view fmt, std::initializer_list<platform::Value> list, std::span<const Field> fields,
             int ihr, int lev = 0)
    {
        // The record is formatted once; only a record with a value that is
        // no finite number or that the write reports as asterisks is
        // checked field by field, to name each such value.
        const std::span<const platform::Value> items(list.begin(), list.size());
        const platform::Format* parsed = s_.io.format(fmt);
        if (parsed && finite(items, fields.size())) {
            const std::size_t start = text_.size();
            bool overflowed = false;
            platform::ignore(platform::write_formatted(*parsed, items, text_, &overflowed),
                             "a field that does not take its item is written as asterisks, tested");
            if (!overflowed) return true;
            text_.resize(start);
        }
        std::vector<platform::Value> fitted(list);
        if (!fit_fields(fitted, fields, ihr, lev)) return false;
        if (parsed)
            platform::ignore(platform::write_formatted(*parsed, fitted, text_),
                             "every field fits, tested above");
        return true;
    }

    void write(int unit) { s_.io.put_text(unit, text_); }

private:
    // Each field's value that cannot be written becomes its missing value
    // with W84; false, with E84, at the first whose field has no missing
    // code or one that cannot be written either.
    bool fit_fields(std::vector<platform::Value>& items, std::span<const Field> fields, int ihr, int lev)
    {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const Field& f = fields[k];
            platform::Value& v = items[k];
            if (writable(f.edit, v)) continue;
            std::string at(" ");
            at.append(f.name).append(" = ").append(value_text(v));
            at.append(" does not fit ").append(f.edit.substr(1, f.edit.size() - 2));
            at.append(" in the ").append(file_).append(" file at hour: ");
            at.append(common::write_text<3>(s_.io.formats, "(I3.2)", {ihr}).view());
            if (lev > 0) at.append(", level ").append(std::to_string(lev));
            if (!f.missing || !writable(f.edit, missing_value(v, *f.missing))) {
                errhdl(s_, key_, "METPREP", "E84", " MPOUT", at.append("; the field has no missing code"));
                return false;
            }
            v = missing_value(v, *f.missing);
            errhdl(s_, key_, "METPREP", "W84", " MPOUT", at.append("; written missing"));
        }
        return true;
    }
    // Whether the first n items are integers or finite numbers.
    static bool finite(std::span<const platform::Value> items, std::size_t n)
    {
        for (std::size_t k = 0; k < n; ++k) {
            const platform::Value& v = items[k];
            if (v.kind != platform::Value::Kind::integer && !std::isfinite(v.d)) return false;
        }
        return true;
    }
    // Whether v is written under edit as a number plumex reads.
    bool writable(std::string_view edit, const platform::Value& v)
    {
        if (v.kind != platform::Value::Kind::integer && !std::isfinite(v.d)) return false;
        const platform::Format* parsed = s_.io.format(edit);
        if (!parsed) return false;
        std::string out;
        bool overflowed = false;
        platform::ignore(platform::write_formatted(*parsed, std::span<const platform::Value>(&v, 1), out, &overflowed),
                         "a field that does not take its item is written as asterisks, tested");
        return !overflowed;
    }
    // The missing value m of the kind of v.
    static platform::Value missing_value(const platform::Value& v, double m)
    {
        if (v.kind == platform::Value::Kind::integer) return platform::Value(static_cast<long long>(std::llround(m)));
        return platform::Value(static_cast<float>(m));
    }
    std::string value_text(const platform::Value& v)
    {
        const bool integer = v.kind == platform::Value::Kind::integer;
        return std::string(common::triml(common::trimr(
            common::write_text<40>(s_.io.formats, integer ? "(I20)" : "(G14.6)", {v}).view())));
    }

    State& s_;
    std::string_view file_;
    int key_;
    std::string text_;
};

constexpr std::string_view HOURLY_FORMAT =
    "(3(I2,1X),I3,1X,I2,1X,F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F7.4,1X,2(F6.2,1X),F7.2,1X,"
    "4(F6.1,1X),I5,1X,F6.2,1X,2(F6.0,1X),I5,1X,A7,1X,A12)";

// The numeric fields of the hourly record, each with the value the file
// holds for a missing one; the precipitation code's is that of a missing
// present weather, the cloud cover's the day's cloud-cover missing code.
std::array<Field, 25> hourly_fields(const MetDay& d)
{
    return {{{"MPYR", "(I2)", {}},          {"MPMO", "(I2)", {}},          {"MPDY", "(I2)", {}},
             {"MPJDY", "(I3)", {}},         {"hour", "(I2)", {}},          {"HFLUX", "(F6.1)", -999.0},
             {"USTAR", "(F6.3)", -9.0},     {"WSTAR", "(F6.3)", -9.0},     {"VPTG", "(F6.3)", -9.0},
             {"ZICONV", "(F5.0)", -999.0},  {"ZIMECH", "(F5.0)", -999.0},  {"MOL", "(F8.1)", -99999.0},
             {"Z0", "(F7.4)", -9.0},        {"BOWEN", "(F6.2)", -9.0},     {"ALBEDO", "(F6.2)", -9.0},
             {"WSPD", "(F7.2)", 999.0},     {"WDIR", "(F6.1)", 999.0},     {"ZREF", "(F6.1)", -9.0},
             {"T", "(F6.1)", 999.0},        {"ZTREF", "(F6.1)", -9.0},     {"IPCODE", "(I5)", 9999.0},
             {"PAMT", "(F6.2)", -9.0},      {"RH", "(F6.0)", 999.0},       {"P", "(F6.0)", 99999.0},
             {"CCVR", "(I5)", static_cast<double>(d.CCVRMISS)}}};
}

bool hourly_records(State& s, DayRecords& out)
{
    const MetDay& d = s.day;
    const std::array<Field, 25> fields = hourly_fields(d);
    for (int ihr = 1; ihr <= 24; ++ihr) {
        const std::string wind = wind_flag(s, ihr), subs = substitution_flags(s, ihr);
        if (!out.add(HOURLY_FORMAT,
                     {d.MPYR, d.MPMO, d.MPDY, d.MPJDY, ihr, d.HFLUX(ihr), d.USTAR(ihr), d.WSTAR(ihr), d.VPTG(ihr),
                      d.ZICONV(ihr), d.ZIMECH(ihr), d.MOL(ihr), d.Z0(ihr), d.BOWEN(ihr), d.ALBEDO(ihr), d.WSPD(ihr),
                      d.WDIR(ihr), d.ZREF(ihr), d.T(ihr), d.ZTREF(ihr), d.IPCODE(ihr), d.PAMT(ihr), d.RH(ihr),
                      d.P(ihr), d.CCVR(ihr), wind, subs},
                     fields, ihr)) {
            return false;
        }
    }
    return true;
}

std::string label(const MetDay& d, int ihr) { return common::fit(d.MFLAG(ihr), 3); }

void debug_table(State& s, int imodel)
{
    const MetDay& d = s.day;
    const int u = SURFACE_FILE_UNIT;
    const int yy = d.MPYR, mm = d.MPMO, dd = d.MPDY;
    if (imodel == 2) {
        s.io.put(u, "(/,' The following is debug(1) output for ',I2.2,'/',I2.2,'/',I2.2,/)", {mm, dd, yy});
        s.io.put(u, "(' JDY  HR    PBL  FLAG CCVR  TMPD    ALBEDO  ACRIT   ANGLE       GRAD    NRAD    HFLUX ',/)");
        for (int ihr = 1; ihr <= 24; ++ihr) {
            s.io.put(u, "( 2I4, 4X, A3, 2I5, F8.0, F8.2, 2F8.1, 2F8.0, F8.1)",
                     {d.MPJDY, ihr, label(d, ihr), d.PBL(ihr), d.CCVR(ihr), d.T(ihr), d.ALBEDO(ihr), d.ACRT(ihr),
                      d.ANGD(ihr), d.QR(ihr), d.RN(ihr), d.HFLUX(ihr)});
        }
    } else if (imodel == 3) {
        s.io.put(u, "(/,' The following is debug(2) output for ',I2.2,'/',I2.2,'/',I2.2,/,"
                    "' Time of sunrise (TSR) = ',F4.1,/,' Time of sunset  (TSS) = ',F4.1,/,/)",
                 {mm, dd, yy, d.TSR, d.TSS});
        s.io.put(u, "(' JDY  HR   PBL CCVR GRAD   NRAD FLAG  HFLUX   CBL    WSPD    SBL   THSTAR   USTAR    MOL ',/)");
        for (int ihr = 1; ihr <= 24; ++ihr) {
            s.io.put(u, "( 2I4, 3X, A3, I4, 2F7.0, I4, 2(F7.1, F7.0), 2F8.4, F8.1)",
                     {d.MPJDY, ihr, label(d, ihr), d.CCVR(ihr), d.QR(ihr), d.RN(ihr), d.PBL(ihr), d.HFLUX(ihr),
                      d.ZICONV(ihr), d.WSPD(ihr), d.ZIMECH(ihr), d.THSTAR(ihr), d.USTAR(ihr), d.MOL(ihr)});
        }
    } else {
        s.io.put(u, "(/,' The following is debug(3) output for ',I2.2,'/',I2.2,'/',I2.2,/)", {mm, dd, yy});
        s.io.put(u, "(' JDY  HR    PBL     Z0   ALBEDO BOWEN   WDIR   WSPD  USTAR       MOL   WSTAR ',/)");
        for (int ihr = 1; ihr <= 24; ++ihr) {
            s.io.put(u, "( 2I4, 4X, A3, F8.3, 2F7.2, F7.0, F7.2, F8.4, F10.1, F8.4)",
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

// The numeric fields of a profile record; the tower values' missing
// values are their ONSITE missing codes, which the file carries.
std::array<Field, 11> profile_fields(const Onsite& o)
{
    return {{{"MPYR", "(I2)", {}},
             {"MPMO", "(I2)", {}},
             {"MPDY", "(I2)", {}},
             {"hour", "(I2)", {}},
             {"HT", "(F7.1)", o.tower_missing(HT)},
             {"top flag", "(I1)", {}},
             {"WD", "(F7.1)", o.tower_missing(WD)},
             {"WS", "(F8.2)", o.tower_missing(WS)},
             {"TT", "(F8.2)", o.tower_missing(TT)},
             {"SA", "(F8.2)", o.tower_missing(SA)},
             {"SW", "(F8.2)", o.tower_missing(SW)}}};
}

bool tower_records(State& s, DayRecords& out, std::span<const Field> fields, int ihr)
{
    const MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const int nl = o.levels();
    for (int lev = 1; lev <= nl; ++lev) {
        if (!out.add(PROFILE_FORMAT,
                     {d.MPYR, d.MPMO, d.MPDY, ihr, o.OSVOBS(ihr, lev, HT), lev == nl ? 1 : 0, o.OSVOBS(ihr, lev, WD),
                      o.OSVOBS(ihr, lev, WS), o.OSVOBS(ihr, lev, TT), o.OSVOBS(ihr, lev, SA), o.OSVOBS(ihr, lev, SW)},
                     fields, ihr, lev)) {
            return false;
        }
    }
    return true;
}

bool profile_records(State& s, DayRecords& out)
{
    const MetDay& d = s.day;
    const Onsite& o = s.onsite;
    const bool osdata = s.stations.OSDATA;
    const std::array<Field, 11> fields = profile_fields(o);
    for (int ihr = 1; ihr <= 24; ++ihr) {
        if (osdata && o.levels() >= 1 && tower_measured(o, ihr)) {
            if (!tower_records(s, out, fields, ihr)) return false;
        } else if (s.metprep.REFSUBNWS == 1) {
            const float tmpd = static_cast<float>(s.mrday.SFOBS(ihr, TMPD)) / 10.0F;
            if (!out.add(PROFILE_FORMAT,
                         {d.MPYR, d.MPMO, d.MPDY, ihr, s.metprep.NWSWINDHT, 1, d.WDIR(ihr), d.WSPD(ihr), tmpd,
                          o.tower_missing(SA), o.tower_missing(SW)},
                         fields, ihr)) {
                return false;
            }
            if (osdata) {
                errhdl(s, common::day_key(d.MPYR, d.MPMO, d.MPDY), "METPREP", "I71", " MPOUT",
                       common::write_text<120>(s.io.formats, "(' NWS data subst''d for ONSITE profile',' at HR: ',I3.2)",
                                               {ihr}).view());
            }
        } else if (!tower_records(s, out, fields, ihr)) {
            return false;
        }
    }
    return true;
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
    s.io.put(SURFACE_FILE_UNIT, "(2X,A8,2X,A8,8X,'  UA_ID: ',A8,'  SF_ID: ',A8,'  OS_ID: ',A8,5X,'VERSION:',A6,A)",
             {common::fit(lattext, 8), common::fit(lontext, 8), s.path(UPPERAIR).SITEID, s.path(SURFACE).SITEID,
              s.path(ONSITE).SITEID, VERSN, tail});
}

void mpout(State& s, int& istat)
{
    const int imodel = s.metprep.IMODEL;
    DayRecords surface(s, "surface"), profile(s, "profile");
    bool written = true;
    if (imodel == 1) {
        written = hourly_records(s, surface);
    } else if (imodel >= 2 && imodel <= 4) {
        debug_table(s, imodel);
    }
    if (!written || !profile_records(s, profile)) {
        istat = STAGE_ERROR;
        return;
    }
    surface.write(SURFACE_FILE_UNIT);
    profile.write(PROFILE_FILE_UNIT);
}

}  // namespace skyvan
