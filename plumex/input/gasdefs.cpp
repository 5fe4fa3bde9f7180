// CO GDSEASON, GASDEPDF, GDLANUSE, GASDEPVD and ERRORFIL: the gas
// deposition defaults and the detailed-message file. Not built yet: the
// handlers store nothing.
#include "plumex/input/coset.hpp"

namespace plumex {

void gdseas(State&) {}
void gddef(State&) {}
void gdland(State&) {}
void gvsubd(State&) {}
void errfil(State&) {}

}  // namespace plumex
