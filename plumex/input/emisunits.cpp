// SO EMISUNIT, CONCUNIT, DEPOUNIT and HOUREMIS: emission and output units
// and the hourly emission file. Not built yet: the handlers store nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void emunit(State&) {}
void counit(State&) {}
void dpunit(State&) {}
void hremis(State&) {}

}  // namespace plumex
