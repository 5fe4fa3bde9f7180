// Placeholders until the restart file is built (hrloop: hrloop.cpp; the
// MAXDCONT pass: maxdcont.cpp).
#include "plumex/hourloop/hourloop.hpp"

namespace plumex {

void rsinit(State&) {}
void rsdump(State&) {}

}  // namespace plumex
