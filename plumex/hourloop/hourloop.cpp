// Placeholders until the hour loop is built (resini: sums.cpp).
#include "plumex/hourloop/hourloop.hpp"

namespace plumex {

void rsinit(State&) {}
void hrloop(State&) {}
void rsdump(State&) {}
void maxdcont_loop(State&) {}

}  // namespace plumex
