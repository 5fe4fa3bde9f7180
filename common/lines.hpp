// Writing whole lines on a unit (the report, the screen, any text file).
#pragma once

#include <string_view>

#include "platform/io.hpp"

namespace common {

// Writes text as one record on unit (platform::screen_unit for the screen);
// a refused write is recorded on the unit, as by platform::Io::put.
inline void putline(platform::Io& io, int unit, std::string_view text)
{
    io.put(unit, "(A)", {text});
}

// Writes one free-format line: a blank, then text (recorded as putline).
inline void putfree(platform::Io& io, int unit, std::string_view text)
{
    io.put(unit, "(1X,A)", {text});
}

// The line of putline, for a caller that acts on a failure.
inline platform::Status write_line(platform::Io& io, int unit, std::string_view text)
{
    return io.write(unit, "(A)", {text});
}

}  // namespace common
