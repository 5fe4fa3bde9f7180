// The handlers of the CO pathway's options and its FINISHED checks (the
// terrain-data keywords DATATYPE, DATAFILE and NADGRIDS have their own).
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void titles(State& s);  // TITLEONE, TITLETWO
void anchor(State& s);  // ANCHORXY
void domain(State& s);  // DOMAINXY, DOMAINLL
void terrht(State& s);  // TERRHGTS
void flagdf(State& s);  // FLAGPOLE
void runnot(State& s);  // RUNORNOT
void debopt(State& s);  // DEBUGOPT
// CO FINISHED: the mandatory keywords, then the anchor zone against the
// domain.
void co_finished(State& s);

}  // namespace tervue
