// CO SAVEFILE, INITFILE, MULTYEAR and EVENTFIL: the names and switches of
// the restart and event files. The restart input is named at its record,
// the save files are held and the restart input opened at CO FINISHED
// (cocard.cpp); the event file is held here (plumex/framework/evfile.hpp).
#include <string_view>

#include "plumex/framework/evfile.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/input/coset.hpp"

namespace plumex {

namespace {

// The save-only first year, or, with a restart name, a later year of a
// multi-year series (fields save and restart, restart 0 for none).
void multi_year(Record& r, int save, int restart)
{
    Control& c = r.s.ctl;
    Text<200> name;
    if (!r.output_name(save, name)) return;
    c.RSTSAV = true;
    c.MULTYR = true;
    c.SAVFIL = name;
    c.SAVFL2 = name;
    if (restart == 0 || !r.input_name(restart, name)) return;
    c.RSTINP = true;
    c.INIFIL = name;
}

}  // namespace

void savefl(State& s)
{
    Record r(s, "SAVEFL");
    Control& c = s.ctl;
    if (!r.require(!c.MULTYR, "150") || !r.fields(2, 5)) return;
    Text<200> name;
    if (!r.output_name(3, name, "SAVE.FIL")) return;
    c.RSTSAV = true;
    c.SAVFIL = name;
    c.SAVFL2 = name;
    c.INCRST = 1;
    // The interval in days, to the nearest integer: one beyond the integer
    // range is the largest integer, an interval that is never reached.
    if (r.count() >= 4) r.integer(4, c.INCRST);
    if (r.count() == 5 && r.output_name(5, name)) c.SAVFL2 = name;
}

void initfl(State& s)
{
    Record r(s, "INITFL");
    Control& c = s.ctl;
    if (!r.require(!c.MULTYR, "150") || !r.fields(2, 3)) return;
    Text<200> name;
    if (!r.input_name(3, name, "SAVE.FIL")) return;
    c.RSTINP = true;
    c.INIFIL = name;
}

void myear(State& s)
{
    Record r(s, "MYEAR");
    const Control& c = s.ctl;
    if (!r.require(!c.RSTSAV, "150", "SAVEFILE") || !r.require(!c.RSTINP, "150", "INITFILE"))
        return;
    const bool pollutant = one_of(s.opt.POLLUT.view(), {"PM10", "PM-10", "NO2", "SO2", "LEAD",
                                                         "OTHER", "PM25", "PM-2.5", "PM-25",
                                                         "PM2.5"});
    if (!r.require(pollutant, "150", s.opt.POLLUT) || !r.fields(3)) return;
    const bool h6h = r.is(3, "H6H");
    if (r.count() == 3) {
        if (r.require(!h6h, "201")) multi_year(r, 3, 0);
        return;
    }
    const int first = h6h ? 4 : 3;  // first name
    if (h6h) r.warning("352", "Keyword");
    const int names = r.count() - first + 1;
    if (r.require(names <= 2, "202")) multi_year(r, first, names == 2 ? first + 1 : 0);
}

void evntfl(State& s)
{
    Record r(s, "EVNTFL");
    Control& c = s.ctl;
    if (!r.fields(2, 4)) return;
    Text<200> name;
    if (!r.output_name(3, name, "EVENTS.INP")) return;
    c.EVENTS = true;
    c.EVFILE = name;
    c.EVPARM = "DETAIL";
    if (r.count() == 4) {
        c.EVPARM = r.field(4).view().substr(0, 6);
        if (!(c.EVPARM == "DETAIL" || c.EVPARM == "SOCONT")) r.warning("203", "EVPARM");
    }
    // Held from here on, as it was; its contents are replaced only when
    // the event records are written.
    open_event_file(s, "EVNTFL");
}

}  // namespace plumex
