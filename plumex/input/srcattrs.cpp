// SO AREAVERT, URBANSRC and NO2RATIO: area vertices, urban sources and
// NO2 ratios of single sources. Not built yet: the handlers store nothing.
#include "plumex/input/soset.hpp"

namespace plumex {

void arvert(State&) {}
void urbans(State&) {}
void no2rat(State&) {}

}  // namespace plumex
