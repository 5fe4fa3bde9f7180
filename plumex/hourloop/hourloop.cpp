// Placeholders until the hour loop is built.
#include "plumex/hourloop/hourloop.hpp"

namespace plumex {

void resini(State&) {}
void rsinit(State&) {}
void hrloop(State&) {}
void rsdump(State&) {}
void maxdcont_loop(State&) {}

}  // namespace plumex
