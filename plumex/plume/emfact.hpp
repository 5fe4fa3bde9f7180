// Emission factors: the hour's emission rate of a source from its table of
// factors (SO EMISFACT), selected by the source's qualifier.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The hour's emission rate w.QTK of source w.ISRC: qs times the source's
// factor for the hour, or qs itself for a source without factors or with
// hourly emissions.
void emfact(const State& s, Work& w, double qs);

}  // namespace plumex
