// Averages of the hour's gridded profiles: the value of a profile at a
// height, and its average over a layer, for one profile or several at once
// (layer_averages).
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

// The averages of profiles over [zb, zt] on the n heights h, each the
// same value as the profile's alone: p[k] holds the n entries of profile
// k, result[k] takes its average; at most MAX_LAYER_PROFILES profiles. nb
// is the first level above zb, nt the level at or below zt (both
// 1-based). A zb below 0.5 is raised to 0.5 (nb = 2) and a zt below 0.51
// to 0.51 (nt = 2); the raised values are written back.
inline constexpr std::size_t MAX_LAYER_PROFILES = 5;
void layer_averages(int n, std::span<const double> h, std::span<const double* const> p, double& zb, int& nb,
                    double& zt, int& nt, std::span<double> result);

// The steps of layer_averages, for a caller that keeps the whole-layer sums
// of a pair of levels: the ends raised as above; the trapezoid sums over
// the whole layers from level nb to level nt of each profile (nb <= nt);
// and the averages from those sums (the ends raised, nb <= nt). Together
// they give the values of layer_averages.
void raise_layer_ends(double& zb, int& nb, double& zt, int& nt);
void whole_layer_sums(std::span<const double> h, std::span<const double* const> p, int nb, int nt,
                      std::span<double> sum);
void layer_averages_from(int n, std::span<const double> h, std::span<const double* const> p, double zb, int nb,
                         double zt, int nt, std::span<const double> sum, std::span<double> result);

}  // namespace plumex
