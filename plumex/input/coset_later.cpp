// Placeholders: the records reach these handlers and are counted by
// cocard, but nothing is stored yet.
#include "plumex/input/coset_later.hpp"

namespace plumex {

void no2stk(State&) {}
void no2eq(State&) {}
void low_wnd(State&) {}
void arm2_ratios(State&) {}
void o3val(State&) {}
void o3vals(State&) {}
void o3file(State&) {}
void ozon_unit(State&) {}
void o3sector(State&) {}
void urbopt(State&) {}
void debopt(State&) {}
void gdseas(State&) {}
void gddef(State&) {}
void gdland(State&) {}
void gvsubd(State&) {}
void errfil(State&) {}

}  // namespace plumex
