// The steps that every source driver shares: loading the current source
// for the hour, choosing its urban or rural meteorology, the top of the
// wet-scavenging layer, and, per receptor, the receptor's location, the
// zero value of an excluded receptor and the delivery of its hourly values
// to the NO2 store, the event sums or the group sums.
#pragma once

#include <string_view>
#include <vector>

#include "plumex/framework/state.hpp"
#include "plumex/plume/source_met.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/plume/xydist.hpp"
#include "plumex/results/evalfile.hpp"

namespace plumex {

// On entry to a driver: the receptor values (HRVAL, QORVAL, QORPLM,
// QORPAN, PRMVAL) and, when the NO2 store is allocated, the store of the
// source (CHI(:, ISRC, :)) set to 0; the memo tables emptied.
void clear_source_values(State& s, Work& w);

// The current source w.ISRC for the hour: its parameters (setsrc), its
// emission rate QTK (emfact with QS), whether it is urban, and its decay
// coefficient.
void load_source(State& s, Work& w);

// Whether the receptor loop may take the meander component of the current
// source from its memo table: the memo tables in use, and no value of an
// evaluation replayed after it (debug output, an NO2 method, the source's
// evaluation file, an event run, a building wake).
bool meander_memo(const State& s, const SourceWork& w);

// The top of the wet-scavenging layer for a layer reaching height z: at
// least ZI and 500 m, at most 10000 m.
double scavenging_top(const State& s, double z);

// ZSUBP, the top of the wet-scavenging layer, from the release height and
// the spread 20 km downwind of a source without rise, then the scavenging
// rates.
void wet_deposition_setup(const State& s, Work& w);

// An excluded receptor: no value (HRVAL, QORPLM, QORPAN, PRMVAL 0), and
// under an NO2 method its entries of the store 0. Nothing is summed.
void no_value(State& s, Work& w);

// Hands HRVAL of the current receptor on: under an NO2 method into the
// store (with the PVMRM plume values; for a source with EVAL its candidate
// held for the conversion), else to the event sums or to the sums of every
// group. True when summed.
bool deliver(State& s, Work& w);

// A value of HRVAL that is not a number must reach no sum and no store:
// true after E404 (the source id as detail) in the receptor's sink, which
// then asks for RUNERR.
bool not_a_number(const State& s, const SourceWork& src, const ReceptorWork& w, Sink& sink);

// The receptor values (HRVAL, QORVAL, QORPLM, QORPAN, PRMVAL) back at 0.
void clear_receptor_values(ReceptorWork& w);

// The messages and records the source raised so far written out; true
// when the run must stop (RUNERR).
bool flush_source(State& s, Work& w);

// What the evaluation of one receptor came to: no value (closer than the
// source's least distance or beyond MAXDIST), a value, or a fatal error
// that abandons the source.
enum class Outcome { excluded, value, abandon };

// The evaluation of receptor irec for the current source: its geometry
// (the event's location in an event-only run) and, unless it is excluded,
// HRVAL from value(s, src, w, sink); a fatal error or a value that is not
// a number abandons the source. It reads the run and the source's
// set-up only and writes the receptor's own values and sink, so that the
// receptors of a source can be evaluated in any order, each on a copy of
// the SourceWork.
template <class Value>
Outcome evaluate_receptor(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, int irec, double rmin,
                          Value&& value)
{
    w.IREC = irec;
    xydist(s, src, w, sink, geometry_index(s, irec));
    if (w.DISTR < rmin || w.DISTR > s.calc.MAXDIST) return Outcome::excluded;
    if (!value(s, src, w, sink) || not_a_number(s, src, w, sink)) return Outcome::abandon;
    return Outcome::value;
}

// The serial step of a receptor evaluated into w (its ReceptorWork) and
// sink, taken in receptor order: the sink written; an excluded receptor
// gets no value; a value is delivered (on the evaluation arcs, the
// receptor's candidate for its arc's maximum into arcs); then the receptor
// values are cleared, but with keep a summed receptor's stay until the
// next one's. False when the source is abandoned (the receptor values
// cleared).
bool commit_receptor(State& s, Work& w, Sink& sink, Outcome o, bool keep, std::vector<ArcValues>& arcs);

// The evaluation-file records of source w.ISRC, when it has EVAL, after
// its receptor loop: written now, or under an NO2 method held for the
// hour's conversion.
void evaluation_records(State& s, const Work& w);

// The end of a source's receptor loop: the source's messages written, the
// arc maxima taken from the candidates in receptor order and, unless the
// source was abandoned, its evaluation-file records.
void finish_source(State& s, Work& w, const std::vector<ArcValues>& arcs, bool abandoned);

// The receptor loop of a source driver, after its set-up: every receptor
// evaluated and committed in turn; an abandon stops the loop.
template <class Value>
void receptor_loop(State& s, Work& w, double rmin, bool keep, Value&& value)
{
    std::vector<ArcValues> arcs;
    Sink sink;
    for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
        const Outcome o = evaluate_receptor(s, w, w, sink, irec, rmin, value);
        if (!commit_receptor(s, w, sink, o, keep, arcs)) {
            finish_source(s, w, arcs, true);
            return;
        }
    }
    finish_source(s, w, arcs, false);
}

}  // namespace plumex
