// The event loop of an event-only run: the met files a day at a time, with
// the day's hourly inputs, and each event of the day recomputed hour by
// hour at its receptor, from the day arrays.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io.hpp"
#include "plumex/event/event.hpp"
#include "plumex/event/evloop.hpp"
#include "plumex/event/evreport.hpp"
#include "plumex/framework/hrqread.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/reset.hpp"
#include "plumex/met/metdata.hpp"
#include "plumex/no2/no2.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/sources/bl_calc.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "EVLOOP";
constexpr int SCREEN = platform::screen_unit;
// The ozone of an hour without ozone, as the NO2 methods take it.
constexpr double MISSING_OZONE = -999.0;

bool no2_method(const Options& o) { return o.ARM2 || o.OLM || o.PVMRM; }

// The event's group, or every source for the NO2 conversion.
bool computed(const State& s, int isrc)
{
    return no2_method(s.opt) || s.grp.IGROUP(isrc, s.ev.IDXEV(s.ev.IEVENT)) == 1;
}

// The background of the hour joins the event's group only.
void event_background(State& s, int igrp)
{
    if (igrp == s.ev.IDXEV(s.ev.IEVENT)) ev_sumback(s);
}

void buoyant_lines(State& s, Work& w)
{
    blevrecp(s, s.ev.IEVENT);
    bl_calc(s, w);
}

// What the loop decodes once.
struct Loop {
    const platform::Format* meread_error = nullptr;
    const platform::Format* hrqread_error = nullptr;
    const platform::Format* bgread_error = nullptr;
    const platform::Format* o3read_error = nullptr;
    const platform::Format* evcalc_error = nullptr;
    const platform::Format* day_line = nullptr;
    std::vector<int> hourly;  // the HOURLY sources, in input order
    bool no2 = false;
    std::string text;  // the records of the model trace's hour header
};

Loop loop_setup(State& s)
{
    Loop l;
    l.meread_error = s.io.format("('+','MEREAD Error For Day No. ',I4,' of ',I4)");
    l.hrqread_error = s.io.format("('+','EV_HRQREAD Error For Day No. ',I4,' of ',I4)");
    l.bgread_error = s.io.format("('+','BGREAD Error For Day No. ',I4,' of ',I4)");
    l.o3read_error = s.io.format("('+','O3READ Error For Day No. ',I4,' of ',I4)");
    l.evcalc_error = s.io.format("('+','EVCALC Error For Day No. ',I4,' of ',I4)");
    l.day_line = s.io.format("('+','Now Processing Events For Day No. ',I4,' of ',I4)");
    for (int i = 1; i <= s.src.NUMSRC; ++i) {
        if (s.src.QFLAG(i) == "HOURLY") l.hourly.push_back(i);
    }
    l.no2 = no2_method(s.opt);
    return l;
}

// A screen line of the day: its day of the year and year.
void day_line(State& s, const platform::Format* fmt)
{
    const platform::Value items[] = {s.met.JDAY, s.met.IYR};
    s.io.put(SCREEN, *fmt, items);
}

// The hour's header on the model trace.
void debug_header(State& s, std::string& text)
{
    constexpr std::string_view dashes = "--------------------------------";  // 32
    const platform::Value rule[] = {dashes, dashes};
    const platform::Value date[] = {"---  IEVENT, JDAY, IHOUR =  ", s.ev.IEVENT, s.met.JDAY, s.met.IHOUR};
    trace_header(s, text, rule, date, MODNAM);
}

// Hour h of the current event.
void event_hour(State& s, const HourRoutines& r, Work& w, Loop& l, int h)
{
    Met& m = s.met;
    Events& e = s.ev;
    const Options& o = s.opt;
    const auto i = static_cast<std::size_t>(h - 1);
    m.IHOUR = m.KHOUR = h;
    if (s.ctl.DEBUG) debug_header(s, l.text);
    s.hr.O3MISS = e.L_AO3MISS[i];
    // An hour the day's files lacked counts as missing, whatever MSGPRO
    // says: it has nothing to restore.
    if (!s.hs.HOUR_READ[i]) {
        ++e.EV_NUMHRS;
        ++e.EV_NUMMSG;
        return;
    }
    // An hour past the end of an hourly emission, background or ozone file
    // has no values of its own there: those an earlier day left in the day
    // arrays are never taken for them.
    // The message carries the line of the read that met the end.
    const Events::FileEnd* ended = nullptr;
    if (!l.hourly.empty() && !e.EMIS_READ[i]) {
        ended = &e.EMIS_END;
    } else if (s.bg.L_BACKGRND && s.bg.L_BGHOURLY && !e.BG_READ[i]) {
        ended = &e.BG_END;
    } else if ((o.PVMRM || o.OLM) && s.o3.L_O3HOURLY && !e.O3_READ[i]) {
        ended = &e.O3_END;
    }
    if (ended) {
        s.rs.ILINE = ended->line;
        Record(s, MODNAM).fatal("580", std::string_view(ended->file));
        return;
    }
    r.metext(s);
    if (o.PVMRM || o.OLM) s.hr.O3CONC = s.hr.O3MISS ? MISSING_OZONE : e.EV_O3CONC[i];
    for (const int isrc : l.hourly) r.hrqext(s, isrc);
    // An hour whose emissions failed their checks is not modelled.
    if (s.msg.RUNERR) return;
    if (m.CLMHR && o.CLMPRO) {
        ++e.EV_NUMHRS;
        ++e.EV_NUMCLM;
    } else if (m.MSGHR && o.MSGPRO) {
        ++e.EV_NUMHRS;
        ++e.EV_NUMMSG;
    } else {
        ++e.EV_NUMHRS;
        if (m.ZI <= 0.0) {
            zero_mixing_height(s, MODNAM);
        } else {
            r.calc(s, w);
        }
        if (!m.CLMHR && !m.MSGHR) no2_conversion(s, r, w);
    }
    clear_source_hour(s, w, l.no2);
}

