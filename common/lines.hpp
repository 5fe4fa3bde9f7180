// Writing whole lines on a unit (the report, the screen, any text file).
#pragma once

#include <string_view>

#include "platform/io.hpp"

namespace common {

// Writes text as one record on unit (platform::screen_unit for the screen).
inline platform::Status putline(platform::Io& io, int unit, std::string_view text)
{
    return io.write(unit, "(A)", {text});
}

// Writes one free-format line: a blank, then text.
inline platform::Status putfree(platform::Io& io, int unit, std::string_view text)
{
    return io.write(unit, "(1X,A)", {text});
}

}  // namespace common
