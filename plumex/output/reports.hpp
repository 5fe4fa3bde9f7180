// The printed result tables and end-of-run files that the end-of-run
// driver (output) calls, each for the current output type ITYP unless it
// says otherwise.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void prtann(State& s);              // PERIOD/ANNUAL tables by receptor
void prtpm25(State& s);             // design-value tables by receptor
void maxpm25(State& s);             // ten highest design values of each group and rank
void prtpm25sum(State& s, int unit);  // design-value summary on unit
void prtnhi(State& s);              // high-value tables, their maxima and the EV block
void sprtht(State& s, int n, int iave);  // receptor tables of rank n of averaging period iave
void prtmax(State& s);              // maximum-value tables
void prtsum(State& s, int unit);    // result summary on unit
void shout(State& s);               // season-by-hour files
void rankfl(State& s);              // ranked-value files

}  // namespace plumex
