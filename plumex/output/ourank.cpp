// OU RANKFILE: placeholder until it is built; it stores nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void ourank(State&) {}

}  // namespace plumex
