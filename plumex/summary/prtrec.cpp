// The receptor pages and the source-receptor proximity check. Not built
// yet: the entry points print nothing.
#include "plumex/summary/pages.hpp"

namespace plumex {

void prtrec(State&) {}
void chkrec(State&) {}

}  // namespace plumex
