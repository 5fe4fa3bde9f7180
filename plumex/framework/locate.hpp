// The level search of a table of ascending heights, which the height grid
// and the source input share.
#pragma once

#include <span>

namespace plumex {

// The largest index j in m..n with parray(j) <= v, found by bisection, but
// never more than n - 1, so that j and j + 1 bracket a layer; a value below
// parray(m) gives m - 1. parray holds the entries m..n (parray[0] is entry m).
int locate(std::span<const double> parray, int m, int n, double v);

}  // namespace plumex
