// SO PARTDIAM, MASSFRAX, PARTDENS, METHOD_2 and GASDEPOS, and the
// deposition set-up at SO FINISHED. Not built yet: the handlers store
// nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void partdep(State&) {}
void meth_2(State&) {}
void gasdep(State&) {}
void vdp1(State&) {}

}  // namespace plumex
