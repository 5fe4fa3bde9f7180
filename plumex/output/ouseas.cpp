// OU SEASONHR: placeholder until it is built; it stores nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void ouseas(State&) {}

}  // namespace plumex
