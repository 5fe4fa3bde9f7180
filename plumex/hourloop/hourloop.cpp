// Placeholder until the MAXDCONT pass is built (hrloop: hrloop.cpp; the
// restart file: restart.cpp).
#include "plumex/hourloop/hourloop.hpp"

namespace plumex {

void maxdcont_loop(State&) {}

}  // namespace plumex
