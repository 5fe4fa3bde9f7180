// Placeholder until the daily maxima are built.
#include "plumex/hourloop/maxdaily.hpp"

namespace plumex {

void mxdlyfl(State&) {}

}  // namespace plumex
