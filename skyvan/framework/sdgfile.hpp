// The sounding and level records of the upper-air EXTRACT and QAOUT files:
// a sounding record (date with a 2-digit year, hour, level count) followed
// by that many level records of pressure, height, temperature, dew point,
// direction and speed, held in a slot of the sounding arrays UAOBS.
#pragma once

#include <array>

#include "platform/status.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// A sounding as read: date (2-digit year), hour and number of levels; its
// levels are in IWORK2(level, value).
struct Sounding {
    int yr = 0, mo = 0, dy = 0, hr = 0, nlev = 0;
};

// The sounding record of slot's date and hour with level count nlev.
platform::Status write_sounding_record(State& s, int unit, int slot, int nlev);
// nlev level records from UAOBS(slot, level, 1-6).
platform::Status write_levels(State& s, int unit, int slot, int nlev);
// Both: a whole sounding.
platform::Status write_sounding(State& s, int unit, int slot, int nlev);

// The same three writes, a refused write recorded on the unit (as by
// platform::Io::put).
inline void put_sounding_record(State& s, int unit, int slot, int nlev)
{
    platform::ignore(write_sounding_record(s, unit, slot, nlev), "recorded on the unit");
}
inline void put_levels(State& s, int unit, int slot, int nlev)
{
    platform::ignore(write_levels(s, unit, slot, nlev), "recorded on the unit");
}
inline void put_sounding(State& s, int unit, int slot, int nlev)
{
    platform::ignore(write_sounding(s, unit, slot, nlev), "recorded on the unit");
}

// The next sounding record of unit. A level count above the 300 levels of
// a slot reads as bad_value (the levels would not fit), the record still
// given in sdg; sdg is left as it was when the record does not read.
platform::Status read_sounding_record(State& s, int unit, Sounding& sdg);

// The next level record of unit: pressure, height, temperature, dew
// point, direction and speed.
platform::Status read_level(State& s, int unit, std::array<int, 6>& v);

// nlev level records of unit into UAOBS(slot, level, 1-6); nread is the
// number of levels read before a failed read.
platform::Status read_levels(State& s, int unit, int slot, int nlev, int& nread);

}  // namespace skyvan
