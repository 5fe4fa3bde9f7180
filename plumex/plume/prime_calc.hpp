// The building-downwash (PRIME) value at a receptor and its weight in the
// receptor's hourly value. The downwash value sums up to three sources: the
// primary plume (the part of the emission that the recirculation cavity
// does not capture, at the height of the numerical rise, with the spreads
// of the wake table), the cavity mass carried downwind (released at the
// ground with the spreads of the cavity table) and the cavity mass inside
// the recirculation zone (at the ground with the initial cavity spreads).
// Receptor positions (xb, yb) are building-relative: from the centre of the
// upwind face of the building, along and across the wind (m).
#pragma once

#include <array>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The wake layer of the source and hour (prm.LAYER_*), at its set-up: from
// the ground to the wake height 15 scale lengths downwind (at most ZI on a
// convective hour), with its effective meteorology.
void wake_layer(const State& s, SourceWork& w);

// PRMVAL of the current receptor at (xbrec, ybrec); the effective values
// (UEFF, SVEFF, SWEFF, TGEFF) are those of the wake layer afterwards, the
// primary plume's Y, SY, SZ, HE, ZFLAG in place. A fatal
// plume-rise error sets the sink's runerr (PRMVAL 0).
void prmcalc(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xbrec, double ybrec);

// GAMFACT, the weight of PRMVAL in HRVAL, for the same position: 1 inside
// the wake, decaying as a Gaussian beyond it in each direction, 0 upwind
// of the building and where an exponent is at or below EXPLIM.
void gamcalc(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xbrec, double ybrec);

// The sources of the downwash value, entry k-1 for source k: emission rate
// (g/s), height, crosswind distance of the receptor from the source's
// centre line and receptor height (m), spreads (m), the cavity fractions f
// of sources 2 and 3; sources first .. last are evaluated (none when first
// > last).
struct PrimeSources {
    std::array<double, 3> q{}, h{}, yc{}, zc{}, sy{}, sz{}, f{};
    int first = 1, last = 1;
    double fqcav = 0;
};

// Sources 2 and 3 (the cavity sources) for the receptor at the
// source-relative (x, y, z), with first, last and the captured fraction
// FQCAV; entry 1 is the caller's.
void cav_src(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double y, double z,
             PrimeSources& c);

// Adds the contribution of a downwash source of emission rate qtk (g/s) to
// PRMVAL for every output type:
// adj the mass fraction times the depletion factors, vdinp the dry
// deposition velocity (m/s), kiter the particle size (1-based; 0 for a gas).
void prm_pchi(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double qtk, double adj, double vdinp,
              int kiter);

// DQCOR, WQCOR of every particle size along the downwash plume to x.
void prm_pdep(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);

// The integrand of the downwash plume's dry depletion at distance x: its
// vertical term per wind speed at the deposition height, settling at VSETL.
double prm_f2int(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);

}  // namespace plumex
