// The message table of the probe program: three codes.
#pragma once

#include <array>

#include "common/record.hpp"

namespace probe {

inline constexpr std::array<common::MessageEntry, 3> TABLE = {{
    {"110", "Keyword is Not Valid for This Pathway.  Keyword is"},
    {"135", "Nonrepeatable Keyword Specified:  Keyword ="},
    {"208", "Illegal Numerical Field Encountered in"},
}};

using Record = common::Record<TABLE>;

}  // namespace probe
