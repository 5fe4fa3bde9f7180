// The small numerical routines of the height grid that every profile and
// plume routine uses (with locate).
#pragma once

#include <span>

#include "plumex/framework/locate.hpp"

namespace plumex {

// Linear interpolation (and extrapolation) through (za, ya) and (zb, yb).
inline double gintrp(double za, double ya, double zb, double yb, double z)
{
    return ya + (yb - ya) * ((z - za) / (zb - za));
}

// The profile p (entries for levels 1..n of the heights ht) at height z,
// interpolated between levels k and k + 1, k being the level locate gave
// for z; a height below the grid (k < 1) takes the level-1 value.
inline double grid_value(std::span<const double> ht, std::span<const double> p, int k, double z)
{
    if (k < 1) return p[0];
    const auto i = static_cast<std::size_t>(k - 1);
    return gintrp(ht[i], p[i], ht[i + 1], p[i + 1], z);
}

}  // namespace plumex
