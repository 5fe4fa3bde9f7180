// The keyword counters of a program's pathways by named slot, numbered from
// 1 as the programs number them.
//
// A program names the slots of each pathway in an enum of its own and maps
// the enum to its counter array in the state's `kw` with a function found
// by argument lookup, `slot_counters(Slot)`, which gives a pointer to that
// array member. counter(s, k) is then the counter of keyword slot k, and
// given(s, k) whether the keyword was given.
#pragma once

#include <cstddef>

namespace common {

template <class State, class Slot>
    requires requires(Slot k) { slot_counters(k); }
decltype(auto) counter(State& s, Slot k)
{
    return (s.kw.*slot_counters(k))[static_cast<std::size_t>(k) - 1];
}

template <class State, class Slot>
    requires requires(Slot k) { slot_counters(k); }
bool given(const State& s, Slot k)
{
    return counter(s, k) != 0;
}

}  // namespace common
