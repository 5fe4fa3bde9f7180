// The two files that the stage writes for plumex: the surface file (unit
// 80: one header line, then 24 hourly records or one DEBUG table per
// day) and the profile file (unit 85: per hour one record per level).
#pragma once

#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The units of the METPREP OUTPUT and PROFILE keywords.
inline constexpr int SURFACE_FILE_UNIT = Units{}.MP_OUTPUT, PROFILE_FILE_UNIT = Units{}.MP_PROFILE;

// The surface file's header line, once per run before the first day: the
// stage location's latitude and longitude texts, the three site
// identifiers, the version and the words of the options in force.
void sfc_header(State& s, std::string_view lattext, std::string_view lontext);

// The current METPREP day into both files. A value that cannot be written
// as a number in its field is written as the field's missing value (W84);
// in a field without a missing code it is E84: istat becomes STAGE_ERROR
// and the day's hourly and profile records are not written. Otherwise
// istat is left as it is.
void mpout(State& s, int& istat);

// The hour's 7-character wind flag and 12-character substitution flags.
std::string wind_flag(const State& s, int ihr);
std::string substitution_flags(const State& s, int ihr);

}  // namespace skyvan
