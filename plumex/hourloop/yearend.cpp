// Placeholder until the year ends are built.
#include "plumex/hourloop/yearend.hpp"

namespace plumex {

void chk_endyr(State&) {}

}  // namespace plumex
