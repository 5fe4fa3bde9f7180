/*
 * Binds each pathway to its handler purely by position; the comment pathway's slot is null.
 */
#include "plumex/program/card.hpp"

#include "plumex/event/event.hpp"
#include "plumex/input/input.hpp"
#include "plumex/met/met.hpp"
#include "plumex/output/output.hpp"

namespace plumex {

const PathwayHandlers CARDS = {cocard, socard, recard, mecard, oucard, nullptr, evcard};

}  // namespace plumex
