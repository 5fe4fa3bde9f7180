// The hand-over of a runstream record to the handler of its pathway: a
// program's pathway ids in their fixed order (numbered from 1) and its
// handlers in the same order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/runstream.hpp"

namespace common {

// The number (from 1) of the record's pathway PATH among ids; 0 when it is
// none of them.
template <std::size_t N>
int pathway_number(const Runstream& rs, const std::array<std::string_view, N>& ids)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (rs.PATH == ids[i]) return static_cast<int>(i + 1);
    }
    return 0;
}

// Calls the handler of pathway number p (from 1) among handlers; nothing
// for 0 or a pathway without one.
template <class St, std::size_t N>
void hand_over(St& s, int p, const std::array<void (*)(St&), N>& handlers)
{
    if (p < 1 || p > static_cast<int>(N)) return;
    void (*handler)(St&) = handlers[static_cast<std::size_t>(p - 1)];
    if (handler != nullptr) handler(s);
}

}  // namespace common
