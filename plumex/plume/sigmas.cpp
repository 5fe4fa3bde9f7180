// Dispersion coefficients. The spreads are not computed yet: the wrappers
// leave the totals as they stand.
#include "plumex/plume/sigmas.hpp"

namespace plumex {

void pdis(const State&, Work&, double) {}
void vdis(const State&, Work&, double) {}
void adisz(const State&, Work&, double) {}

}  // namespace plumex
