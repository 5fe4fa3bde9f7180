// The event loop of an event-only run and the routines it calls by name,
// so that a test or a benchmark can watch them or stand in for them
// (evloop(State&) in event.hpp runs it with the model's own).
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/calc.hpp"

namespace plumex {

// The model's source drivers for an event-only run: the sources of the
// event's group (every source under an NO2 method), the buoyant lines
// after blevrecp, the background through ev_sumback.
const SourceDrivers& event_drivers();

// The sources of hour IHOUR of event IEVENT at its receptor (NUMREC 1).
void evcalc(State& s, Work& w, const SourceDrivers& d = event_drivers());

// The event value arrays, the receptor values and the per-source hourly
// values back to 0, whole arrays.
void ev_flush(State& s, Work& w);

// The model's routines of the event loop: ev_metext as metext, hrqext,
// evcalc as calc, the NO2 methods, and averev as aver (given the event's
// averaging period); the others are not used.
HourRoutines event_routines();

// The run phase of an event-only run: the met files a day at a time to
// the day of the last event, with the day's hourly inputs; each event due
// on the day recomputed hour by hour (an hour the day's files lacked
// counts as missing), averaged, reported and compared with its recorded
// value (W497). A reader's failure ends it with its screen line, as does
// an error of an event's hours after that hour ("EVCALC Error"), the event
// not reported.
void evloop(State& s, const HourRoutines& r);

}  // namespace plumex
