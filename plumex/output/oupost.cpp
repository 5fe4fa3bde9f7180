// OU POSTFILE: placeholder until it is built; it stores nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void oupost(State&) {}

}  // namespace plumex
