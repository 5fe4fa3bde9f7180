// The hourly emission file (SO HOUREMIS on unit IHREMI): reading one record
// for a source, and applying it.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the next record of the hourly emission file for source is, with
// ILINE set to IQLINE (and left so): its date into FULLHRQ, its emission
// rate and the release values of the source's type into the holders (HRQS,
// HRTS, ...). A record of 7 fields gives W344 and zero holders; a rate of
// -90 or less becomes 0 with W341. A read error (E510), too few fields
// (E384), a field that is no number (E208), another source's record (E342)
// and a field count that does not suit the source's type (E384, E346,
// E345) set RUNERR. A long record (release height and initial dimensions)
// read while the entry value of ILINE is 1 fixes the source's form for the
// run (L_HRLYSIG). At the end of the file HRQ_EOF is set and nothing is
// recorded. The record is split in the runstream buffers.
//
// True when FULLHRQ holds the date of this record: false after the end of
// the file, a read error, too few fields or a date field that is no
// number, whose FULLHRQ is still the previous record's.
bool hrqread(State& s, int is);

// Applies the record read last (in an EVENT run the values stored for the
// source and the hour of the day) to the parameters of source is: the
// emission rate, and the exit values of a point source, the release height
// and initial dimensions of a VOLUME, AREA-type or LINE source with hourly
// dimensions, the buoyancy of a BUOYLINE source. Then checks the source's
// release values of the hour (W320, E320, I320, W325, E324, E209). A
// negative buoyancy (E209) sets RUNERR, so the hour is not modelled.
void hrqext(State& s, int is);

}  // namespace plumex
