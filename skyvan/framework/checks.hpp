// The checks after setup of the stage-1 and merge pathways, which set the
// path status of each (1 extract, 2 quality-assess, 4 merge; -1 failed).
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

void test(State& s, int& istage);

// The pathways' own set-up checks (ierr 1 when something is missing): the
// extraction and QA keywords of UPPERAIR and SURFACE, the ONSITE layout
// with its consistency with the other ONSITE keywords (which derives the
// counts of the layout; the OSMN checks in stage 1 only) and the ONSITE QA
// keywords.
void uaexst(State& s, int& ierr);
void sfexst(State& s, int& ierr);
void uaqast(State& s, int& ierr);
void sfqast(State& s, int& ierr);
void ostest(State& s, int istage, int& ierr);
void osqast(State& s, int& ierr);

}  // namespace skyvan
