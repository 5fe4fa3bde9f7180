// The hourly records of the surface EXTRACT and QAOUT files, two lines an
// hour whatever the archive's format:
//
//     line 1: year (2 digits), month, day, hour, then PRCP, SLVP, PRES, CLHT
//             (I5) and TSKC, ALC1-ALC5 (I5.5, zero-filled);
//     line 2: ALC6, PWVC, PWTH, ASKY, ACHT (I5.5), HZVS, TMPD, TMPW, DPTP,
//             RHUM, WDIR, WSPD (I5) and the ASOS flag in column 83.
//
// An absent value is written as its variable's missing code; a value too
// wide for its field is written as asterisks.
#pragma once

#include <array>
#include <string>

#include "platform/status.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// One hour of the file: date and hour, the values of variables 30-51 and
// the ASOS flag ("A" or "N"; as read, any character).
struct SurfaceRecord {
    int yr = 0, mo = 0, dy = 0, hr = 0;
    std::array<int, SF_VARS> v{};
    char flag = ' ';

    int& value(int ivar) { return v[static_cast<std::size_t>(ivar - SF_FIRST)]; }
    int value(int ivar) const { return v[static_cast<std::size_t>(ivar - SF_FIRST)]; }
};

platform::Status write_surface_record(State& s, int unit, const SurfaceRecord& r);

// The hour that a reader holds: the date and hour of the current
// observation (s.surface.IYEAR to IHOUR), the values of row ihr of SFOBS
// and the flag.
platform::Status write_surface_hour(State& s, int unit, int ihr, char flag);

// The same two writes, a refused write recorded on the unit (as by
// platform::Io::put), for the readers' extraction loops.
inline void put_surface_record(State& s, int unit, const SurfaceRecord& r)
{
    platform::ignore(write_surface_record(s, unit, r), "recorded on the unit");
}
inline void put_surface_hour(State& s, int unit, int ihr, char flag)
{
    platform::ignore(write_surface_hour(s, unit, ihr, flag), "recorded on the unit");
}

// The next record of unit. A first line without its second (at the end of
// the file) or a field that does not read is bad_value; end_of_file only
// when no line is left.
platform::Status read_surface_record(State& s, int unit, SurfaceRecord& r);

// The two lines of the next record as text, each cut to 200 characters;
// bad_value for a lone first line.
platform::Status read_record_lines(State& s, int unit, std::string& line1, std::string& line2);

// The record's values into row ihr of SFOBS and its date into that hour
// of the day's dates.
void put_hour(State& s, const SurfaceRecord& r, int ihr);

// The missing code of surface variable ivar in the QA table.
inline int surface_missing(const State& s, int ivar) { return s.qaaudit.SFMISS[QaAudit::sf(ivar)]; }

}  // namespace skyvan
