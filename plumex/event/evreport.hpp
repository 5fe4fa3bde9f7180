// The end of one event of an event-only run: its averages and its report
// of source contributions. All of them work on the current event IEVENT;
// IGRP below is its group IDXEV(IEVENT).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Turns the event's sums into averages under CONC (a 1-hour event is left
// as it is): EV_AVEVAL of the group's sources, GRPAVE(IGRP) and, for a
// group with background, BACKAVE(IGRP), divided by the divisor of the
// normal run's averages for EV_NUMHRS, EV_NUMCLM and EV_NUMMSG; the hourly
// values HRVALS, GRPVAL and BACKHR stay as they are. Then the
// HR_AVERAGE line into the first NO2 debug file that is on (OLM, ARM2,
// PVMRM).
void averev(State& s);

// The event's report on IOUNIT in the style of OU EVENTOUT: prtsoc for
// SOCONT, prtdet for DETAIL, nothing without either.
void ev_output(State& s);

// The source-contribution pages: the title, the group line (at most 31
// names, the 31st " . . ." when there are more members), the group value
// and the members' averages, 120 a page in lines of three.
void prtsoc(State& s);

// The detailed pages: 8 members a page as columns, a line for each hour
// ISTAHR..IENDHR with the group's value and the members' hourly values,
// the averages line, and on page 1 the met table of those hours (metdet),
// which leaves the hours' saved met in the current-hour variables.
void prtdet(State& s);

// The met line of hour IHOUR from the current-hour variables, after the
// table heading while NEWMET is on (NEWMET then off).
void metdet(State& s);

// The surface scalars of hour h of the day arrays (those metdet prints)
// into the current-hour variables.
void hour_scalars(State& s, int h);

}  // namespace plumex
