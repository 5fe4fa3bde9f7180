// Writing whole lines on a unit (the report, the screen, any text file).
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// Writes text as one record on unit (platform::screen_unit for the screen).
inline platform::Status putline(State& s, int unit, std::string_view text)
{
    return s.io.write(unit, "(A)", {text});
}

// Writes one free-format line: a blank, then text.
inline platform::Status putfree(State& s, int unit, std::string_view text)
{
    return s.io.write(unit, "(1X,A)", {text});
}

}  // namespace plumex
