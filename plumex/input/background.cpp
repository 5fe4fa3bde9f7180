// SO BACKGRND, BACKUNIT and BGSECTOR: the background concentrations. Not
// built yet: the handlers store nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void back_grnd(State&) {}
void back_unit(State&) {}
void bgsector(State&) {}

}  // namespace plumex
