// The setup pass of tervue: the runstream read from its first record to
// OU FINISHED, echoed, cut into fields, checked for the order of its
// pathways and handed to the pathway handlers.
#pragma once

#include <array>
#include <string_view>

#include "tervue/framework/pathways.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

// The keyword table: every keyword is accepted on every pathway, the
// handler rejecting those of other pathways.
inline constexpr std::array<std::string_view, 28> KEYWD = {
    "STARTING", "FINISHED", "TITLEONE", "TITLETWO", "ELEVUNIT", "RUNORNOT", "DATATYPE",
    "DATAFILE", "DEBUGOPT", "DOMAINXY", "DOMAINLL", "ANCHORXY", "LOCATION", "TERRHGTS",
    "FLAGPOLE", "GRIDCART", "GRIDPOLR", "DISCCART", "DISCPOLR", "EVALCART", "RECEPTOR",
    "SOURCLOC", "DEBUGHIL", "DEBUGREC", "DEBUGSRC", "INCLUDED", "SRCPARAM", "NADGRIDS"};

// The setup pass on unit INUNIT, positioned at its first record.
void setup(State& s, const PathwayHandlers& cards);

// The order check of the current record (STARTING, FINISHED, pathways).
void setord(State& s);

// E109 (module DEFINE, detail the limit 40) when the current record, one
// of a known keyword (of the runstream or an INCLUDED file), holds more
// fields than tervue takes (MAXFLD); its handler then sees the first 40.
// A title, taken whole from its columns, is exempt, as are comments.
void check_field_limit(State& s);

}  // namespace tervue
