// Output options and end-of-run results: the entry points
// that the main program, the setup pass and the event pathway call.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void oucard(State& s);    // OU pathway record handler

void perave(State& s);  // PERIOD/ANNUAL sums into averages
void shave(State& s);   // season-by-hour sums into averages
void hiper(State& s);   // highest PERIOD/ANNUAL values of output type ITYP
void pstann(State& s);  // PERIOD/ANNUAL post files
void pltann(State& s);  // PERIOD/ANNUAL plot files
void plotfl(State& s);  // short-term plot files
void output(State& s);  // end-of-run report tables and files

}  // namespace plumex