// The recomputed group value against the value recorded for the event:
// W497 beyond a relative difference of 2.0E-6, a value below 10 taken to
// 5 decimals first. A recorded value of 0 or less is not compared.
void compare_recorded(State& s)
{
    const Events& e = s.ev;
    const int k = e.IEVENT;
    const double recorded = e.EV_ORIGCONC(k);
    if (recorded <= 0.0) return;
    double v = e.GRPAVE(e.IDXEV(k));
    if (v < 10.0) v = std::round(v * 100000.0) / 100000.0;
    if (std::abs(recorded - v) / recorded > 2.0e-6) {
        Record(s, MODNAM).warning("497", e.EVNAME(k));
        s.out.L_EVENT_ORIGCONC_WARNING = true;
    }
}

// The averaging period (1 .. NUMAVE) of the event's hours.
int event_period(const State& s)
{
    const int hours = s.ev.EVAPER(s.ev.IEVENT);
    for (int a = 1; a <= s.opt.NUMAVE; ++a) {
        if (s.opt.KAVE(a) == hours) return a;
    }
    return 0;
}

// Event IEVENT. False when an error of its hours ends the loop: the event
// is not reported.
bool compute_event(State& s, const HourRoutines& r, Work& w, Loop& l)
{
    Events& e = s.ev;
    const int k = e.IEVENT;
    if (s.bg.L_BACKGRND) s.res.BACKAVE.fill(0.0);
    e.GRPAVE.fill(0.0);
    e.IENDHR = e.EVDATE(k) % 100;
    e.ISTAHR = e.IENDHR - e.EVAPER(k) + 1;
    s.rec.NUMREC = 1;
    // Setup refuses an event whose hours leave its end day; none is read
    // from outside the day arrays in any case.
    for (int h = std::max(e.ISTAHR, 1); h <= std::min(e.IENDHR, 24); ++h) {
        event_hour(s, r, w, l, h);
        if (s.msg.RUNERR) {
            day_line(s, l.evcalc_error);
            return false;
        }
    }
    r.aver(s, event_period(s));
    ev_output(s);
    compare_recorded(s);
    ev_flush(s, w);
    e.EV_NUMHRS = e.EV_NUMCLM = e.EV_NUMMSG = 0;
    return true;
}

// The day's hourly inputs after its met. False when a reader failed, after
// the screen line that names it.
bool day_inputs(State& s, const Loop& l, bool first)
{
    if (s.src.HOURLY) {
        ev_hrqread(s, first);
        if (s.msg.RUNERR) {
            day_line(s, l.hrqread_error);
            return false;
        }
    }
    if (s.bg.L_BACKGRND) bgread(s);
    if (s.msg.RUNERR) {
        day_line(s, l.bgread_error);
        return false;
    }
    if (s.opt.PVMRM || s.opt.OLM) {
        o3read(s);
        if (s.msg.RUNERR) {
            day_line(s, l.o3read_error);
            return false;
        }
    }
    return true;
}

// Event k ends on the current day and has not been computed.
bool due(const State& s, const std::vector<char>& done, int k)
{
    const Events& e = s.ev;
    return !done[static_cast<std::size_t>(k - 1)] && event_full_date(s, e.EVDATE(k)) / 1000000 == s.met.IYR &&
           e.EVJDAY(k) == s.met.JDAY;
}

}  // namespace

const SourceDrivers& event_drivers()
{
    static const SourceDrivers drivers = [] {
        SourceDrivers d = source_drivers();
        d.by_kind[type_index(SourceKind::buoyline)] = buoyant_lines;
        d.background = event_background;
        d.computes = computed;
        return d;
    }();
    return drivers;
}

void evcalc(State& s, Work& w, const SourceDrivers& d)
{
    s.rec.NUMREC = 1;
    calc(s, w, d);
}

