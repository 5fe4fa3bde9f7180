// The steps that the source drivers share.
#include "plumex/sources/driver.hpp"

#include <algorithm>
#include <cmath>

#include "plumex/plume/cplume.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/emfact.hpp"
#include "plumex/plume/plume_class.hpp"
#include "plumex/plume/prise.hpp"
#include "plumex/plume/setsrc.hpp"
#include "plumex/plume/sigmas.hpp"
#include "plumex/plume/vdp.hpp"
#include "plumex/results/evalfile.hpp"
#include "plumex/results/evsums.hpp"
#include "plumex/results/sums.hpp"

namespace plumex {

namespace {

// When this holds, hourly values go to the per-source store CHI instead of the sums. no_value,
// deliver and evaluation_records all branch on it, so a receptor's values and its evaluation
// records take the same route.
bool no2_method(const State& s) { return s.opt.PVMRM || s.opt.OLM || s.opt.ARM2; }

}  // namespace

void clear_source_values(State& s, Work& w)
{
    clear_receptor_values(w);
    w.memo.clear();
    // Only this source's column is zeroed, for each type; the other sources' values of the hour
    // stay in the store.
    Array<double>& chi = s.calc.CHI;
    if (!chi.allocated()) return;
    for (int t = 1; t <= chi.extent(3); ++t) {
        const std::span<double> c = chi.column(w.ISRC, t);
        std::fill(c.begin(), c.end(), 0.0);
    }
}

void load_source(State& s, Work& w)
{
    setsrc(s, w);
    emfact(s, w, w.QS);
    w.URBSRC_Y = s.src.URBSRC(w.ISRC) == "Y";
    w.DECAYK = decay_coefficient(s, w);
}

bool meander_memo(const State& s, const SourceWork& w)
{
    const Control& c = s.ctl;
    // A memo hit returns before qorcalc runs, so any debug switch turns the memo off; otherwise
    // the records of repeated receptors would be missing.
    const bool debug = c.DEBUG || c.METEORDBG || c.AREADBG || c.PRIMEDBG || c.PVMRMDBG || c.OLMDEBUG ||
                       c.ARM2DEBUG || c.DEPOSDBG;
    // OLM and ARM2 convert the stored values afterwards and read nothing
    // else of the evaluation; PVMRM reads the plume's heights and
    // meteorology at every receptor as the evaluation leaves them.
    return s.calc.MEMO && !debug && !s.opt.PVMRM && !s.src.EVAL(w.ISRC) && !s.sz.EVONLY && !w.WAKE;
}

// The cap is applied last and so wins over a higher ZI: z = 300 with ZI = 1200 gives 1200, z =
// 12000 gives 10000.
double scavenging_top(const State& s, double z) { return std::min(std::max({z, s.met.ZI, 500.0}), 10000.0); }

void wet_deposition_setup(const State& s, Work& w)
{
    constexpr double ZSUBP_DISTANCE = 20000.0;  // where the wet-scavenging layer is taken (m)
    const double c = s.opt.SZCOEF;
    heff(s, w, w, w.sink, ZSUBP_DISTANCE);
    sigz(s, w, w, w.sink, ZSUBP_DISTANCE);
    // Outside the stable case the two spreads are averaged: HS = 10, c = 2, SZAD1 = 100 and SZAD2
    // = 140 give 10 + 240 = 250 m, which scavenging_top then raises to at least 500 m.
    const double z = stable_plume(s, w) ? w.HS + c * w.SZAS : w.HS + 0.5 * c * (w.SZAD1 + w.SZAD2);
    w.ZSUBP = scavenging_top(s, z);
    scavrat(s, w);
}

void no_value(State& s, Work& w)
{
    w.HRVAL.fill(0.0);
    w.QORPLM.fill(0.0);
    w.QORPAN.fill(0.0);
    w.PRMVAL.fill(0.0);
    if (!no2_method(s)) return;
    Calc& c = s.calc;
    const int r = w.IREC, i = w.ISRC;
    for (int t = 1; t <= s.opt.NUMTYP; ++t) c.CHI(r, i, t) = 0.0;
    if (!s.opt.PVMRM) return;
    // clear_source_values resets CHI alone, so an excluded receptor's plume entries must be zeroed
    // here or they would keep what an earlier hour stored.
    for (Array<double>* a : {&c.HECNTR, &c.UEFFS, &c.EPSEF, &c.PPFACT, &c.HECNTR3, &c.UEFF3S, &c.EPSEF3, &c.FOPTS})
        (*a)(r, i) = 0.0;
}

bool not_a_number(const State& s, const SourceWork& src, const ReceptorWork& w, Sink& sink)
{
    for (int t = 0; t < s.opt.NUMTYP; ++t) {
        // The first NaN ends the check, so a receptor raises E404 once however many types are
        // affected. HRVAL counts types from 0.
        if (!std::isnan(w.HRVAL[static_cast<std::size_t>(t)])) continue;
        sink.message(s.rs.PATH.view(), "DELIVER", 'E', "404", s.src.SRCID(src.ISRC).view());
        sink.runerr = true;
        return true;
    }
    return false;
}

bool deliver(State& s, Work& w)
{
    if (no2_method(s)) {
        Calc& c = s.calc;
        const int r = w.IREC, i = w.ISRC;
        for (int t = 1; t <= s.opt.NUMTYP; ++t) c.CHI(r, i, t) = w.HRVAL[static_cast<std::size_t>(t - 1)];
        if (s.src.EVAL(i)) hold_candidate(s, w);
        if (s.opt.PVMRM) {
            const bool stable = plume_class(s, w) == PlumeClass::stable;
            c.HECNTR(r, i) = stable ? w.HE : w.CENTER;
            c.UEFFS(r, i) = stable ? w.UEFF : w.UEFFD;
            c.EPSEF(r, i) = stable ? w.EPSEFF : w.EPSEFFD;
            // Without penetration (PPF = 0) zeros are stored, not whatever HE3, UEFF3 and EPSEFF3
            // happen to hold.
            const bool penetrated = w.PPF > 0.0;
            c.PPFACT(r, i) = penetrated ? w.PPF : 0.0;
            c.HECNTR3(r, i) = penetrated ? w.HE3 : 0.0;
            c.UEFF3S(r, i) = penetrated ? w.UEFF3 : 0.0;
            c.EPSEF3(r, i) = penetrated ? w.EPSEFF3 : 0.0;
            c.FOPTS(r, i) = w.FOPT;
        }
        // False tells commit_receptor to clear the values even with keep, and to take no arc
        // candidate, since hold_candidate has already been called for it.
        return false;
    }
    if (s.sz.EVONLY) {
        ev_sumval(s, w);
    } else {
        sumval(s, w);
    }
    return true;
}

void clear_receptor_values(ReceptorWork& w)
{
    w.HRVAL.fill(0.0);
    w.QORVAL.fill(0.0);
    w.QORPLM.fill(0.0);
    w.QORPAN.fill(0.0);
    w.PRMVAL.fill(0.0);
}

bool flush_source(State& s, Work& w)
{
    flush(s, w.sink, w);
    return s.msg.RUNERR;
}

bool commit_receptor(State& s, Work& w, Sink& sink, Outcome o, bool keep, std::vector<ArcValues>& arcs)
{
    // Flushed before the outcome is looked at, so the messages of an abandoned receptor are
    // written too.
    flush(s, sink, w);
    switch (o) {
    case Outcome::excluded: no_value(s, w); return true;
    case Outcome::abandon: clear_receptor_values(w); return false;
    case Outcome::value: break;
    }
    const bool summed = deliver(s, w);
    // The candidate is read from w, so this must come before the values are cleared.
    if (summed && s.src.EVAL(w.ISRC)) arcs.push_back(arc_values(s, w, w));
    if (!summed || !keep) clear_receptor_values(w);
    return true;
}

void finish_source(State& s, Work& w, const std::vector<ArcValues>& arcs, bool abandoned)
{
    flush_source(s, w);
    // Arc maxima are updated before the records are written, and for an abandoned source as well,
    // from the receptors committed before it stopped.
    for (const ArcValues& a : arcs) evalck(s, a);
    if (!abandoned) evaluation_records(s, w);
}

void evaluation_records(State& s, const Work& w)
{
    if (!s.src.EVAL(w.ISRC)) return;
    if (no2_method(s)) {
        hold_records(s, w);
    } else {
        evalfl(s, w);
    }
}

}  // namespace plumex
