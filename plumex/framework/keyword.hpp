// The keyword table of plumex and the keyword lookup of its reader.
#pragma once

#include <array>
#include <string_view>

#include "common/reader.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

extern const std::array<std::string_view, NKEYWD> KEYWD;

// common::exkey in KEYWD: a non-blank field sets KEYWRD and gives status 0
// when it is in the table, 1 when not; a blank field continues the
// previous keyword PKEYWD (status 0), except after STARTING, when KEYWRD
// becomes "blank" (status 1).
inline void exkey(State& s, std::string_view field, int& status)
{
    common::exkey(s, KEYWD, field, status);
}

}  // namespace plumex
