// The main program of tervue: the command line, the temporary message
// file, the runstream and report, the phases of the run, the end of run.
#pragma once

#include "platform/system.hpp"
#include "tervue/framework/state.hpp"
#include "tervue/program/phases.hpp"

namespace tervue {

// The whole run on a fresh state. Returns with the exit status: 0 for a
// run that ended with the Successfully box, non-zero for every stop (a bad
// command line, a runstream or report that cannot be opened), for an
// UN-successfully box and when a write to a file was refused. The phases
// of the run are those of phases, the program's own by default.
int main_program(State& s, const platform::CommandLine& cl, const Phases& phases = PHASES);

// The command-line help on the screen.
void usage(State& s);

// Opens the runstream on INUNIT and the report on IOUNIT; false (after
// E500 and the screen line) when either cannot be opened.
bool filopn(State& s);

// One item of the elevation phase (a source or a receptor) seen by the
// file loop: its code in file k (0 not in it, 1 inside, 2 in the datum-
// shift gap beside it, 3 in a gap of its data), the elevation routine for
// file k, the elevation it left and its filled flag in file k.
struct ElevItem {
    virtual ~ElevItem() = default;
    virtual int code(int k) const = 0;
    virtual void elevation(int k) = 0;
    virtual double elev() const = 0;
    virtual bool filled(int k) const = 0;
};

// The counters and messages of one kind of item: the receptors' or the
// sources'.
struct ElevTally {
    int& SUBS;
    int& FILLED;
    int& MISS;
    int& GAP_IN;
    std::string_view subsequent, gap_filled, nad_filled, missing;  // message codes
};

// The file loop of one item over the terrain files 1 .. NUMDEM in catalog
// order, with its messages carrying detail.
void file_loop(State& s, ElevItem& item, const ElevTally& t, std::string_view detail);

}  // namespace tervue
