// Placeholder until event processing is built.
#include "plumex/results/evsums.hpp"

namespace plumex {

void ev_sumval(State&, const Work&) {}

}  // namespace plumex
