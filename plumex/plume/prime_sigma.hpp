// Ambient dispersion laws of the building-downwash plume, at a plume
// height given as an argument. x is the source-relative distance (m).
// They use the single-plume effective values UEFF, SVEFF, SWEFF, TGEFF of
// the Work and leave SYAMB, SZAMB, SZAS, SZSURF there.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

double sigypr(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double z);
// sigma-z; 0 on an hour that is neither stable nor convective.
double sigzpr(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double z);
void szsfclpr(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double z);

}  // namespace plumex
