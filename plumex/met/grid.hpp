// The two small numerical routines of the height grid that every profile
// and plume routine uses.
#pragma once

#include <span>

namespace plumex {

// The largest index j in m..n with parray(j) <= v, found by bisection, but
// never more than n - 1, so that j and j + 1 bracket a layer; a value below
// parray(m) gives m - 1. parray holds the entries m..n (parray[0] is entry m).
int locate(std::span<const double> parray, int m, int n, double v);

// Linear interpolation (and extrapolation) through (za, ya) and (zb, yb).
inline double gintrp(double za, double ya, double zb, double yb, double z)
{
    return ya + (yb - ya) * ((z - za) / (zb - za));
}

}  // namespace plumex
