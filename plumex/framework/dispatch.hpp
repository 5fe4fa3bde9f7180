// The keyword dispatcher of plumex's pathways: the framework's dispatcher
// (common/dispatch.hpp) over the run's State and plumex's Record, driven
// by each pathway's table of keywords:
//
//     using enum CoSlot;
//     const std::array<Keyword<CoSlot>, 31> CO_KEYWORDS = {{
//         {"TITLEONE", TITLEONE, titles, Repeat::refused},
//         {"OZONUNIT", OZONUNIT, ozon_unit, Repeat::refused, {NEEDS_PVMRM_OR_OLM}},
//         ...
//     }};
//     void cocard(State& s) { dispatch(s, "COCARD", CO_KEYWORDS); }
//
// Each keyword is counted in its slot of the pathway's counters
// (counter(), slots.hpp).
#pragma once

#include "common/dispatch.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"

namespace plumex {

using common::Count;
using common::dispatch;
using common::Repeat;
using common::Stage;
using Rule = common::Rule<Record>;
template <class Slot>
using Keyword = common::Keyword<State, Record, Slot>;

// Rules that more than one pathway applies.

// A keyword of a normal run only: in an event-only run it is not a keyword
// of the pathway (E110) and is not counted.
bool normal_run_only(Record& r);
inline constexpr Rule NORMAL_RUN_ONLY{Stage::before_count, normal_run_only};

// A keyword of the PVMRM and OLM options: E142 without either.
bool needs_pvmrm_or_olm(Record& r);
inline constexpr Rule NEEDS_PVMRM_OR_OLM{Stage::before_handler, needs_pvmrm_or_olm};

}  // namespace plumex
