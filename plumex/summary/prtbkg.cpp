// The ozone and background sector pages. Not built yet: the entry points
// print nothing.
#include "plumex/summary/pages.hpp"

namespace plumex {

void prto3vals(State&, int) {}
void prtbkg(State&, int) {}

}  // namespace plumex
