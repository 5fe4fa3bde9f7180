// The reader of surface archives in the Integrated Surface Hourly Data
// layout (one report a line: a control section, a 45-character mandatory
// section and the coded groups of the additional-data section): at most
// one report an hour goes to the extract file, the reports it replaces go
// to the discard file; and the precipitation type of two present-weather
// codes.
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The precipitation type of the two present-weather codes: 0 none, 1
// liquid, 2 frozen, 3 liquid with frozen or anything mixed.
int ishwx(int mw1, int mw2);

// Reads the archive on the SURFACE DATA unit from its current position to
// its end or to the end of the extraction window, writing one extract
// record a kept hour; kount is the number of records written; istat 1 on
// a read error (the records written before it stay), else unchanged.
void rdishd(State& s, int& kount, int& istat);

}  // namespace skyvan
