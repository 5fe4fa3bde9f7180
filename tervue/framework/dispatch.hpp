// The keyword dispatcher of tervue's pathways: the framework's dispatcher
// (common/dispatch.hpp) over the run's State and tervue's Record, driven by
// each pathway's table of keywords (cocard.cpp, socard.cpp, recard.cpp,
// oucard.cpp):
//
//     using enum CoSlot;
//     const std::array<Keyword<CoSlot>, 14> CO_KEYWORDS = {{
//         {"STARTING", STARTING, nullptr, Repeat::refused},
//         {"TITLEONE", TITLEONE, titles, Repeat::refused},
//         {"DATAFILE", DATAFILE, datfil},
//         ...
//     }};
//     void cocard(State& s) { dispatch(s, "COCARD", CO_KEYWORDS); }
//
// A keyword that is in no entry of the pathway's table records E110 (the
// reader takes every keyword of KEYWD on every pathway); a repeat that the
// entry refuses records E135. Each keyword is counted in its slot of the
// pathway's counters (counter(), slots.hpp).
#pragma once

#include "common/dispatch.hpp"
#include "tervue/framework/record.hpp"
#include "tervue/framework/slots.hpp"

namespace tervue {

using common::Count;
using common::dispatch;
using common::Repeat;
using common::Stage;
using Rule = common::Rule<Record>;
template <class Slot>
using Keyword = common::Keyword<State, Record, Slot>;

}  // namespace tervue
