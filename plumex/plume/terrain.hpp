// Terrain response of a stable plume: the dividing-streamline height below
// which air flows round a hill rather than over it, the fraction of the
// plume below it, and the error function they use.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// HCRIT (m above the source base) for a plume at height hearg above the
// current receptor: 0 for a flat source, an hour that is not stable,
// without elevated terrain, a top height not above the source base, or
// where the profiles give no finite crossing.
void critds(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double hearg);

// PHEE, the share of the plume at height hearg below min(HCRIT, HSBL), from
// the HCRIT of the critds call for the same height. A value above 1.01 is
// set to 1, with warning W405 outside the MAXDCONT replay.
void pfract(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double hearg);

// The guard of pfract: a PHEE above 1.01 becomes 1, with warning W405 and
// the date outside the MAXDCONT replay. (The image sum is a share of the
// plume, so only rounding could take it past 1.)
void limit_phee(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// The error function, by a polynomial approximation; exactly 1 above 4 and
// -1 below -4.
double erfx(double xerf);

}  // namespace plumex
