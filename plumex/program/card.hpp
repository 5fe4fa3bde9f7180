// The pathway handlers of the runstream: the handler of each pathway, which
// the setup pass, the INCLUDED files and the setup of an event-only run
// are given.
#pragma once

#include "plumex/framework/pathways.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// cocard, socard, recard, mecard, oucard, none for a comment, evcard: in
// the order of PATHWAYS.
extern const PathwayHandlers CARDS;

}  // namespace plumex
