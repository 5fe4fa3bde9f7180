// Value sort of the receptor-row stores: pairs of a key (a row number) and
// a value, put in ascending order of their keys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <span>
#include <vector>

namespace common {

// Orders the first n entries of keys ascending and applies the same moves
// to values. Entries of equal keys keep their order, so a row given in
// pieces over several records keeps its values in the order they were
// read, wherever the pieces stand among the other rows.
inline void sbyval(std::span<double> keys, std::span<double> values, int n)
{
    const std::size_t m = std::min({n < 0 ? std::size_t{0} : static_cast<std::size_t>(n), keys.size(),
                                    values.size()});
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<double> k(m), v(m);
    for (std::size_t i = 0; i < m; ++i) {
        k[i] = keys[order[i]];
        v[i] = values[order[i]];
    }
    std::copy(k.begin(), k.end(), keys.begin());
    std::copy(v.begin(), v.end(), values.begin());
}

}  // namespace common
