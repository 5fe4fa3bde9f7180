// The CO (control) pathway: the keyword dispatcher with its completion
// checks at FINISHED, and the handlers of the model options, titles,
// averaging periods, pollutant, decay, flagpole, run switch, restart and
// event files. Each handler reads the current record (FIELD, IFC, LOCB,
// LOCE, RUNST1) and stores what it finds in the State.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Counts the CO keyword of the current record, applies the repeat, order
// and option rules and hands the record to its handler; at the first
// FINISHED checks the pathway as a whole, opens the restart files, builds
// the option labels MODOPS and decides the design-value flags PM25AVE,
// NO2AVE and SO2AVE.
void cocard(State& s);

void modopt(State& s);  // MODELOPT
void titles(State& s);  // TITLEONE, TITLETWO
void avetim(State& s);  // AVERTIME
void pollid(State& s);  // POLLUTID
void edecay(State& s);  // HALFLIFE, DCAYCOEF
void flagdf(State& s);  // FLAGPOLE
void runnot(State& s);  // RUNORNOT
void savefl(State& s);  // SAVEFILE
void initfl(State& s);  // INITFILE
void myear(State& s);   // MULTYEAR
void evntfl(State& s);  // EVENTFIL

}  // namespace plumex
