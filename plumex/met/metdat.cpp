#include "plumex/met/metdat.hpp"

namespace plumex {

void metdat(State&, int) {}

}  // namespace plumex
