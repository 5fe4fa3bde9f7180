// The source pages. Not built yet: the entry point prints nothing.
#include "plumex/summary/pages.hpp"

namespace plumex {

void prtsrc(State&) {}

}  // namespace plumex
