// Event processing: the setup of an event-only run with its EV and OU
// pathways, and the entry points that the main program and the pathway
// handlers table call.
#pragma once

#include "plumex/framework/pathways.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The setup pass of an event-only run, in place of setup: reads the
// runstream from INUNIT to OU FINISHED or its end with the record rules of
// the reader, looks each pathway up among CO, SO, ME, EV, OU and comments
// (numbered 1 to 6 in that order, the order they must come in: an RE record
// is E100), checks the order (ev_setord), hands CO, SO, ME and EV records
// to their handlers among handlers (rebuilding the option string after
// each EV record) and OU records to ev_oucard; then checks that each of
// the five pathways was finished once (E125, and the stop when none was)
// and sets MAXDIST.
void ev_setup(State& s, const PathwayHandlers& handlers);

// The order check of the current record, as setord, by the event run's
// pathway numbers.
void ev_setord(State& s);

// EV pathway record handler: STARTING, EVENTPER (the first one clears the
// day flags IPROC), EVENTLOC, INCLUDED and FINISHED (NUMEVE, the
// processing window and the mandatory keywords).
void evcard(State& s);
void evper(State& s);  // EVENTPER: one event definition, into slot IEVENT
void evloc(State& s);  // EVENTLOC: the receptor of a defined event

// OU pathway record handler of an event-only run: STARTING, EVENTOUT,
// FILEFORM and FINISHED; any other keyword is E110.
void ev_oucard(State& s);
void oevent(State& s);  // EVENTOUT: SOCONT or DETAIL

// MODOPS_STRING of an event-only run: each non-blank label among the first
// 24 of MODOPS in a field of 10 columns (a blank and its first nine
// characters), the last one at its full 12 characters.
void ev_modops_string(State& s);

// The day reader of an event-only run: the 24 hours of the next day of the
// surface and profile files into the day arrays, with the deposition
// inputs, stability, background and ozone sectors and observed gradients
// of each hour. A further year's header after 31 December hour 24 is
// passed over. An hour that the files lack, or that a failure or the end
// of a file leaves unread, keeps what its arrays held and is not flagged
// in HOUR_READ. Ends with IHOUR 24 and the dates completed (set_dates);
// EOF at the end of a file; RUNERR after a read failure (E510, then
// without the dates) or a profile of more than 50 levels (E465, once in
// the run).
void meread(State& s);

// The end date YYYYMMDDHH of an event date as written on its EVENTPER
// record, a two-digit year completed by the century window.
long long event_full_date(const State& s, int date);

// The day readers of the hourly inputs, after meread, with FULLDATE hour
// 24 of the day. ev_hrqread: the day's 24 records of each HOURLY source
// into EV_HRQS and its companions (ILINE 1 for each read on the first
// day), EMIS_READ of each hour whose records all came; E455 for a record
// not dated its hour; the end of the file ends the call, leaves EOF as
// it was and is kept in EMIS_END (an event hour past it fails in the
// event loop). bgread: EV_BGCONC of each hour from the file of the hour's
// sector (ABGSECT) or its values (I453, E452), E454 after the 24 hours.
// o3read: EV_O3CONC and L_AO3MISS of each hour from the file of the
// hour's sector (AO3SECT) or its substitute (I458, I459), the stable-hour
// floor from O3_MAX24HR, E457 after the 24 hours; BG_READ and O3_READ of
// each hour whose records all came. The background and ozone readers end
// the call at the end of a file, keeping it and the line where it ended
// in BG_END or O3_END (an event hour past it fails in the event loop),
// and with E510 after a read error or for a record hour outside 1 to 24.
// A failure sets RUNERR.
void ev_hrqread(State& s, bool first);
void bgread(State& s);
void o3read(State& s);

// Hour IHOUR of the current day from the day arrays into the hour's met,
// completed by set_metdata.
void ev_metext(State& s);

// Event k's receptor in the frame of the buoyant lines (XR_SCS(1),
// YR_SCS(1)); on their footprint, edges included, BL_RFLAG(1) with W477.
void blevrecp(State& s, int k);

// The run phase of an event-only run, with the model's routines
// (evloop.hpp).
void evloop(State& s);
void evefil(State& s);    // event file of a normal run, from the temporary event file

}  // namespace plumex
