// The point-source trace of the model debug file (DEBUG, unit DBGUNT) and
// the downwash blend of the PRIME debug file (PRIMEDBG, unit PRMDBUNT):
// the records of the point-source driver and of the distance-dependent
// rise, the source block (psrdeb), the receptor block (debout) and the
// blend of the downwash value into the receptor's hourly values. Every
// record goes through the Work's sink; the callers test the switches.
#pragma once

#include "plumex/framework/debug_formats.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The first estimate of the final rise: DHFQOR, UP, TGS.
void initial_rise_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// One pass of a stable rise iteration: pass n (one digit; a tenth pass
// prints the overflow mark), the previous and the new rise, the mid-rise
// height zp where the meteorology r was taken, its UP and TGP.
void rise_pass_record(const State& s, Sink& sink, const RiseMet& r, int n, double old_rise, double new_rise, double zp);

// The final-rise iteration stopped after 5 passes (DHFQOR), or the
// distance-dependent one after 10 (DHP).
void final_rise_failed_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);
void rise_failed_record(const State& s, Sink& sink, double dhp);

// The hour header of a source (KURDAT, ZMIDMX) and the record of its
// effective-parameter set-up (DHCRIT, XFINAL, XMIXED, AFV).
void hour_header_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);
void effective_set_up_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// The source block: the source, its fluxes and final rise, and the
// release-height meteorology.
void psrdeb(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// The meander decomposition of every output type into result (QORVAL of
// a point source with meander_qorval, HRVAL of a volume source with
// meander_hrval): the meander and the coherent component, the weight fran.
void meander_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, DebugFormat f, double fran,
                    const TypeValues& result);

// The heading of one component of the value at a receptor: the source id,
// then "COHERENT PLUME COMPONENT" or "MEANDER COMPONENT" with the initial
// effective speed, sigma-v and sigma-w of the stable or direct plume.
void component_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, bool lcoherent);

// The factors of output type ityp (1-based) and its value, after the type
// is formed: CONC (adj, FOPT, CWRAP, CLIFT, D), DEPOS (adj, vdinp,
// dryflux, wetflux), DDEP (adj, vdinp, dryflux) or WDEP (adj, ZSUBP,
// PRATE, wetflux).
enum class OutputKind { conc, depos, ddep, wdep };
void output_type_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, OutputKind kind, int ityp,
                        double adj, double vdinp, double dryflux, double wetflux, double value);

// The receptor block of the plume just computed: the receptor, its
// geometry and terrain weights, and one row per plume component (the
// Gaussian plume of a stable-type hour; the direct, indirect and
// penetrated plumes of a convective-type hour); chi is the value of the
// Gaussian plume for the first output type, qtk the emission rate of the
// plume (g/s). The plume terms are those of w, or t: those of the value
// the record is written for.
void debout(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double chi);
void debout(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double chi,
            const PlumeTerms& t);

// The plume terms of w as the point-source plume leaves them.
PlumeTerms plume_terms(const ReceptorWork& w);

// The blend of PRMVAL and QORVAL into HRVAL with GAMFACT, per output
// type, on the PRIME debug file.
void prime_blend_record(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

}  // namespace plumex
