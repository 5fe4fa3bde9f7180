// The main program of plumex.
#pragma once

#include "platform/system.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// The whole run, from the command line to the final box, on a fresh state.
// Returns when the run ends, including the stops (a bad command line, a
// runstream that cannot be opened, a runstream without any pathway), with
// the exit status of the program: 0 only for a run (or a setup without a
// run) that finished successfully, non-zero for every stop and for a run
// that ended with the UN-successfully box.
int main_program(State& s, const platform::CommandLine& cl);

// The steps between the setup pass (of either kind of run) and the setup
// summary: the ERRORFIL list held, the debug files opened after setup
// held, the setup work arrays released, the result arrays allocated, the
// end of setup of the run's files (the one check of the file list, then
// the release: every held output after a clean setup of a run that goes
// on, else the report only), the debug file headers, the result arrays
// cleared for a normal run, the messages counted and the plume constants
// set. False when the result arrays could not be allocated (ALLOC_ERR):
// the run ends there.
bool end_of_setup(State& s);

// The run phase of a normal run, from the hour loop to the MAXDCONT pass.
// Returns false when the run must end at the final box without the closing
// summaries (the MAXDCONT save arrays could not be allocated).
bool run_phase(State& s);

// The part of the run phase after the hour loop: the end-of-run averages,
// tables and files and the MAXDCONT pass, from the results in the state.
bool end_of_run(State& s);

// The closing sequence: message counts, closing header and summaries, the
// final box, the detailed message file and the deletion of the temporary
// files.
void closing(State& s);

// The final box and what follows it, without the summaries.
void finish(State& s);

// Closes the temporary message and event files with deletion (kept when
// the test hook KEEP_TEMP_FILES asks so); however the run ends.
void remove_temporaries(State& s);

}  // namespace plumex
