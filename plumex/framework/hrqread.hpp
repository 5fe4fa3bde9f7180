// The hourly emission file (SO HOUREMIS on unit IHREMI): reading one record
// for a source, and applying it.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the next record of the hourly emission file for source is, with
// ILINE set to IQLINE (and left so): its date into FULLHRQ, and the check
// that it is the record of source is. A read error is E510, too few fields
// E384, a date field that is no number E208, another source's record E342;
// each of these also sets RUNERR. At the end of the file END_OF_FILE is set
// and nothing is recorded. The record is split in the runstream buffers.
// So far only the date and the source id are read: the emission rate and
// the hourly release values stay for the hour loop's reader.
void hrqread(State& s, int is);

// Applies the record read last to the parameters of source is (emission
// rate and hourly release values). Not built yet: does nothing.
void hrqext(State& s, int is);

}  // namespace plumex
