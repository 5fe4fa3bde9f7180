// Placeholder until the daily maxima are built.
#include "plumex/results/maxdaily.hpp"

namespace plumex {

void mxdlyfl(State&) {}

}  // namespace plumex
