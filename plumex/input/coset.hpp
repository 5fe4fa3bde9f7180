// The CO (control) pathway: the dispatcher cocard (input.hpp, cocard.cpp)
// and the keyword handlers it calls, by family, each family in a source
// file of its own. Each handler works on the current record through a
// Record (plumex/framework/record.hpp) and stores what it finds in the
// State.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"
#include "plumex/input/input.hpp"

namespace plumex {

// Model options (modopt.cpp).
void modopt(State& s);  // MODELOPT

// Titles, averaging periods, pollutant, decay, flagpole and run switch
// (coparms.cpp).
void titles(State& s);  // TITLEONE, TITLETWO
void avetim(State& s);  // AVERTIME
void pollid(State& s);  // POLLUTID
void edecay(State& s);  // HALFLIFE, DCAYCOEF
void flagdf(State& s);  // FLAGPOLE
void runnot(State& s);  // RUNORNOT

// Multi-year runs, restart and event files (cofiles.cpp).
void savefl(State& s);  // SAVEFILE
void initfl(State& s);  // INITFILE
void myear(State& s);   // MULTYEAR
void evntfl(State& s);  // EVENTFIL

// NO2 and low-wind settings (no2opts.cpp).
void no2stk(State& s);       // NO2STACK
void no2eq(State& s);        // NO2EQUIL
void low_wnd(State& s);      // LOW_WIND
void arm2_ratios(State& s);  // ARMRATIO

// Ozone inputs (ozone.cpp).
void o3val(State& s);      // OZONEVAL
void o3vals(State& s);     // O3VALUES
void o3file(State& s);     // OZONEFIL
void ozon_unit(State& s);  // OZONUNIT
void o3sector(State& s);   // O3SECTOR

// Urban areas (urbopt.cpp).
void urbopt(State& s);  // URBANOPT

// Debug options (debopt.cpp).
void debopt(State& s);  // DEBUGOPT

// Gas deposition defaults and the detailed-message file (gasdefs.cpp).
void gdseas(State& s);  // GDSEASON
void gddef(State& s);   // GASDEPDF
void gdland(State& s);  // GDLANUSE
void gvsubd(State& s);  // GASDEPVD
void errfil(State& s);  // ERRORFIL

// The pollutant ids that carry the 24-hour PM2.5 design-value processing.
bool is_pm25(std::string_view id);

}  // namespace plumex
