// Placeholders. With them the run sees no array sizes (every count 0,
// nothing allocated), no message counts and no summary or header lines.
#include "plumex/framework/later.hpp"

namespace plumex {

void preset(State&) {}
void allsetup(State&) {}
void allresult(State&) {}
void terrst(State&) {}
void sumtbl(State&, int) {}
void msgwrt(State&) {}
void header(State&, int) {}

}  // namespace plumex
