// Placeholder until the daily result tables are built.
#include "plumex/hourloop/prtday.hpp"

namespace plumex {

void prtday(State&, int, int) {}

}  // namespace plumex
