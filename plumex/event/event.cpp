// Placeholders until the event averages, the event reports and the event
// file are built.
#include "plumex/event/event.hpp"

namespace plumex {

void averev(State&) {}
void ev_output(State&) {}
void evefil(State&) {}

}  // namespace plumex
