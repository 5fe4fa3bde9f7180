// The allocation of the arrays that the pre-scan sizes.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

// How the allocation ended: every array allocated, an array whose byte
// size cannot be represented, or memory that cannot be had (the run's
// memory cap, common::Memory, included).
enum class Alloc { done, overflow, no_memory };

// Allocates every array sized by NDEM, NREC, NSRC, NNET, IXM, IYM and NARC
// (the per-profile arrays of the terrain readers excepted), stopping at the
// first that fails. Gives no values: the numbers start at zero, texts
// blank, flags false and every offset list of DATAOS empty.
Alloc allsetup(State& s);

// The run-time text of a failed allocation, for the error stream.
const char* alloc_text(Alloc a);

}  // namespace tervue
