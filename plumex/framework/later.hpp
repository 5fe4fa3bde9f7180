// Routines of the start-up framework that the main program calls and that
// are built with later Parts: the runstream pre-scan, the array
// allocation, the message counts and summaries, and the page header. Until
// then each is a placeholder that does nothing (see later.cpp).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

void preset(State& s);           // pre-scan: array sizes, EVONLY, switches
void allsetup(State& s);         // allocation of the setup arrays
void allresult(State& s);        // allocation of the result arrays, STORE
void terrst(State& s);           // counts the temporary message file
void sumtbl(State& s, int unit); // message summary on unit
void msgwrt(State& s);           // detailed message file on IERWRT
void header(State& s, int unit); // report page header on unit

}  // namespace plumex
