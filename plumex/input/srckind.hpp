// The source types decoded once at the end of the SO pathway.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// The kind of an 8-character, blank-padded source type text.
SourceKind source_kind(std::string_view srctyp);

// SRCKIND(i) = source_kind(SRCTYP(i)) for every source 1..NUMSRC (SRCKIND
// is allocated here if the setup arrays were not).
void set_source_kinds(State& s);

}  // namespace plumex
