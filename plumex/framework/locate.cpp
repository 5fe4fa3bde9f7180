/*
 * Finds a layer by bisection between bounds that start just outside m..n, so only entries inside
 * that range are read.
 */
#include "plumex/framework/locate.hpp"

#include <algorithm>

namespace plumex {

int locate(std::span<const double> parray, int m, int n, double v)
{
    int lower = m - 1;
    int upper = n + 1;
    while (upper - lower > 1) {
        const int mid = (lower + upper) / 2;
        if (v >= parray[static_cast<std::size_t>(mid - m)]) {
            lower = mid;
        } else {
            upper = mid;
        }
    }
    // From the last entry upwards lower ends at n, which is cut to n - 1.
    return std::min(lower, n - 1);
}

}  // namespace plumex
