// CO DEBUGOPT: the debug options. Not built yet: the handler stores
// nothing.
#include "plumex/input/coset.hpp"

namespace plumex {

void debopt(State&) {}

}  // namespace plumex
