// Placeholders until the restart file and the MAXDCONT pass are built
// (hrloop: hrloop.cpp).
#include "plumex/hourloop/hourloop.hpp"

namespace plumex {

void rsinit(State&) {}
void rsdump(State&) {}
void maxdcont_loop(State&) {}

}  // namespace plumex
