// The event file of a normal run: the runstream records that setup copied
// into the temporary event file, its EV pathway of high-value events with
// the threshold events of the MAXIFILE files, and an OU pathway asking for
// the report style of CO EVENTFIL; a runstream for an event-only run.
#include "plumex/event/evefil.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "common/text_io.hpp"
#include "plumex/event/event.hpp"
#include "plumex/framework/evfile.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/resfile.hpp"

namespace plumex {

namespace {

constexpr int MONTH_HOURS = 720;        // a MONTH period, which an event run cannot recompute
constexpr int MAX_THRESHOLD_EVENTS = 999999;  // per averaging period, in six digits
constexpr double UNREAD_VALUE = 1.0E9;  // the value of an EVENTPER record that cannot be read

// The blanks that put a generated record at the runstream's column offset.
std::string offset_blanks(const State& s)
{
    return std::string(static_cast<std::size_t>(std::max(s.rs.LOCB[0], 1) - 1), ' ');
}

// Writes rec on the event file without its trailing blanks, after lead.
void put(State& s, std::string_view lead, std::string_view rec)
{
    std::string line(lead);
    line += common::trimr(rec);
    putline(s, s.fil.IEVUNT, line);
}

// Writes the records that items make under fmt on the event file, each
// after lead.
void put_formatted(State& s, std::string_view lead, std::string_view fmt,
                   std::initializer_list<platform::Value> items)
{
    const std::string recs = platform::format_records(s.io.formats, fmt, items);
    for (std::size_t b = 0; b < recs.size();) {
        const std::size_t e = std::min(recs.find('\n', b), recs.size());
        put(s, lead, std::string_view(recs).substr(b, e - b));
        b = e + 1;
    }
}

// The averaging period (columns 24-26) of a temporary EVENTPER record,
// 0 when it cannot be read.
int read_period(State& s, std::string_view rec)
{
    const std::string r = common::fit(rec, 65);
    int hours = 0;
    if (!platform::ok(platform::read_internal(s.io.formats, std::string_view(r).substr(23, 3), "(I3)", {hours})))
        return 0;
    return hours;
}

// The value (columns 48-65) of a temporary EVENTPER record; false when it
// cannot be read.
bool read_value(State& s, std::string_view rec, double& value)
{
    const std::string r = common::fit(rec, 65);
    return platform::ok(platform::read_internal(s.io.formats, std::string_view(r).substr(47, 18), "(F18.0)", {value}));
}

// The threshold events of the MAXIFILE of group g and period p, numbered
// on from numeve; false after E510 (the file cannot be read).
bool threshold_events(State& s, int g, int p, const std::string& lead)
{
    const Output& u = s.out;
    const Record r(s, "MXEVNT");
    const int unit = u.IMXUNT(g, p), kave = s.opt.KAVE(p);
    platform::Units& units = s.io.units;
    std::string rec;
    if (!platform::ok(units.rewind(unit))) {
        r.error("510", unit_hint(r, "MAXFL", unit));
        return false;
    }
    for (;;) {
        const platform::Status st = units.read_line(unit, rec, 90);
        if (st == platform::Status::end_of_file) return true;
        if (!platform::ok(st)) {
            r.error("510", unit_hint(r, "MAXFL", unit));
            return false;
        }
        if (!rec.empty() && rec[0] == '*') continue;
        int hours = 0, date = 0;
        std::string grp(8, ' ');
        double x = 0, y = 0, zelev = 0, zhill = 0, zflag = 0, value = 0;
        if (!platform::ok(platform::read_internal(s.io.formats, common::fit(rec, 90), u.THRFRM.view(),
                                                  {hours, grp, date, x, y, zelev, zhill, zflag, value}))) {
            r.error("510", unit_hint(r, "MAXFL", unit));
            return false;
        }
        if (hours == MONTH_HOURS || hours != kave || grp != common::fit(s.grp.GRPID(g).view(), 8)) continue;
        int& n = s.ev.NUMEVE;
        if (++n > MAX_THRESHOLD_EVENTS) {
            r.warning("413", common::write_text<12>(s.io.formats, "(3X,I2.2,3X)", {kave}));
            n = 1;
        }
        const Text<10> name = common::write_text<10>(s.io.formats, "('TH',I2.2,I6.6)", {kave, n});
        put_formatted(s, lead, "(3X,'EVENTPER',1X,A10,1X,I3,2X,A8,3X,I8.8,1X,F17.5)",
                      {name.view(), hours, grp, date, value});
        put_formatted(s, lead, "(3X,'EVENTLOC',1X,A10,1X,'XR= ',F15.6,' YR= ',F15.6,3(1X,F10.4))",
                      {name.view(), x, y, zelev, zhill, zflag});
    }
}

}  // namespace

void mxevnt(State& s)
{
    const std::string lead = offset_blanks(s);
    for (int p = 1; p <= s.opt.NUMAVE; ++p) {
        s.ev.NUMEVE = 0;
        for (int g = 1; g <= s.grp.NUMGRP; ++g) {
            if (s.out.MAXFLE(g, p) != 1) continue;
            if (!threshold_events(s, g, p, lead)) return;
        }
    }
}

void evefil(State& s)
{
    s.rs.PATH = "OU";
    if (!begin_event_file(s)) return;
    const std::string lead = offset_blanks(s);
    const int tmp = s.fil.ITEVUT;
    platform::Units& units = s.io.units;
    const Record r(s, "EVEFIL");
    std::string rec;
    bool in_ev = false;  // between EV STARTING and EV FINISHED
    bool keep = true;    // the EVENTPER record before was written
    platform::ignore(units.rewind(tmp), "fails only on a refused write (recorded) or a closed unit");
    while (platform::ok(units.read_line(tmp, rec, 512))) {
        const std::string head = common::fit(rec, 11);
        if (!in_ev) {
            in_ev = head == "EV STARTING";
            put(s, in_ev ? lead : "", rec);
            keep = true;
            continue;
        }
        if (head == "EV FINISHED") {
            if (s.out.MXFILE) mxevnt(s);
            put(s, lead, rec);
            in_ev = false;
            continue;
        }
        if (head == "   EVENTPER") {
            // The two fields apart: an unreadable value is warned about
            // and counts as large; a MONTH period is dropped either way.
            const int hours = read_period(s, rec);
            double value = 0;
            if (!read_value(s, rec, value)) {
                const std::string name = common::fit(rec, 20).substr(12, 8);
                r.warning("570", std::string_view(name));
                value = UNREAD_VALUE;
            }
            keep = hours != MONTH_HOURS && value != 0.0;
        }
        if (keep) put(s, lead, rec);
    }
    const std::string_view style = s.ctl.EVPARM.view();
    putline(s, s.fil.IEVUNT, "");
    put(s, lead, "OU STARTING");
    put(s, lead, "   EVENTOUT  " + common::fit(style, 6));
    put(s, lead, "OU FINISHED");
    // A record the system refused (a full device) leaves an event file
    // that another run would take for whole: the run fails.
    if (!platform::ok(units.close(s.fil.IEVUNT))) r.fatal("520", "EVENTFIL");
}

}  // namespace plumex
