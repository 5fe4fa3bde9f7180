// OU SUMMFILE: placeholder until it is built; it stores nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void ousumm(State&) {}

}  // namespace plumex
