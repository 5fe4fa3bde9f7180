// Placeholders for the SO handlers built later (see soset_later.hpp): each
// leaves the state unchanged.
#include "plumex/input/soset_later.hpp"

namespace plumex {

void dsbldg(State&) {}
void emvary(State&) {}
void emunit(State&) {}
void partdep(State&) {}
void hremis(State&) {}
void counit(State&) {}
void dpunit(State&) {}
void arvert(State&) {}
void sogrp(State&) {}
void gasdep(State&) {}
void meth_2(State&) {}
void urbans(State&) {}
void no2rat(State&) {}
void olmgrp(State&) {}
void psdgrp(State&) {}
void back_grnd(State&) {}
void back_unit(State&) {}
void bgsector(State&) {}
void srcqa(State&) {}
void vdp1(State&) {}

}  // namespace plumex
