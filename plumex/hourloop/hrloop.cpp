// The hour loop.
#include "plumex/hourloop/hrloop.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io.hpp"
#include "plumex/framework/debug.hpp"
#include "plumex/framework/hrqread.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"
#include "plumex/hourloop/background.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/ozone.hpp"
#include "plumex/hourloop/prtday.hpp"
#include "plumex/hourloop/runfiles.hpp"
#include "plumex/hourloop/yearend.hpp"
#include "plumex/met/metdat.hpp"
#include "plumex/met/metext.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/results/hivals.hpp"
#include "plumex/results/maxdaily.hpp"
#include "plumex/results/sums.hpp"
#include "plumex/sources/calc.hpp"

namespace plumex {

HourRoutines hour_routines(const YearEndOutput& out)
{
    return {metext, metsum, hrqread, hrqext, bgext, o3ext,
            [](State& s, Work& w) { calc(s, w); },
            pvmrm_calc, olm_calc, arm2_calc,
            aver, hivals, maxfil, postfl, qrnxfl, prtday,
            mxdlyfl, rsdump, [out](State& s) { chk_endyr(s, out); }};
}

void hrloop(State& s, const YearEndOutput& out) { hrloop(s, hour_routines(out)); }

std::uint8_t hourly_stores(const State& s, int isrc)
{
    std::uint8_t k = STORE_QS;
    const bool sigmas = s.src.L_HRLYSIG(isrc);
    switch (s.src.SRCKIND(isrc)) {
    case SourceKind::point:
    case SourceKind::pointcap:
    case SourceKind::pointhor: k |= STORE_TS_VS; break;
    case SourceKind::volume:
        if (sigmas) k |= STORE_HS | STORE_SYINI | STORE_SZINI;
        break;
    case SourceKind::area:
    case SourceKind::areapoly:
    case SourceKind::areacirc:
    case SourceKind::line:
        if (sigmas) k |= STORE_HS | STORE_SZINI;
        break;
    case SourceKind::buoyline: k |= STORE_FP; break;
    default: break;
    }
    // Only the stores that the run allocated.
    const HourStores& h = s.hs;
    const std::pair<bool, std::uint8_t> kept[] = {
        {h.AAQS.allocated(), STORE_QS}, {h.AATS.allocated() && h.AAVS.allocated(), STORE_TS_VS},
        {h.AAHS.allocated(), STORE_HS}, {h.AASYINI.allocated(), STORE_SYINI},
        {h.AASZINI.allocated(), STORE_SZINI}, {h.AAFP.allocated(), STORE_FP}};
    for (const auto& [allocated, bit] : kept) {
        if (!allocated) k &= static_cast<std::uint8_t>(~bit);
    }
    return k;
}

void no2_conversion(State& s, const HourRoutines& r, Work& w)
{
    const Options& o = s.opt;
    if (o.PVMRM) {
        if (o.PSDCREDIT) {
            r.pvmrm_calc(s, w, PvmrmSources::naaqsrc);
            r.pvmrm_calc(s, w, PvmrmSources::allbase);
        } else {
            r.pvmrm_calc(s, w, PvmrmSources::allsrcs);
        }
    } else if (o.OLM) {
        r.olm_calc(s);
    } else if (o.ARM2) {
        r.arm2_calc(s);
    }
}

void clear_source_hour(State& s, Work& w, bool no2)
{
    w.HRVAL.fill(0.0);
    w.QORVAL.fill(0.0);
    w.PRMVAL.fill(0.0);
    if (!no2) return;
    s.calc.CHI.fill(0.0);
    if (s.opt.PSDCREDIT) {
        s.calc.ABVAL.fill(0.0);
        s.calc.BCVAL.fill(0.0);
    }
}

void trace_header(State& s, std::string& text, std::span<const platform::Value> rule,
                  std::span<const platform::Value> line, std::string_view modnam)
{
    text.clear();
    platform::write_list({}, text);
    platform::write_list(rule, text);
    platform::write_list(line, text);
    platform::write_list(rule, text);
    const int unit = s.fil.DBGUNT;
    if (s.io.units.write_text(unit, text) == platform::Status::io_error ||
        s.io.units.flush(unit) == platform::Status::io_error)
        debug_write_failed(s, modnam, unit);
}

void zero_mixing_height(State& s, std::string_view modnam)
{
    const Record rec(s, modnam);
    rec.info("470", rec.detail("(I8.8)", {s.met.KURDAT}));
}

namespace {

constexpr std::string_view MODNAM = "HRLOOP";
constexpr int SCREEN = platform::screen_unit;
constexpr int LAST_END_DATE = 2147123123;  // an IEDATE above it: no end date given
constexpr int MONTH_HOURS = 720;           // KAVE of the MONTH period
constexpr int QRNX_BUFFER = 100;           // values of a QRNXFILE record pair
// The ozone of an hour whose ozone is missing, as the MAXDCONT pass finds
// it in its store.
constexpr double MISSING_OZONE = -999.0;

struct HourlySource {
    int isrc;
    std::uint8_t stores;
};

// What the loop decodes once, before the first hour.
struct Loop {
    const platform::Format* day_line = nullptr;   // progress line of a day
    const platform::Format* hour_line = nullptr;  // progress line of an hour (NOCHKD)
    std::vector<HourlySource> hourly;             // the HOURLY sources, in input order
    bool design = false;     // daily maxima of design values: PM25AVE, NO2AVE or SO2AVE
    bool year_end = false;   // the year-end step applies
    bool no2 = false;        // PVMRM, OLM or ARM2
    bool maxdcont = false;   // the MAXDCONT stores are kept
    int ndays = 0;           // days since the last restart save
};

Loop loop_setup(State& s)
{
    const Options& o = s.opt;
    Loop l;
    l.day_line = s.io.format("('+','Now Processing Data For Day No. ',I4,' of ',I4)");
    l.hour_line = s.io.format("('+','Now Processing Data For     ',I8.8)");
    for (int i = 1; i <= s.src.NUMSRC; ++i) {
        if (s.src.QFLAG(i) == "HOURLY") l.hourly.push_back({i, hourly_stores(s, i)});
    }
    l.design = o.PM25AVE || o.NO2AVE || o.SO2AVE;
    l.year_end = l.design || o.ANNUAL || s.ctl.MULTYR;
    l.no2 = o.PVMRM || o.OLM || o.ARM2;
    l.maxdcont = s.out.L_MAXDCONT;
    return l;
}

// The hour of a resumed run lies at or before its restart date: the run
// that saved the file modelled it. It counts as an hour before the start.
bool modelled_before(const State& s)
{
    return s.hr.IRSDATE != 0 && s.met.FULLDATE <= s.hr.IRSDATE;
}

// The hour lies in the processing window: between the start and end dates,
// after the restart date, on a day to be processed.
bool in_window(const State& s)
{
    const Met& m = s.met;
    if (m.FULLDATE < m.ISDATE || m.FULLDATE > m.IEDATE || m.JDAY < 1 || m.JDAY > 366) return false;
    if (modelled_before(s)) return false;
    const auto j = static_cast<std::size_t>(m.JDAY - 1);
    return (m.L_LEAPYEAR ? m.IPROCL[j] : m.IPROC[j]) == 1;
}

// The hour is kept in the MAXDCONT stores at row (IHR_NDX, IYR_NDX).
bool storing(const State& s, const Loop& l)
{
    return l.maxdcont && !s.ctl.RSTINP && s.met.FULLDATE >= s.met.ISDATE;
}

void store_source(State& s, const HourlySource& h)
{
    HourStores& a = s.hs;
    const Sources& c = s.src;
    const int i = s.met.IHR_NDX, y = s.met.IYR_NDX, k = h.isrc;
    if (h.stores & STORE_QS) a.AAQS(i, y, k) = c.AQS(k);
    if (h.stores & STORE_TS_VS) {
        a.AATS(i, y, k) = c.ATS(k);
        a.AAVS(i, y, k) = c.AVS(k);
    }
    if (h.stores & STORE_HS) a.AAHS(i, y, k) = c.AHS(k);
    if (h.stores & STORE_SYINI) a.AASYINI(i, y, k) = c.ASYINI(k);
    if (h.stores & STORE_SZINI) a.AASZINI(i, y, k) = c.ASZINI(k);
    if (h.stores & STORE_FP) a.AAFP(i, y, k) = c.AFP(k);
}

// The hour's record of every HOURLY source. False when the loop is to be
// left (RUNERR).
bool hourly_emissions(State& s, const HourRoutines& r, const Loop& l)
{
    const bool store = storing(s, l);
    for (const HourlySource& h : l.hourly) {
        ++s.hr.IQLINE;
        // A record that ended before its date leaves the previous record's
        // FULLHRQ, which is not compared: the reader has said why.
        const bool dated = r.hrqread(s, h.isrc);
        const Record rec(s, MODNAM);
        if (s.hr.HRQ_EOF) {
            rec.fatal("580", "HOUREMIS");
        } else if (dated && s.hr.FULLHRQ != s.met.FULLDATE) {
            rec.fatal("455", rec.detail("(I10.10)", {s.met.FULLDATE}));
        } else if (!s.msg.RUNERR) {
            r.hrqext(s, h.isrc);
        }
        if (store) store_source(s, h);
    }
    s.rs.ILINE = s.met.ILINE;  // the met reader's line again
    return !s.msg.RUNERR;
}

using HourlyFileReader = std::function<void(State&, int&, Text<5>&, Text<5>&)>;

// The hour's records of the hourly background or ozone files through
// read, counted in line, the end of a file in ended. False after the
// message of a failure, with the hint made of the file kind and the sector
// label under hint_format: E580 at the end of a file, E510 after a read
// error; either sets RUNERR.
bool read_hourly_file(State& s, const HourlyFileReader& read, int& line, const bool& ended,
                      std::string_view hint_format)
{
    int error = 0;
    Text<5> readerr, enderr;
    ++line;
    if (!ended) read(s, error, readerr, enderr);
    if (!ended && error == 0) return true;
    const Record rec(s, MODNAM);
    if (ended) {
        rec.error("580", rec.detail(hint_format, {enderr.view()}));
    } else {
        rec.error("510", rec.detail(hint_format, {readerr.view()}));
    }
    s.msg.RUNERR = true;
    return false;
}

// The hour's background. False when the loop is to be left.
bool background(State& s, const HourRoutines& r, const Loop& l)
{
    Background& bg = s.bg;
    double& conc = s.hr.BGCONC;
    if (bg.L_BGHOURLY) {
        if (!read_hourly_file(s, r.bgext, s.hr.IBLINE, s.hr.BG_EOF, "('BGFILE ',A5)")) return false;
    } else {
        const int k = bg.IBGSECT;
        conc = k >= 1 && k <= NSECTS && bg.L_BGVALUES[static_cast<std::size_t>(k - 1)] ? bgval(s, k)
                                                                                         : 0.0;
    }
    if (s.msg.RUNERR) return false;
    if (storing(s, l)) s.hs.ABGCONC(s.met.IHR_NDX, s.met.IYR_NDX) = conc;
    return true;
}

// The hour's ozone. False when the loop is to be left.
bool ozone(State& s, const HourRoutines& r, const Loop& l)
{
    Ozone& o3 = s.o3;
    double& conc = s.hr.O3CONC;
    if (o3.L_O3HOURLY) {
        read_hourly_file(s, r.o3ext, s.hr.IOLINE, s.hr.O3_EOF, "('O3FILE ',A5)");
    } else {
        const int k = o3.IO3SECT;
        conc = 0.0;
        if (k >= 1 && k <= NSECTS) {
            const auto j = static_cast<std::size_t>(k - 1);
            if (o3.L_O3VALUES[j]) {
                conc = ozonvals(s, k);
            } else if (o3.L_O3VAL[j]) {
                conc = o3.O3BACK[j];
            }
        }
    }
    if (storing(s, l)) {
        s.hs.AO3CONC(s.met.IHR_NDX, s.met.IYR_NDX) = s.hr.O3MISS ? MISSING_OZONE : conc;
    }
    return !s.msg.RUNERR;
}

void progress_line(State& s, const Loop& l)
{
    const Met& m = s.met;
    if (!s.opt.NOCHKD) {
        if (m.IHOUR != 1 && m.ILINE != 1) return;
        const platform::Value items[] = {m.JDAY, m.IYR};
        s.io.put(SCREEN, *l.day_line, items);
    } else {
        const platform::Value items[] = {m.KURDAT};
        s.io.put(SCREEN, *l.hour_line, items);
    }
}

// Whether the hour is a SCIM sample (SCIMHR), counting it in NSKIPTOT and
// writing the sampled met of a sample.
bool scim_sample(State& s, const HourRoutines& r)
{
    Options& o = s.opt;
    const Met& m = s.met;
    const int line = m.ILINE;
    ++s.res.NSKIPTOT;
    o.SCIMHR = false;
    if (line <= 24 && m.IHOUR == m.NREGSTART) {
        o.SCIMHR = true;
        s.met.IFIRSTHR = line;
    } else if (line > m.NREGSTART && m.NREGINT > 0 && (line - s.met.IFIRSTHR) % m.NREGINT == 0) {
        o.SCIMHR = true;
    }
    if (o.SCIMHR && o.SCIMOUT) r.metsum(s);
    return o.SCIMHR;
}

enum class HourKind : std::uint8_t { calm, missing, other };

// The hour into the counts of the periods, of the PERIOD/ANNUAL averages
// and of the season-by-hour averages.
void count_hour(State& s, HourKind kind)
{
    const Options& o = s.opt;
    const Met& m = s.met;
    Results& r = s.res;
    const bool calm = kind == HourKind::calm, missing = kind == HourKind::missing;
    for (int a = 1; a <= o.NUMAVE; ++a) {
        ++r.NUMHRS(a);
        if (calm) ++r.NUMCLM(a);
        if (missing) ++r.NUMMSG(a);
    }
    if ((o.PERIOD || o.ANNUAL) && (!o.SCIM || o.SCIMHR)) {
        ++r.IANHRS;
        if (calm) ++r.IANCLM;
        if (missing) ++r.IANMSG;
    }
    if (s.out.SEASONHR && m.ISEAS >= 1 && m.ISEAS <= 4 && m.IHOUR >= 1 && m.IHOUR <= 24) {
        const auto i = static_cast<std::size_t>(m.ISEAS - 1), h = static_cast<std::size_t>(m.IHOUR - 1);
        ++r.NSEAHR[i][h];
        if (calm || missing) ++r.NSEACM[i][h];
    }
}

// The hour's header on the model trace.
void debug_header(State& s, std::string& text)
{
    constexpr std::string_view dashes = "--------------------------------";  // 32
    const platform::Value rule[] = {dashes, dashes.substr(0, 20)};
    const platform::Value date[] = {"---  JDAY, IHOUR =  ", s.met.JDAY, s.met.IHOUR};
    trace_header(s, text, rule, date, MODNAM);
}

bool period_ends(const State& s, int iave)
{
    const int k = s.opt.KAVE(iave);
    return (k >= 1 && s.met.IHOUR % k == 0) || (k == MONTH_HOURS && s.met.ENDMON);
}

// The day's maximum of each receptor and group: the period's value when
// it is greater than the maximum so far.
void daily_maximum(State& s, int iave)
{
    Results& r = s.res;
    const int hour = s.met.IHOUR;
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        for (int i = 1; i <= s.rec.NUMREC; ++i) {
            const double v = r.AVEVAL(i, g, iave, 1);
            if (v > r.MXDVAL(i, g)) {
                r.MXDVAL(i, g) = v;
                r.IMXDHR(i, g) = hour;
            }
        }
    }
}

// The period's sums, every receptor, group and output type, back to 0.
void clear_period(State& s, int iave)
{
    Array<double>& a = s.res.AVEVAL;
    if (a.size() == 0) return;
    const long long n = a.extent(1) * a.extent(2);
    for (int t = 1; t <= s.opt.NUMTYP; ++t) std::fill_n(&a(1, 1, iave, t), n, 0.0);
}

void end_of_period(State& s, const HourRoutines& r, int iave)
{
    Options& o = s.opt;
    const Output& u = s.out;
    const int kave = o.KAVE(iave);
    if (o.CONC) r.aver(s, iave);
    r.hivals(s, iave);
    if ((o.NO2AVE || o.SO2AVE) && kave == 1) daily_maximum(s, iave);
    if (o.PM25AVE && s.met.IHOUR % 24 == 0 && kave == 24) daily_maximum(s, iave);
    if (u.DAYTAB && u.IDYTAB(iave) == 1) {
        for (o.ITYP = 1; o.ITYP <= o.NUMTYP; ++o.ITYP) r.prtday(s, iave, o.ITYP);
    }
    if (u.MXFILE) r.maxfil(s, iave);
    if (u.PPFILE) r.postfl(s, iave);
    if (u.QXFILE) r.qrnxfl(s, iave);
    clear_period(s, iave);
}

// The values of the hour back to 0: the source values and the hour's
// background tallies.
void clear_hour(State& s, Work& w, const Loop& l)
{
    clear_source_hour(s, w, l.no2);
    s.res.BACKAVE.fill(0.0);
    s.ev.BACKHR.fill(0.0);
}

void modelled_hour(State& s, const HourRoutines& r, Loop& l, Work& w, std::string& text)
{
    const Options& o = s.opt;
    const Met& m = s.met;
    if (m.CLMHR && o.CLMPRO) {
        count_hour(s, HourKind::calm);
    } else if (m.MSGHR && o.MSGPRO) {
        count_hour(s, HourKind::missing);
    } else {
        count_hour(s, HourKind::other);
        if (m.ZI <= 0.0) {
            zero_mixing_height(s, MODNAM);
        } else {
            s.hr.CALCS = true;
            if (s.ctl.DEBUG) debug_header(s, text);
            r.calc(s, w);
        }
        if (!m.CLMHR && !m.MSGHR) no2_conversion(s, r, w);
        // Under an NO2 method the evaluation-file records of the hour
        // follow its conversion.
        if (l.no2) evalfl_held(s);
    }

    for (int a = 1; a <= o.NUMAVE; ++a) {
        if (period_ends(s, a)) end_of_period(s, r, a);
    }
    if (l.design && m.IHOUR % 24 == 0) r.mxdlyfl(s);
    if (s.ctl.RSTSAV && m.IHOUR == 24 && ++l.ndays == s.ctl.INCRST) {
        r.rsdump(s);
        l.ndays = 0;
    }
    clear_hour(s, w, l);
}

void year_end_step(State& s, const HourRoutines& r, const Loop& l)
{
    const Met& m = s.met;
    if (m.END_OF_FILE || s.opt.NOCHKD || s.opt.L_WARNCHKD || !l.year_end) return;
    if (m.FULLDATE > m.ISDATE) {
        r.chk_endyr(s);
    } else if (m.FULLDATE == m.ISDATE) {
        ++s.hr.NREMAIN;
    }
}

void end_of_hour(State& s)
{
    Met& m = s.met;
    s.hr.CALCS = false;
    m.ENDMON = false;
    m.PREC2 = m.PREC1;
    m.PREC1 = m.PRATE;
}

// One hour. False when the loop is to be left.
bool hour(State& s, const HourRoutines& r, Loop& l, Work& w, std::string& text)
{
    const Met& m = s.met;
    const bool& eof = m.END_OF_FILE;
    r.metext(s);
    if (s.msg.RUNERR) return false;

    const bool window = in_window(s);
    if (eof) {
        // The data end before the end date: E478 with the last hour when
        // they end before a STARTEND window even starts.
        const Record rec(s, MODNAM);
        if (given(s, MeSlot::STARTEND) && m.FULLDATE < m.ISDATE) {
            rec.error("478", rec.detail("(I10.10)", {m.FULLDATE}));
        } else if (m.IEDATE <= LAST_END_DATE && m.FULLDATE < m.IEDATE) {
            rec.error("580", "MET-DATA");
        }
        return false;
    }
    if (window) {
        ++s.hr.NTOTHRS;
    } else if (m.FULLDATE > m.IEDATE) {
        return false;
    }

    if (s.src.HOURLY && !hourly_emissions(s, r, l)) return false;
    // The background and ozone readers record under their own lines; the
    // met reader's line is the hour's again after them.
    if (s.bg.L_BACKGRND && !background(s, r, l)) {
        s.rs.ILINE = m.ILINE;
        return false;
    }
    const bool ozone_ok = !(s.opt.PVMRM || s.opt.OLM) || ozone(s, r, l);
    s.rs.ILINE = m.ILINE;
    if (!ozone_ok) return false;

    progress_line(s, l);
    if (s.opt.SCIM && !eof && !scim_sample(s, r)) {
        r.chk_endyr(s);
        return true;
    }

    if (m.FULLDATE >= m.ISDATE && !modelled_before(s)) {
        if (window && !eof && !s.msg.RUNERR) modelled_hour(s, r, l, w, text);
        year_end_step(s, r, l);
    }
    end_of_hour(s);
    return true;
}

// The values that the QRNXFILE buffers still hold, each period's buffer
// filled up with zeros, and the files closed.
void qrnx_flush(State& s)
{
    Output& u = s.out;
    if (!u.QXFILE) return;
    platform::RecordWriter codes, values;
    for (int a = 1; a <= s.opt.NUMAVE; ++a) {
        if (u.IQRNFL(a) != 1) continue;
        for (int k = std::max(u.IPAIR(a), 0) + 1; k <= QRNX_BUFFER; ++k) {
            u.IDCONC(a, k) = 0;
            u.QXCONC(a, k) = 0.0;
        }
        codes.clear();
        values.clear();
        for (int k = 1; k <= QRNX_BUFFER; ++k) {
            codes.i4(u.IDCONC(a, k));
            values.r8(u.QXCONC(a, k));
        }
        const int unit = u.IQXUNT(a);
        const bool written = platform::ok(s.io.units.write_record(unit, codes.bytes())) &&
                             platform::ok(s.io.units.write_record(unit, values.bytes()));
        if (!written) {
            const Record rec(s, MODNAM);
            rec.fatal("520", rec.detail("('QRNFL',I3.3)", {unit}));
        }
        platform::ignore(s.io.units.close(unit), "a failed close is recorded as a refused write");
    }
}

}  // namespace

void hrloop(State& s, const HourRoutines& r)
{
    Met& m = s.met;
    Loop l = loop_setup(s);
    Work w;
    size_work(s, w);
    std::string text;  // the records of the model trace's hour header

    m.END_OF_FILE = false;
    s.hr.HRQ_EOF = s.hr.O3_EOF = s.hr.BG_EOF = false;
    s.urb.L_MORNINGTRANS.fill(false);
    m.KURDAT = m.KURPFL = m.FULLDATE = 0;
    while (m.FULLDATE <= m.IEDATE && !m.END_OF_FILE) {
        if (!hour(s, r, l, w, text)) break;
    }

    qrnx_flush(s);
    s.io.put(SCREEN, "('+','Now Processing Output Options               ')");
}

}  // namespace plumex
