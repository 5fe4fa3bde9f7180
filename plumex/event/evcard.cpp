// The EV pathway of an event-only run: its dispatcher, the event
// definitions (EVENTPER), their receptors (EVENTLOC) and, at FINISHED, the
// processing window that the events span.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/event/event.hpp"
#include "plumex/framework/calendar.hpp"
#include "plumex/framework/dispatch.hpp"
#include "plumex/framework/includ.hpp"
#include "plumex/met/meset.hpp"

namespace plumex {

namespace {

using enum EvSlot;

constexpr std::string_view MODNAM = "EVCARD";
constexpr long long LAST_DATE = 2147123124;  // the latest date the window can hold

void starting(State& s) { s.ev.IEVENT = 1; }

// The first EVENTPER record clears the day flags: only the days of the
// events are processed.
void event_period(State& s)
{
    if (counter(s, EVENTPER) == 1) s.met.IPROC.fill(0);
    evper(s);
}

// The processing window: from hour 00 of the first event's day to the
// end of the last event.
void window(State& s)
{
    Met& m = s.met;
    const Events& e = s.ev;
    long long first = LAST_DATE, last = 0;
    for (int k = 1; k <= e.NUMEVE; ++k) {
        const long long d = event_full_date(s, e.EVDATE(k));
        first = std::min(first, d / 100 * 100);
        last = std::max(last, d);
    }
    m.ISDATE = static_cast<int>(std::clamp(first, 0LL, LAST_DATE));
    m.IEDATE = static_cast<int>(std::clamp(last, 0LL, LAST_DATE));
    m.ISYR = m.ISDATE / 1000000;
    m.ISMN = m.ISDATE / 10000 % 100;
    m.ISDY = m.ISDATE / 100 % 100;
    m.ISHR = 0;
    m.IEYR = m.IEDATE / 1000000;
    m.IEMN = m.IEDATE / 10000 % 100;
    m.IEDY = m.IEDATE / 100 % 100;
    m.IEHR = m.IEDATE % 100;
}

void finished(State& s)
{
    const Record r(s, MODNAM);
    Events& e = s.ev;
    if (counter(s, EVENTLOC) < counter(s, EVENTPER)) r.error("130", "EVENTLOC");
    e.NUMEVE = e.IEVENT - 1;
    if (counter(s, FINISHED) > 1) {
        r.error("135");
        return;
    }
    if (e.NUMEVE > 0) window(s);
    if (!given(s, STARTING)) r.error("130", "STARTING");
    if (!given(s, EVENTPER)) r.error("130", "EVENTPER");
    if (!given(s, EVENTLOC)) r.error("130", "EVENTLOC");
}

constexpr std::array<Keyword<EvSlot>, 5> EV_KEYWORDS = {{
    {"STARTING", STARTING, starting, Repeat::refused},
    {"EVENTPER", EVENTPER, event_period},
    {"EVENTLOC", EVENTLOC, evloc},
    {"INCLUDED", INCLUDED, included},
    {"FINISHED", FINISHED, finished},
}};

// The index (from 1) of the event named by the first 10 characters of
// field 3 among the NEVE names, or 0.
int event_index(const Record& r)
{
    const State& s = r.s;
    const Text<10> name = r.field(3).view();
    int k = 0;
    bool found = false;
    common::sindex(s.ev.EVNAME, s.sz.NEVE, name.view(), k, found);
    return k;
}

// The first four characters of field i, blank-padded.
Text<4> label(const Record& r, int i) { return r.field(i).view(); }

}  // namespace

void evcard(State& s) { dispatch(s, MODNAM, EV_KEYWORDS); }

long long event_full_date(const State& s, int date)
{
    const Met& m = s.met;
    const int yy = date / 1000000;
    if (yy < m.ISTRT_WIND) return date + (m.ISTRT_CENT + 1) * 100000000LL;
    if (yy <= 99) return date + m.ISTRT_CENT * 100000000LL;
    return date;
}

void evper(State& s)
{
    const Record r(s, "EVPER");
    Events& e = s.ev;
    const Options& o = s.opt;
    const int k = e.IEVENT;
    if (k > s.sz.NEVE) {
        r.error("290", r.detail("('NEVE=',I7)", {s.sz.NEVE}));
        return;
    }
    if (!r.fields(7, 7)) return;

    if (const int dup = event_index(r); dup != 0) {
        r.error("313", e.EVNAME(dup));
        return;
    }
    e.EVNAME(k) = r.field(3).view();

    int period = 0;
    if (!r.integer(4, period)) return;
    e.EVAPER(k) = period;
    bool found = false;
    for (int p = 1; p <= o.NUMAVE; ++p) {
        if (o.KAVE(p) != period) continue;
        found = true;
        if (period > 24) r.error("297", e.EVNAME(k));
    }
    if (!found) r.error("203", "AVEPER");

    e.EVGRP(k) = r.field(5).view();
    int g = 0;
    bool group = false;
    common::sindex(s.grp.GRPID, s.sz.NGRP, e.EVGRP(k).view(), g, group);
    if (group) e.IDXEV(k) = g;
    else r.error("203", "GROUPID");

    double date = 0.0;
    if (!r.real(6, date)) return;
    e.EVDATE(k) = common::nint(date);
    // The event's hours lie within its day: an end hour outside 1 to 24,
    // or before the period has run, is refused (a period above 24 has
    // drawn E297 already). So is a date beyond the integers, whose hour
    // is that of the end of their range.
    const int hour = e.EVDATE(k) % 100;
    if (hour < 1 || hour > 24 || (period <= 24 && hour < period)) {
        r.error("203", "END HOUR");
        return;
    }
    const int yy = common::nint(date / 1000000.0);
    const int month = common::nint(date / 10000.0) - 100 * yy;
    const int day = common::nint(date / 100.0) - 100 * common::nint(date / 10000.0);
    int jday = 0;
    julian(s, full_year(s, yy), month, day, jday);
    if (jday < 1 || jday > 366) {
        r.error("203", "Juli Day");
        return;
    }
    s.met.IPROC[static_cast<std::size_t>(jday - 1)] = 1;
    e.EVJDAY(k) = jday;

    double value = 0.0;
    if (!r.real(7, value)) return;
    e.EV_ORIGCONC(k) = value;
    ++e.IEVENT;
}

void evloc(State& s)
{
    const Record r(s, "EVLOC");
    Receptors& rc = s.rec;
    if (!r.fields(8, 10)) return;
    const int k = event_index(r);
    if (k == 0) {
        r.error("203", "EVNAME");
        return;
    }
    // A coordinate that does not read is 0.
    double c1 = 0.0, c2 = 0.0;
    r.real(5, c1);
    r.real(7, c2);
    double v = 0.0;
    if (r.real(8, v)) rc.AZELEV(k) = v;
    if (r.count() < 9) rc.AZHILL(k) = 0.0;
    else if (r.real(9, v)) rc.AZHILL(k) = v;
    if (r.count() < 10) rc.AZFLAG(k) = 0.0;
    else if (r.real(10, v)) rc.AZFLAG(k) = v;

    const Text<4> kind1 = label(r, 4), kind2 = label(r, 6);
    if (kind1 == "XR=" && kind2 == "YR=") {
        rc.AXR(k) = c1;
        rc.AYR(k) = c2;
    } else if (kind1 == "RNG=" && kind2 == "DIR=") {
        const double a = c2 * s.cst.DTORAD;
        rc.AXR(k) = c1 * std::sin(a);
        rc.AYR(k) = c1 * std::cos(a);
    } else {
        r.error("203", "REC-TYPE");
    }
}

}  // namespace plumex
