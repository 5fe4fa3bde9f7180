// The evaluation file of a source (OU EVALFILE): per hour and receptor arc
// the highest normalized concentration of the source on the arc, where it
// occurred, and the plume and met values of that moment.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Clears the arc maxima before a source's receptor loop.
void evlini(State& s);

// The candidate of receptor w.IREC for the maximum of its arc.
ArcValues arc_values(const State& s, const SourceWork& src, const ReceptorWork& w);

// Keeps the candidate a as its arc's maximum when it is higher than the
// maximum so far (the first of equal values stays). The candidates of a
// source are offered in receptor order.
void evalck(State& s, const ArcValues& a);

// Both steps for receptor w.IREC at once.
void evalck(State& s, const Work& w);

// Writes one record (five lines) per arc to the source's evaluation file
// on unit IELUNT(ISRC), after the source's receptor loop. A failed write
// records E520 and sets RUNERR.
void evalfl(State& s, const EvalSource& src);
void evalfl(State& s, const Work& w);

// Under an NO2 method the records of a source wait for the hour's
// conversion. For receptor w.IREC of source w.ISRC with EVAL: its
// candidate, with no value yet (deliver, in receptor order).
void hold_candidate(State& s, const Work& w);

// For source w.ISRC with EVAL, after its receptor loop: its records wait
// for the conversion, with the values of its set-up for the hour.
void hold_records(State& s, const Work& w);

// The converted value (HRVAL of the first output type) of source isrc at
// receptor irec, from the NO2 conversion: the receptor's held candidate
// takes it, normalized by the source's own emission rate. Nothing when the
// source holds no records.
void evalck_converted(State& s, int irec, int isrc, double value);

// After the hour's NO2 step: for each source whose records wait, in source
// order, the arc maxima of its candidates in receptor order and its
// records (evlini, evalck, evalfl); then every held candidate cleared.
void evalfl_held(State& s);

}  // namespace plumex
