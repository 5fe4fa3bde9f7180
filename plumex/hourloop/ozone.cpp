// Placeholders until the hourly ozone is built.
#include "plumex/hourloop/ozone.hpp"

namespace plumex {

void o3ext(State&, int& error, Text<5>&, Text<5>&) { error = 0; }

double ozonvals(const State&, int) { return 0.0; }

}  // namespace plumex
