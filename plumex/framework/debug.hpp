// The debug files of the run: opened (where this program opens them) and
// given their header blocks after the setup pass.
#pragma once

#include <string>

#include "plumex/framework/state.hpp"

namespace plumex {

// Opens the PVMRM, relative-dispersion, OLM, ARM2 and deposition debug
// files and writes the header blocks of the debug files in use (the
// deposition files get theirs from depdbg).
void dbgfil(State& s);

// The header lines of the deposition debug files, written after the input
// summary.
void depdbg(State& s);

// The column-title line of the PVMRM debug file (event or non-event run).
std::string pvmrm_titles(bool event);

}  // namespace plumex
