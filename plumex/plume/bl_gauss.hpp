// The Gaussian kernel of a buoyant-line plume at a ground-level receptor,
// and the bracket of the non-zero kernel values along one line that the
// integration refines.
#pragma once

#include <array>

namespace plumex {

// Number of points at which a line is evaluated: 128 equal segments.
inline constexpr int BL_POINTS = 129;
using BlPointValues = std::array<double, BL_POINTS>;  // point k at [k-1]

// The kernel G (1/m^2) at lateral offset dy (m) for a plume at height heff
// above the receptor with spreads sy, sz (m), in class kst under the
// mixing height zi: unlimited in classes 5 and 6 and above a 5000 m lid,
// else reflected between the ground and the lid, or mixed uniformly below
// it once sz passes 1.6 zi.
double bl_gauss(int kst, double zi, double dy, double sy, double sz, double heff);

// The points i1 < i2 that bracket the run of non-zero values of f found
// first in the order of the integration's passes, widened while the
// values at the bracket are non-zero. With every value 0, flag becomes 999
// and the bracket is not set; otherwise flag is not touched.
void bl_sort(const BlPointValues& f, int& i1, int& i2, int& flag);

}  // namespace plumex
