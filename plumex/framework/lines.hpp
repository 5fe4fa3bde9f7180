// Writing whole lines on a unit of the run (the report, the screen, any
// text file): common/lines.hpp on the run's units.
#pragma once

#include <string_view>

#include "common/lines.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Writes text as one record on unit (platform::screen_unit for the screen);
// a refused write is recorded on the unit, as by platform::Io::put.
inline void putline(State& s, int unit, std::string_view text)
{
    common::putline(s.io, unit, text);
}

// Writes one free-format line: a blank, then text (recorded as putline).
inline void putfree(State& s, int unit, std::string_view text)
{
    common::putfree(s.io, unit, text);
}

}  // namespace plumex
