// The meander weight: the share of a plume spread over all directions
// around the source rather than carried along the mean wind.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// fran receives the meander weight of a plume with effective wind speed
// ueff and lateral turbulence sveff at the receptor distance DISTR, capped
// at FRANMAX. A cap that the user set and that applies records I494 (month,
// day, hour and source index); the default cap of 1 applies silently. With
// the model debug option the terms are traced on the debug file.
void meandr(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double ueff, double sveff,
            double& fran);

}  // namespace plumex
