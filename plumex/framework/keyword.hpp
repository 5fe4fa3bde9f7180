// The keyword table and the keyword lookup of the runstream reader.
#pragma once

#include <array>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

extern const std::array<std::string_view, NKEYWD> KEYWD;

// Keyword lookup on the keyword field of the current record. A non-blank
// field sets KEYWRD and gives status 0 when it is in the table, 1 when not.
// A blank field continues the previous keyword PKEYWD (status 0), except
// after STARTING, when KEYWRD becomes "blank" (status 1).
void exkey(State& s, std::string_view field, int& status);

}  // namespace plumex
