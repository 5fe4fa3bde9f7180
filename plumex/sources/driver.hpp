// The steps that every source driver shares: loading the current source
// for the hour, choosing its urban or rural meteorology, the top of the
// wet-scavenging layer, and, per receptor, the receptor's location, the
// zero value of an excluded receptor and the delivery of its hourly values
// to the NO2 store, the event sums or the group sums.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"
#include "plumex/plume/source_met.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/results/evalfile.hpp"

namespace plumex {

// On entry to a driver: the receptor values (HRVAL, QORVAL, QORPLM,
// QORPAN, PRMVAL) and, when the NO2 store is allocated, the store of the
// source (CHI(:, ISRC, :)) set to 0.
void clear_source_values(State& s, Work& w);

// The current source w.ISRC for the hour: its parameters (setsrc), its
// emission rate QTK (emfact with QS), whether it is urban, and its decay
// coefficient.
void load_source(State& s, Work& w);

// The top of the wet-scavenging layer for a layer reaching height z: at
// least ZI and 500 m, at most 10000 m.
double scavenging_top(const State& s, double z);

// An excluded receptor: no value (HRVAL, QORPLM, QORPAN, PRMVAL 0), and
// under an NO2 method its entries of the store 0. Nothing is summed.
void no_value(State& s, Work& w);

// Hands HRVAL of the current receptor on: under an NO2 method into the
// store (with the PVMRM plume values), else to the event sums or to the
// sums of every group, with the evaluation-file check. True when summed.
bool deliver(State& s, Work& w);

// A value of HRVAL that is not a number must reach no sum and no store:
// true after E404 (the source id as detail) in the Sink, which then asks
// for RUNERR.
bool not_a_number(const State& s, Work& w);

// The receptor values (HRVAL, QORVAL, QORPLM, QORPAN, PRMVAL) back at 0.
void clear_receptor_values(Work& w);

// The messages and records the source raised so far written out; true
// when the run must stop (RUNERR).
bool flush_source(State& s, Work& w);

// The receptor loop of a source driver, after its set-up: for every
// receptor (the event's location in an event-only run) its geometry; one
// closer than rmin or beyond MAXDIST gets no value; the others get HRVAL
// from value(s, w) and deliver it. value returning false (a fatal error)
// or a value that is not a number abandons the source at once, without its
// evaluation file. The receptor values are cleared after each receptor,
// but with keep a summed receptor's stay until the next one's. Then the
// source's messages and its evaluation-file records are written.
template <class Value>
void receptor_loop(State& s, Work& w, double rmin, bool keep, Value&& value)
{
    for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
        w.IREC = irec;
        xydist(s, w, geometry_index(s, irec));
        if (w.DISTR < rmin || w.DISTR > s.calc.MAXDIST) {
            no_value(s, w);
            continue;
        }
        if (!value(static_cast<const State&>(s), w)) {
            clear_receptor_values(w);
            flush_source(s, w);
            return;
        }
        if (not_a_number(s, w)) {
            clear_receptor_values(w);
            flush_source(s, w);
            return;
        }
        if (!deliver(s, w) || !keep) clear_receptor_values(w);
    }
    flush_source(s, w);
    if (s.src.EVAL(w.ISRC)) evalfl(s, w);
}

}  // namespace plumex
