// The NO2 methods: the conversion of the hour's per-source values (CHI)
// after the source loop, which the hour loop calls. Not built yet: each
// does nothing.
#pragma once

#include <cstdint>

#include "plumex/framework/state.hpp"

namespace plumex {

void olm_calc(State& s);
void arm2_calc(State& s);

// The sources whose values one PVMRM pass converts: every source
// ("ALLSRCS"), or under PSDCREDIT the NAAQS sources ("NAAQSRC") and then the
// baseline ones ("ALLBASE").
enum class PvmrmSources : std::uint8_t { allsrcs, naaqsrc, allbase };
void pvmrm_calc(State& s, PvmrmSources srcs2use);

}  // namespace plumex
