// The evaluation file of a source (OU EVALFILE): per hour and receptor arc
// the highest normalized concentration of the source on the arc, where it
// occurred, and the plume and met values of that moment.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Clears the arc maxima before a source's receptor loop.
void evlini(State& s);

// The candidate of one receptor for the maximum of its arc: its
// normalized value (HRVAL of the first output type over the emission rate
// QTK times EMIFAC of the first type), distance and plume state. arc 0: the
// receptor is on no arc, or the rate is 0 (no normalized value).
struct ArcValues {
    int arc = 0;
    bool stable = false;
    double v = 0, q = 0, dx = 0, sy = 0, u = 0, u3 = 0, sy3 = 0, sv = 0, sw = 0, he = 0, sz = 0, hsbl = 0;
};
ArcValues arc_values(const State& s, const SourceWork& src, const ReceptorWork& w);

// Keeps the candidate a as its arc's maximum when it is higher than the
// maximum so far (the first of equal values stays). The candidates of a
// source are offered in receptor order.
void evalck(State& s, const ArcValues& a);

// Both steps for receptor w.IREC at once.
void evalck(State& s, const Work& w);

// Writes one record (five lines) per arc to the source's evaluation file
// on unit IELUNT(w.ISRC), after the source's receptor loop. A failed write
// records E520 and sets RUNERR.
void evalfl(State& s, const Work& w);

}  // namespace plumex