void ev_metext(State& s)
{
    Met& m = s.met;
    const HourStores& a = s.hs;
    const int h = m.IHOUR;
    s.rs.PATH = "MX";
    m.IPDATE = m.KURDAT;
    m.IPHOUR = m.IHOUR;
    hour_scalars(s, h);
    m.IPCODE = a.IAPCODE(h, 1);
    m.PRATE = a.APRATE(h, 1);
    m.RH = a.ARH(h, 1);
    m.SFCP = a.ASFCP(h, 1);
    m.NCLOUD = a.NACLOUD(h, 1);
    if (s.bl.L_BLSOURCE) m.BLTA = m.TA;
    m.QSW = a.AQSW(h, 1);
    m.WNEW = a.AWNEW(h, 1);
    m.F2 = a.AF2(h, 1);
    m.ESTA = a.AESTA(h, 1);
    m.PREC1 = a.APREC1(h, 1);
    m.PREC2 = a.APREC2(h, 1);
    m.NPLVLS = std::clamp(a.ANPLVLS(h, 1), 0, MXPLVL);
    for (int n = 1; n <= m.NPLVLS; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        m.IFLAG[i] = a.AIFLAG(h, n, 1);
        m.PFLHT[i] = a.APFLHT(h, n, 1);
        m.PFLWD[i] = a.APFLWD(h, n, 1);
        m.PFLWS[i] = a.APFLWS(h, n, 1);
        m.PFLTA[i] = a.APFLTA(h, n, 1);
        m.PFLSA[i] = a.APFLSA(h, n, 1);
        m.PFLSV[i] = a.APFLSV(h, n, 1);
        m.PFLSW[i] = a.APFLSW(h, n, 1);
    }
    m.NTGLVL = std::clamp(a.ANTGLVL(h, 1), 0, MXPLVL);
    for (int n = 1; n <= m.NTGLVL; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        m.PFLTG[i] = a.APFLTG(h, n, 1);
        m.PFLTGZ[i] = a.APFLTGZ(h, n, 1);
    }
    set_metdata(s);
}

void blevrecp(State& s, int k)
{
    BuoyantLine& b = s.bl;
    if (b.NBLINES < 1) return;
    bl_frame_point(b, 1, s.rec.AXR(k), s.rec.AYR(k));
    const bool inside = bl_footprint(b).holds(b.XR_SCS(1), b.YR_SCS(1), 0.0);
    b.BL_RFLAG(1) = inside;
    if (inside) Record(s, "BLEVRECEP").warning("477", s.ev.EVNAME(k));
}

void ev_flush(State& s, Work& w)
{
    Events& e = s.ev;
    w.HRVAL.fill(0.0);
    s.calc.CHI.fill(0.0);
    s.calc.CHIBL.fill(0.0);
    e.GRPAVE.fill(0.0);
    e.GRPVAL.fill(0.0);
    s.res.BACKAVE.fill(0.0);
    e.BACKHR.fill(0.0);
    e.EV_AVEVAL.fill(0.0);
    e.HRVALS.fill(0.0);
}

HourRoutines event_routines()
{
    HourRoutines r;
    r.metext = ev_metext;
    r.hrqext = hrqext;
    r.calc = [](State& s, Work& w) { evcalc(s, w); };
    r.pvmrm_calc = pvmrm_calc;
    r.olm_calc = olm_calc;
    r.arm2_calc = arm2_calc;
    r.aver = [](State& s, int) { averev(s); };
    return r;
}

namespace {

// The days of the met files, each event computed on its end day; done
// marks the events computed.
void day_loop(State& s, const HourRoutines& r, std::vector<char>& done)
{
    Met& m = s.met;
    Events& e = s.ev;
    Loop l = loop_setup(s);
    Work w;
    size_work(s, w);
    m.END_OF_FILE = false;
    ev_flush(s, w);
    int day = m.FULLDATE / 100 * 100;           // FULL_YYMMDD
    const int last_day = m.IEDATE / 100 * 100;  // IEDATE_YYMMDD
    bool first = true;
    while (day < last_day && !m.END_OF_FILE) {
        meread(s);
        if (s.msg.RUNERR) {
            day_line(s, l.meread_error);
            return;
        }
        day = m.FULLDATE / 100 * 100;
        m.FULLDATE = day + 24;
        if (!day_inputs(s, l, first)) return;
        first = false;
        day_line(s, l.day_line);
        for (int k = 1; k <= e.NUMEVE; ++k) {
            if (!due(s, done, k)) continue;
            done[static_cast<std::size_t>(k - 1)] = 1;
            e.IEVENT = k;
            if (!compute_event(s, r, w, l)) return;
        }
    }
}

}  // namespace

void evloop(State& s) { evloop(s, event_routines()); }

void evloop(State& s, const HourRoutines& r)
{
    std::vector<char> done(static_cast<std::size_t>(std::max(s.ev.NUMEVE, 0)), 0);  // L_EVT_PROC
    day_loop(s, r, done);
    // An event the met data never reach (dated after their end or outside
    // the days read) has no page: it is named rather than lost in silence.
    // A loop ended by a read failure has said why already.
    if (s.msg.RUNERR) return;
    for (int k = 1; k <= s.ev.NUMEVE; ++k) {
        if (!done[static_cast<std::size_t>(k - 1)]) Record(s, MODNAM).warning("417", s.ev.EVNAME(k));
    }
}

}  // namespace plumex
