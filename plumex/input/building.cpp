// SO BUILDHGT, BUILDWID, BUILDLEN, XBADJ and YBADJ: the building
// dimensions. Not built yet: the handler stores nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void dsbldg(State&) {}

}  // namespace plumex
