// Placeholder until the event loop is built.
#include "plumex/event/event.hpp"

namespace plumex {

void evloop(State&) {}

}  // namespace plumex
