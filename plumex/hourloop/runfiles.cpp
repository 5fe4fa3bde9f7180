// Placeholders until the run-time result files are built.
#include "plumex/hourloop/runfiles.hpp"

namespace plumex {

void maxfil(State&, int) {}
void postfl(State&, int) {}
void qrnxfl(State&, int) {}

}  // namespace plumex
