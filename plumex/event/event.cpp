// Placeholders until the event loop and the event file are built.
#include "plumex/event/event.hpp"

namespace plumex {

void evloop(State&) {}
void evefil(State&) {}

}  // namespace plumex
