// The evaluation file of a source (OU EVALFILE): per hour and receptor arc
// the highest normalized concentration of the source on the arc, where it
// occurred, and the plume and met values of that moment.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Clears the arc maxima before a source's receptor loop.
void evlini(State& s);

// Compares the normalized value of receptor w.IREC (HRVAL of the first
// output type over the emission rate w.QTK times EMIFAC of the first type)
// with the maximum of the receptor's arc and, when it is higher, keeps it
// with the receptor's distance and plume state. Nothing for a receptor on
// no arc, or when the rate is 0 (the normalized value does not exist).
void evalck(State& s, const Work& w);

// Writes one record (five lines) per arc to the source's evaluation file
// on unit IELUNT(w.ISRC), after the source's receptor loop. A failed write
// records E520 and sets RUNERR.
void evalfl(State& s, const Work& w);

}  // namespace plumex
