// The geometry of an open pit for the hour: the wind's angle to the pit's
// long axis, the pit's along-wind length and relative depth, the fraction
// of its opening that emits, and the effective pit, a smaller rectangle at
// the pit's upwind corner that replaces the pit's corners and centre until
// the next set-up of the source. Called in this order after the emission
// (pit_emission.hpp): lwind, pdepth, ptfrac, piteff.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// THETA, the angle (0 to 90 degrees) between the flow vector AFV and the
// pit's long axis PALPHA, folded by half turns; PITL, the along-wind
// length, from PITLEN along the axis to PITWID across it.
void lwind(SourceWork& w);

// PDREL = (PDEFF - EMIHGT) / PITL.
void pdepth(SourceWork& w);

// PITFRA, the fraction of the opening that emits: 0.08 from a relative
// depth of 0.2, below it sqrt(1 - 1.7 PDREL^(1/3)).
void ptfrac(SourceWork& w);

// The effective pit: its sides XEFF and YEFF, its corners XVERT/YVERT(1..5)
// from the upwind corner of the pit (a corner further upwind than an
// earlier one by 1e-5 m or less does not replace it) and its centre
// XCNTR/YCNTR. With DEBUGOPT AREA or MODEL the actual pit, the effective
// pit and its centre go to the area or model debug file.
void piteff(const State& s, Work& w);

}  // namespace plumex
