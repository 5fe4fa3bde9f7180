// SO SRCGROUP, OLMGROUP and PSDGROUP: the source groups. Not built yet:
// the handlers store nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void sogrp(State&) {}
void olmgrp(State&) {}
void psdgrp(State&) {}

}  // namespace plumex
