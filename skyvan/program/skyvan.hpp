// The main program of skyvan.
#pragma once

#include "platform/system.hpp"
#include "skyvan/framework/state.hpp"

namespace skyvan {

// The whole run on a fresh state, from the command line (one optional
// argument, the runstream; "SKYVAN.INP" without it) to the deletion of
// the runstream copy files. Returns the exit status: 0 for a run whose
// setup and processing succeeded, non-zero when the argument could not be
// fetched, the runstream could not be opened, setup or processing failed
// or a path status is negative.
int main_program(State& s, const platform::CommandLine& cl);

}  // namespace skyvan
