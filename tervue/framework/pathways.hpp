// The pathways of tervue's runstream: the pathway ids in their fixed order,
// the type of a table of pathway handlers and the hand-over of a record to the handler of its
// pathway.
#pragma once

#include <array>
#include <string_view>

#include "tervue/framework/state.hpp"

namespace tervue {

// The pathways, numbered by their position in PATHWAYS (IPNUM).
enum class Pathway { none = 0, CO = 1, SO = 2, RE = 3, OU = 4, comment = 5 };

inline constexpr std::array<std::string_view, 5> PATHWAYS = {"CO", "SO", "RE", "OU", "**"};

// The pathway of the current record (PATH); none for an id not in the table.
Pathway pathway(const State& s);

// The handler of each pathway, in the order of PATHWAYS (none for a
// comment).
using PathwayHandlers = std::array<void (*)(State&), PATHWAYS.size()>;

// Hands the current record to the handler of its pathway among handlers.
void card(State& s, const PathwayHandlers& handlers);

}  // namespace tervue
