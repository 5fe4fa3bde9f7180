// OU EVALFILE and QRNXFILE: placeholders until they are built; they store
// nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void oueval(State&) {}
void ouqrnx(State&) {}

}  // namespace plumex
