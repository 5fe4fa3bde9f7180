// Placeholders until event processing is built.
#include "plumex/event/event.hpp"

namespace plumex {

void ev_setup(State&, const PathwayHandlers&) {}
void evcard(State&) {}
void evloop(State&) {}
void evefil(State&) {}

}  // namespace plumex
