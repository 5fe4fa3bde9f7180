// Placeholders until event processing is built.
#include "plumex/event/event.hpp"

namespace plumex {

void ev_setup(State&) {}
void evcard(State&) {}
void evloop(State&) {}
void ev_sumval(State&, const Work&) {}
void evefil(State&) {}

}  // namespace plumex
