// The runstream pre-scan: the counts that size the arrays (Sizes), read
// from the whole runstream before setup. On return the runstream is
// rewound, ILINE is 0 and every count is at least 1 (NARC = NREC).
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

void preset(State& s);

void srcsiz(State& s);     // the counts of one SO record
void recsiz(State& s);     // the counts of one RE record
void precart(State& s);    // a GRIDCART record: its network and points
void prepolr(State& s);    // a GRIDPOLR record
void preinclud(State& s);  // the SO and RE records of an INCLUDED file

}  // namespace tervue
