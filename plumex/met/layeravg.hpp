// Averages of the hour's gridded profiles: the value of a profile at a
// height, and its average over a layer (anyavg), for one profile or several
// at once.
#pragma once

#include <array>
#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/met/grid.hpp"

namespace plumex {

// The value of the gridded profile p at height z, k being the level locate
// gives for z over GRIDHT.
inline double value_at(const State& s, const std::array<double, MXGLVL>& p, int k, double z)
{
    return grid_value(s.met.GRIDHT, p, k, z);
}

// Average of the profile p over [zb, zt] on the n heights h: nb is the
// first level above zb, nt the level at or below zt (both 1-based). A zb
// below 0.5 is raised to 0.5 (nb = 2) and a zt below 0.51 to 0.51 (nt = 2);
// the raised values are written back.
void anyavg(int n, std::span<const double> h, std::span<const double> p, double& zb, int& nb,
            double& zt, int& nt, double& result);

// anyavg of several profiles over one layer at once (each the same value
// as its own anyavg): p[k] holds the n entries of profile k, result[k]
// takes its average; at most MAX_LAYER_PROFILES profiles.
inline constexpr std::size_t MAX_LAYER_PROFILES = 5;
void layer_averages(int n, std::span<const double> h, std::span<const double* const> p, double& zb, int& nb,
                    double& zt, int& nt, std::span<double> result);

}  // namespace plumex
