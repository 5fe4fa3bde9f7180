// The keyword dispatcher of a pathway, driven by the pathway's table of
// keywords. Each entry names the keyword, its counter slot, its handler, its
// repeat rule and up to three rules that the dispatcher applies before the
// handler:
//
//     using enum CoSlot;
//     const std::array<Keyword<CoSlot>, 31> CO_KEYWORDS = {{
//         {"TITLEONE", TITLEONE, titles, Repeat::refused},
//         {"OZONUNIT", OZONUNIT, ozon_unit, Repeat::refused, {NEEDS_PVMRM_OR_OLM}},
//         ...
//     }};
//     void cocard(State& s) { dispatch(s, "COCARD", CO_KEYWORDS); }
//
// For the current record (KEYWRD) the dispatcher takes the first entry of
// that keyword, or records E110 when the pathway has none, and then:
//   1. applies the rules of stage before_count;
//   2. counts the keyword in its slot;
//   3. applies the rules of stage before_repeat;
//   4. tests a repeat (the slot above 1): Repeat::refused records E135 and
//      goes no further, Repeat::noted records E135 and goes on, Repeat::any
//      makes no test;
//   5. applies the rules of stage before_handler;
//   6. calls the handler (none for an entry without one).
// With Count::last the counting and the repeat test come after the handler
// instead. A rule records its own message and returns false when the
// record is to go no further. Messages of the dispatcher and of its rules
// carry the dispatcher's name and, unless said otherwise, the keyword.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "plumex/framework/record.hpp"
#include "plumex/framework/slots.hpp"

namespace plumex {

enum class Repeat { any, refused, noted };
enum class Count { first, last };
enum class Stage { before_count, before_repeat, before_handler };

struct Rule {
    Stage stage = Stage::before_handler;
    bool (*apply)(Record&) = nullptr;  // nullptr: no rule
};

template <class Slot>
struct Keyword {
    std::string_view key;
    Slot slot;
    void (*handler)(State&) = nullptr;
    Repeat repeat = Repeat::any;
    std::array<Rule, 3> rules{};
    Count count = Count::first;
};

// Rules that more than one pathway applies.

// A keyword of a normal run only: in an event-only run it is not a keyword
// of the pathway (E110) and is not counted.
bool normal_run_only(Record& r);
inline constexpr Rule NORMAL_RUN_ONLY{Stage::before_count, normal_run_only};

// A keyword of the PVMRM and OLM options: E142 without either.
bool needs_pvmrm_or_olm(Record& r);
inline constexpr Rule NEEDS_PVMRM_OR_OLM{Stage::before_handler, needs_pvmrm_or_olm};

namespace detail {
void run(Record& r, int& counter, void (*handler)(State&), Repeat repeat,
         std::span<const Rule> rules, Count count);
}

template <class Slot, std::size_t N>
void dispatch(State& s, std::string_view modnam, const std::array<Keyword<Slot>, N>& table)
{
    Record r(s, modnam);
    for (const Keyword<Slot>& k : table) {
        if (s.rs.KEYWRD == k.key) {
            detail::run(r, counter(s, k.slot), k.handler, k.repeat, k.rules, k.count);
            return;
        }
    }
    r.error("110");
}

}  // namespace plumex
