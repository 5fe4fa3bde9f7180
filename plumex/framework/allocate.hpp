// Allocation of the setup arrays (after the pre-scan) and of the result
// arrays (after the setup pass), with the storage estimate STORE; the bytes
// they take are counted in the run's Memory (common/allocate.hpp).
#pragma once

#include "common/allocate.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Allocates the setup arrays group by group from the pre-scan counts; a
// group that fails records E409 "Setup Arrays", sets ALLOC_ERR and (but for
// group 1) writes its report line; the following groups are still tried.
void allsetup(State& s);

// Sets NARC, NMXVAL and STORE and allocates the result arrays; failures as
// in allsetup with the detail "Result Array".
void allresult(State& s);

// The storage estimate in megabytes from the current counts and switches.
float store_estimate(const State& s);

}  // namespace plumex
