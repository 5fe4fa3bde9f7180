// CO keyword handlers that come with a later build: NO2 and low-wind
// settings, ozone inputs, urban areas, debug options, gas deposition
// defaults and the detailed-message file. cocard already routes their
// records here; until they are built each does nothing (coset_later.cpp).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// NO2 and low-wind settings.
void no2stk(State& s);       // NO2STACK
void no2eq(State& s);        // NO2EQUIL
void low_wnd(State& s);      // LOW_WIND
void arm2_ratios(State& s);  // ARMRATIO

// Ozone inputs.
void o3val(State& s);      // OZONEVAL
void o3vals(State& s);     // O3VALUES
void o3file(State& s);     // OZONEFIL
void ozon_unit(State& s);  // OZONUNIT
void o3sector(State& s);   // O3SECTOR

// Urban areas.
void urbopt(State& s);  // URBANOPT

// Debug options.
void debopt(State& s);  // DEBUGOPT

// Gas deposition defaults and the detailed-message file.
void gdseas(State& s);  // GDSEASON
void gddef(State& s);   // GASDEPDF
void gdland(State& s);  // GDLANUSE
void gvsubd(State& s);  // GASDEPVD
void errfil(State& s);  // ERRORFIL

}  // namespace plumex
