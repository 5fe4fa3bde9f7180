// Nearest integer of a real, as the model's handlers round their inputs:
// halves go away from zero; values beyond the integer range give the
// nearest end of the range; NaN gives 0.
#pragma once

#include <cmath>
#include <limits>

namespace common {

inline int nint(double v)
{
    if (std::isnan(v)) return 0;
    const double r = std::round(v);  // halves away from zero
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// A wide integer held within the integer range: beyond it, the nearest end.
inline int clamp_to_int(long long v)
{
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace common
