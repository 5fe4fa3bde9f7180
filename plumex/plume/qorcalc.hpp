// The value that the current source causes at the current receptor for
// every output type: the plume is built at the distance of the coherent
// plume (X) or of the meander component (DISTR), then summed over the gas
// or the particle sizes. qorcalc is the value of a point source; the steps
// below it are shared with the volume-source value and the depletion
// integrand, and are there for the area-type sources too.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The point-source value at distance xarg into qorout: the coherent plume
// (lcoherent) or the meander component. A distance below 1 m gives 0 for
// every output type.
void qorcalc(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, bool lcoherent,
             TypeValues& qorout);

// The depletion factors of the current source at distance xarg: those of
// the gas (DQCORG, WQCORG) or of each particle size (DQCOR, WQCOR); 1 where
// the source deposits nothing.
void depletion_factors(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg);

// The effective values back at the release-height values (the direct,
// indirect and penetrated ones too on a convective hour below ZI).
void reset_effective(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// How the spreads of a plume are formed: a point source's (buoyancy-induced
// spreads, no initial size) or a volume source's (initial size, no
// buoyancy-induced spread).
enum class Spread { point, volume };

// The plume at distance x: centroid, the rise at x (when rise), heights,
// effective values about the plume, heights again with them on a
// convective hour, and the spreads.
void plume_at(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, bool rise, Spread spread);

// The meander weight of the current plume at the receptor: that of the
// stable or the direct convective plume, on a convective hour below ZI
// mixed with the penetrated plume's by PPF.
double meander_weight(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// The lateral terms FSUBY (= FSUBYD = FSUBYN) and FSUBY3 of the coherent
// plume or the meander component at distance xarg (with the effective
// sigma-y option, the coherent plume's spread is widened by the meander
// weight and a receptor beyond 4 SYEFF gets 0). False when none of them
// can contribute.
bool lateral_terms(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, bool lcoherent);

// For a settling drop hv: the settled heights HESETL, HE3SETL, the lids
// HSBL, HPEN (vsz: the initial sigma-z in the stable lid), the dividing
// streamline, the plume fraction below it, and FOPT.
void settled_plume(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, double hv,
                   double vsz);

// The sum over the gas or the particle sizes of the value of each plume
// into qorout (which it does not clear), with the lids of settled_plume.
void sum_of_plumes(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg, double vsz,
                   TypeValues& qorout);

}  // namespace plumex
