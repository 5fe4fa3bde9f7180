// OU MAXDAILY, MXDYBYYR and MAXDCONT: placeholders until they are built;
// they store nothing.
#include "plumex/output/ouset.hpp"

namespace plumex {

void oumaxdly(State&) {}
void oumxdly_byyr(State&) {}
void oumaxd_cont(State&) {}

}  // namespace plumex
