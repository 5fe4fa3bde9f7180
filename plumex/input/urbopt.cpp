// CO URBANOPT: the urban areas. Not built yet: the handler stores nothing.
#include "plumex/input/coset.hpp"

namespace plumex {

void urbopt(State&) {}

}  // namespace plumex
