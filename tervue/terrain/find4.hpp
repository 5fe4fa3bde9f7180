// The four terrain nodes around a point of one terrain file (find4 for a
// receptor, find4s for a source) and the bilinear value between them
// (int2d).
#pragma once

#include <array>

#include "tervue/framework/state.hpp"

namespace tervue {

// The cell of receptor irec at (xrr, yrr), in the horizontal system of
// terrain file idem, whose index the profile arrays hold: NX, NY1, NY2, X
// and Y of the Profiles, always nodes of existing profiles. ierr: 0 inside
// the data, -1 at its edge, -2 at a slanted edge (the cell moved inwards),
// -3 beyond the data (W400 "IREC=" with the receptor in 8 columns).
void find4(State& s, int idem, int irec, int& ierr, double xrr, double yrr);

// The same for source isrc (W420 with its id).
void find4s(State& s, int idem, int isrc, int& ierr, double xss, double yss);

// The bilinear value at (xp, yp), held to the cell, of the corner
// elevations z (lower west, lower east, upper east, upper west) at the
// corners x, y that find4 left.
double int2d(const std::array<double, 4>& z, const std::array<double, 4>& x, const std::array<double, 4>& y,
             double xp, double yp);

}  // namespace tervue
