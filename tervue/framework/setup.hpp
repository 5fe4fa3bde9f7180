// The setup pass of tervue: the runstream read from its first record to
// OU FINISHED, echoed, cut into fields, checked for the order of its
// pathways and handed to the pathway handlers.
#pragma once

#include <array>
#include <string_view>

#include "tervue/framework/state.hpp"

namespace tervue {

// Pathway ids, numbered from 1 (CO 1, SO 2, RE 3, OU 4, comment 5).
inline constexpr std::array<std::string_view, 5> PATHWAYS = {"CO", "SO", "RE", "OU", "**"};

// The keyword table: every keyword is accepted on every pathway, the
// handler rejecting those of other pathways.
inline constexpr std::array<std::string_view, 28> KEYWD = {
    "STARTING", "FINISHED", "TITLEONE", "TITLETWO", "ELEVUNIT", "RUNORNOT", "DATATYPE",
    "DATAFILE", "DEBUGOPT", "DOMAINXY", "DOMAINLL", "ANCHORXY", "LOCATION", "TERRHGTS",
    "FLAGPOLE", "GRIDCART", "GRIDPOLR", "DISCCART", "DISCPOLR", "EVALCART", "RECEPTOR",
    "SOURCLOC", "DEBUGHIL", "DEBUGREC", "DEBUGSRC", "INCLUDED", "SRCPARAM", "NADGRIDS"};

// The handlers of the four pathways.
struct PathwayHandlers {
    void (*cocard)(State&);
    void (*socard)(State&);
    void (*recard)(State&);
    void (*oucard)(State&);
};

// The pathway handlers that are built so far: each counts its pathway's
// STARTING (slot 1) and FINISHED (slot 20) records and handles no other
// keyword yet.
extern const PathwayHandlers CARDS;

// The setup pass on unit INUNIT, positioned at its first record.
void setup(State& s, const PathwayHandlers& cards);

// The order check of the current record (STARTING, FINISHED, pathways).
void setord(State& s);

}  // namespace tervue
