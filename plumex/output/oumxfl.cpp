// OU MAXIFILE: placeholder until it is built; it stores nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void oumxfl(State&) {}

}  // namespace plumex
