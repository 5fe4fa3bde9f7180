// The placeholder of the open-pit driver until it is built.
#include "plumex/sources/sources.hpp"

namespace plumex {

void ocalc(State&, Work&) {}

}  // namespace plumex
