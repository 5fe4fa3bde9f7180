// ME pathway: the dispatcher of the ME records, and the
// opening of the two met files with their header checks at ME FINISHED
// (meopen.hpp).
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// Handles the current ME record: its keyword's rules, its handler, and at
// FINISHED the mandatory keywords, the met files (meopen), the SCIM met
// files, L_LEAPYEAR, INCRST (multi-year runs) and NHOURS.
void mecard(State& s);

}  // namespace plumex
