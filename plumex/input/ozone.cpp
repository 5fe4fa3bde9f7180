// CO OZONEVAL, O3VALUES, OZONEFIL, OZONUNIT and O3SECTOR: the ozone inputs.
// Not built yet: the handlers store nothing.
#include "plumex/input/coset.hpp"

namespace plumex {

void o3val(State&) {}
void o3vals(State&) {}
void o3file(State&) {}
void ozon_unit(State&) {}
void o3sector(State&) {}

}  // namespace plumex
