// The pathways of the runstream: the pathway ids in their fixed order, and
// the hand-over of a record to the handler of its pathway. The handlers
// themselves belong to the layers above; the setup pass, the INCLUDED files
// and the setup of an event-only run are given their table
// (plumex/program/card.hpp).
#pragma once

#include <array>
#include <string_view>

#include "plumex/framework/state.hpp"

namespace plumex {

// The pathways, numbered by their position in PATHWAYS (IPNUM).
enum class Pathway { none = 0, CO = 1, SO = 2, RE = 3, ME = 4, OU = 5, comment = 6, EV = 7 };

// The pathway ids. The setup pass of a normal run takes the first six;
// INCLUDED files and the pre-scan take "EV" as well.
inline constexpr std::array<std::string_view, 7> PATHWAYS = {"CO", "SO", "RE", "ME", "OU", "**",
                                                             "EV"};
inline constexpr int NORMAL_PATHWAYS = 6;

// Looks the pathway field of the current record up among the first n ids
// (a blank field continues the previous pathway). When it is not there,
// records E100 from modnam (unless modnam is empty), keeps the previous
// pathway and returns false.
bool lookup_path(State& s, int n, std::string_view modnam);

// The pathway of the current record (PATH); none for an id not in the table.
Pathway pathway(const State& s);

// The handler of each pathway, in the order of PATHWAYS (none for a
// comment).
using PathwayHandlers = std::array<void (*)(State&), PATHWAYS.size()>;

// Hands the current record to the handler of its pathway among handlers;
// then reads the file of an INCLUDED record that the handler took (includ).
void card(State& s, const PathwayHandlers& handlers);

}  // namespace plumex
