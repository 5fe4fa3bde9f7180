// Placeholder until the input summary is built.
#include "plumex/summary/inpsum.hpp"

namespace plumex {

void inpsum(State&) {}

}  // namespace plumex
