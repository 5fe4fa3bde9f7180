// Small routines of the completed met hour: the average of a profile below
// the mixing height, the dissipation-rate profile and the Pasquill-Gifford
// class.
#pragma once

#include <span>

#include "plumex/framework/state.hpp"

namespace plumex {

// The average of the profile p over the heights h (n levels, h[0] the
// lowest) from h[0] to the mixing height zi: b is the level (1-based) at
// or below zi and pzi the profile value at zi.
double ziaver(int n, std::span<const double> h, std::span<const double> p, double zi, int b,
              double pzi);

// GRIDEPS from GRIDSW and ZI.
void grdeps(State& s);

// The Pasquill-Gifford class (1..6) of the hour from OBULEN and SFCZ0.
int ltopg(const State& s);

}  // namespace plumex
