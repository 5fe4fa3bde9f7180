// The keyword dispatcher of a pathway, driven by the pathway's table of
// keywords. A program gives it its state (St, what its handlers take) and
// its record toolkit (Rec, a common::Record of its message table made from
// the state and a routine name); each entry of a table names the keyword,
// its counter slot, its handler, its repeat rule and up to three rules that
// the dispatcher applies before the handler:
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
//   2. counts the keyword in its slot (counter(s, slot), the program's
//      counter of a slot, found with the slot's type);
//   3. applies the rules of stage before_repeat;
//   4. tests a repeat (the slot above 1): Repeat::refused records E135 and
//      goes no further, Repeat::noted records E135 and goes on, Repeat::any
//      makes no test;
//   5. applies the rules of stage before_handler;
//   6. calls the handler (none for an entry without one).
// With Count::last the counting and the repeat test come after the handler
// instead. A rule records its own message and returns false when the
// record is to go no further. Messages of the dispatcher and of its rules
// carry the dispatcher's name and, unless said otherwise, the keyword; the
// codes 110 and 135 are checked against the program's table when it is
// built.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace common {

enum class Repeat { any, refused, noted };
enum class Count { first, last };
enum class Stage { before_count, before_repeat, before_handler };

template <class Rec>
struct Rule {
    Stage stage = Stage::before_handler;
    bool (*apply)(Rec&) = nullptr;  // nullptr: no rule
};

template <class St, class Rec, class Slot>
struct Keyword {
    std::string_view key;
    Slot slot;
    void (*handler)(St&) = nullptr;
    Repeat repeat = Repeat::any;
    std::array<Rule<Rec>, 3> rules{};
    Count count = Count::first;
};

namespace dispatch_detail {

// The rules of one stage, in table order; false once one of them stops the
// record.
template <class Rec>
bool apply(Rec& r, std::span<const Rule<Rec>> rules, Stage stage)
{
    for (const Rule<Rec>& rule : rules) {
        if (rule.apply != nullptr && rule.stage == stage && !rule.apply(r)) return false;
    }
    return true;
}

// The repeat test of a counted keyword; false when a refused repeat stops
// the record.
template <class Rec>
bool repeat_passes(Rec& r, int counter, Repeat repeat)
{
    if (repeat == Repeat::any || counter <= 1) return true;
    r.error("135");
    return repeat == Repeat::noted;
}

template <class St, class Rec, class Slot>
void run(St& s, Rec& r, int& counter, const Keyword<St, Rec, Slot>& k)
{
    const std::span<const Rule<Rec>> rules = k.rules;
    const bool first = k.count == Count::first;
    if (!apply(r, rules, Stage::before_count)) return;
    if (first) ++counter;
    if (!apply(r, rules, Stage::before_repeat)) return;
    if (first && !repeat_passes(r, counter, k.repeat)) return;
    if (!apply(r, rules, Stage::before_handler)) return;
    if (k.handler != nullptr) k.handler(s);
    if (!first) repeat_passes(r, ++counter, k.repeat);
}

}  // namespace dispatch_detail

template <class St, class Rec, class Slot, std::size_t N>
void dispatch(St& s, std::string_view modnam, const std::array<Keyword<St, Rec, Slot>, N>& table)
{
    Rec r(s, modnam);
    for (const Keyword<St, Rec, Slot>& k : table) {
        if (r.keyword() == k.key) {
            dispatch_detail::run(s, r, counter(s, k.slot), k);
            return;
        }
    }
    r.error("110");
}

}  // namespace common
