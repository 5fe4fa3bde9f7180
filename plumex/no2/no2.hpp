// The NO2 methods: the conversion of the hour's per-source values (CHI)
// after the source loop, which the hour loop calls. OLM and ARM2 are not
// built yet: each does nothing.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/results/sums.hpp"

namespace plumex {

void olm_calc(State& s);
void arm2_calc(State& s);

// srcs2use: the sources the pass converts (PvmrmSources, results/sums.hpp).
// The plume-volume conversion (plumex/no2/pvmrm.hpp), with the Work of the
// hour's source loop.
void pvmrm_calc(State& s, Work& w, PvmrmSources srcs2use);

}  // namespace plumex
