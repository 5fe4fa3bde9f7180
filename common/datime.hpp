// Run date and time, and unique names for temporary files.
#pragma once

#include <string_view>

#include "common/text.hpp"
#include "platform/system.hpp"

namespace common {

// Today's date as MM/DD/YY and the time as HH:MM:SS, from the clock.
void datime(Text<8>& date, Text<8>& time);
// The same from a given clock reading.
void datime(const platform::ClockReading& clock, Text<8>& date, Text<8>& time);

// A file name made from prefix and name that names no existing file (see
// uninam.cpp for the candidates tried). out receives the name, length the
// number of its significant characters. With an empty prefix the candidates
// are the name itself, then its date- and time-stamped forms.
void uninam(std::string_view prefix, std::string_view name, Text<300>& out, int& length);

}  // namespace common
