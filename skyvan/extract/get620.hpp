// The steps of the TD-6201 sounding reader get620 (declared with the
// extraction, uapath.hpp): the header and level decoders of a logical
// record and the three modifications of MODIFY, all on the working
// sounding WORK2(level, 1-6) of pressure (mb), height (m), temperature
// and dew point (deg C), direction (degrees) and speed (m/s), a value
// below -9000 being missing.
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// Columns 1-29 of the record: station, year, month, day and hour (GMT)
// into the reader's record fields; istat 1 when they do not read.
void d6201h(State& s, std::string_view rec, int& istat);

// The levels of the record into WORK2 and their number into nlev; istat
// 1 (nlev left as it was) when the level part does not read, announces
// more than 200 levels or more than the record holds.
void d6201l(State& s, std::string_view rec, int& nlev, int& istat);

// Mandatory levels within 1% of a neighbour's pressure removed.
void mandel(State& s, int& nlev, int& ndel);
// Calm speeds given direction 0 (ncalm counts for the run).
void calms(State& s, int nlev, int& ncalm);
// Missing temperatures and dew points estimated from the levels around.
void tdpest(State& s, int nlev, int& ntemp, int& ndew);

}  // namespace skyvan
