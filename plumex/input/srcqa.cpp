// The source checks at SO FINISHED. Not built yet: nothing is checked.
#include "plumex/input/soset.hpp"

namespace plumex {

void srcqa(State&) {}

}  // namespace plumex
