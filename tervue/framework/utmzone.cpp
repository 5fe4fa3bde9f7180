#include "tervue/framework/utmzone.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/nint.hpp"

namespace tervue {

int utm_zone(double lon_deg)
{
    // A longitude far out of range (a damaged file) gives a zone that
    // callers reject; it is kept above INT_MIN so that negating it for the
    // southern hemisphere stays defined.
    const int z = lon_deg < 0.0 ? common::nint(std::trunc((180.0 + lon_deg) / 6.0) + 1.0)
                                : common::nint(std::trunc(lon_deg / 6.0) + 31.0);
    return std::max(z, -std::numeric_limits<int>::max());
}

}  // namespace tervue
