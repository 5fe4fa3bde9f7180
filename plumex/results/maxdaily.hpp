// The daily maxima of the design-value runs and the MAXDAILY files.
#pragma once

#include <string_view>

#include "platform/status.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// At hour 24 of a processed day, group by group and receptor by receptor:
// the day's record on the group's MAXDAILY file, the day's value (MXDVAL,
// at the hour IMXDHR) into the receptor's ranked daily values (HIMXDLY,
// NHIDATMXD) of every group; then MXDVAL and IMXDHR back to 0. Under
// RSTSAV each file is reopened for appending after its group's records. A
// failed write (E520 "MXDLY" and the unit) or reopen (E500) sets RUNERR
// and ends the call there.
void mxdlyfl(State& s);

// One record of a MAXDAILY or MXDYBYYR file, in the order of its fields.
struct DailyRecord {
    double x = 0, y = 0, value = 0, zelev = 0, zhill = 0, zflag = 0;
    std::string_view label, group;
    int jday = 0, hour = 0, date = 0;
    std::string_view netid;
};

// Writes the record on unit under MXDFRM; with more than one output type,
// whose MXDFRM has a value field for each, under its one-value layout
// (fixed or exponential as MXDFRM's values are), since the record holds
// the first type's value alone.
platform::Status daily_record(State& s, int unit, const DailyRecord& d);

}  // namespace plumex
