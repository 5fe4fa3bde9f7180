// The runstream pre-scan: the sizes of every input-dependent array, the
// event-only switch, the two-digit-year window and the switches that must
// be known before the setup pass.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// Reads the runstream on INUNIT in two passes (and the INCLUDED files of
// its SO, RE and EV pathways); leaves it rewound with ILINE 0, EOF false and
// PATH, PPATH blank.
void preset(State& s);

void srcsiz(State& s);      // counts of one SO record
void recsiz(State& s);      // counts of one RE record
void preinclud(State& s);   // reads the file of an INCLUDED record
void set_window(State& s);  // two-digit-year window from ME SURFDATA

// The number of values of a temporally varying qualifier (trailing blanks
// ignored); 0 for one not in the table, and for ANNUAL when it is not
// allowed.
int qualifier_values(std::string_view q, bool annual_allowed);

}  // namespace plumex
