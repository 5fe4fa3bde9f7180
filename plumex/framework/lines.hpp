// Writing whole lines on a unit of the run (the report, the screen, any
// text file): common/lines.hpp on the run's units.
#pragma once

#include <string_view>

#include "common/lines.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Writes text as one record on unit (platform::screen_unit for the screen).
inline platform::Status putline(State& s, int unit, std::string_view text)
{
    return common::putline(s.io, unit, text);
}

// Writes one free-format line: a blank, then text.
inline platform::Status putfree(State& s, int unit, std::string_view text)
{
    return common::putfree(s.io, unit, text);
}

}  // namespace plumex
