// OU PLOTFILE: placeholder until it is built; it stores nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void ouplot(State&) {}

}  // namespace plumex
