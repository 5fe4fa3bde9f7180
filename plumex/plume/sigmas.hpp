// Dispersion coefficients (sigma-y and sigma-z, m) of the current plume at
// a downwind distance x: the ambient, buoyancy-induced and virtual
// (initial-size) spreads and their root-sum-square totals, for the one
// plume of a stable-type hour or the direct, indirect and penetrated
// plumes of a convective one. On an hour that is neither, every routine
// leaves its results as they are.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Surface-layer sigma-z SZSURF.
// (1 + 0.7 x / L)^(-1/3) of a stable hour at distance x: SZSURF of the
// spreads and of the reflecting lid, taken once for the x last asked for.
double stable_surface_factor(const State& s, ReceptorWork& w, double x);

void szsfcl(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);
// Ambient sigma-y: SYAMB, or SYAMB, SYAN and SYA3.
void sigy(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);
// Ambient sigma-z: SZAMB and SZAS, or SZAD1, SZAD2, SZAN1, SZAN2 and SZA3.
void sigz(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);
// Buoyancy-induced spreads from the rise at the current distance.
void bid(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);
// Totals: SY and SZ, or SY, SYN, SZD1, SZD2, SZN1, SZN2, SY3 and SZ3; the
// totals of the other class are 0 (but for SZ on a convective hour).
void rmssig(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// The wrappers by source kind, each setting the virtual and buoyancy parts
// that suit it: point sources, volume sources, and the lateral and the
// vertical spread of area-type sources.
void pdis(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);
void vdis(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);
void adisy(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);
void adisz(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x);

}  // namespace plumex
