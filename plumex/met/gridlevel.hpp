// The level of the height grid at a height: what locate gives over GRIDHT
// (levels 1 to MXGLVL), found from the level at the 10 m step below the
// height and a short walk up, instead of a bisection. The plume routines
// ask it several times for every receptor.
#pragma once

#include <algorithm>

#include "plumex/framework/state.hpp"
#include "plumex/met/grid.hpp"

namespace plumex {

inline int grid_level(const Met& m, double z)
{
    // Below the grid (and a height that is not a number), or at and above
    // its top: the bisection's own answers.
    if (!(z >= 0.0) || !(z < static_cast<double>(Met::GRID_STEP) * Met::GRID_STEPS)) {
        return locate(m.GRIDHT, 1, MXGLVL, z);
    }
    int j = m.grid_floor[static_cast<std::size_t>(z / Met::GRID_STEP)];
    while (j < MXGLVL && m.GRIDHT[static_cast<std::size_t>(j)] <= z) ++j;
    return std::min(j, MXGLVL - 1);
}

}  // namespace plumex
