// Plume rise of a buoyant-line group: the wind speed that the rise uses,
// the effective length of the group, the rise table of the hour with its
// cubic solver, and the rise seen by the plume element of one line point.
//
// The rise belongs to one hour's computation of the group, not to the run:
// the driver keeps it in a BlRise of its own and hands it to these routines
// beside the group's inputs (State::bl).
#pragma once

#include <array>

#include "plumex/framework/state.hpp"

namespace plumex {

struct BlRise {
    double BL_XFINAL = 0;  // distance to final rise (m)
    double XMATCH = 0;     // the same, as the wind-speed scaling reads it
    double BL_XFB = 0;     // along-wind extent of the group for the hour's wind (m)
    double BL_XFS = 0;     // distance to final rise of the group (m)
    double R0 = 0, LD = 0, LEFF = 0;  // initial plume radius, projected and effective length (m)
    double FPRMXNB = 0;    // buoyancy of the group (m^4/s^3)
    // The rise table, entries 0 to 6; entry 0 is distance 0 and rise 0.
    std::array<double, 7> BL_XDIST{}, DH{};
};

// UB, the wind speed for the rise, from the wind u at the average
// building height, the stability parameter sp (classes 5 and 6) and the
// profile exponent p.
double bl_wsc(const BuoyantLine& b, const BlRise& r, int kst, double u, double sp, double p);

// FPRMXNB, BL_XFB, LEFF, LD and R0 for the wind direction theta (degrees,
// relative to the line frame), rise wind ub and radius divisor rdiv.
void bl_leng(const BuoyantLine& b, BlRise& r, double theta, double ub, double rdiv);

// The rises DH(1..6) at the table distances BL_XDIST(1..6).
void bl_rise(BlRise& r, double ub, int kst, double sp);

// The real root z of z^3 + a z^2 + b z + c = 0; cube roots are the power
// 0.333333 of the magnitude, with the sign of the base.
double bl_cubic(double a, double b, double c);

// The rise at distance xi from the rise table: DH(6) beyond its last
// distance, else linear between the entries that bracket xi.
double bl_intrse(const BlRise& r, double xi);

// The rise of the element released at point k of line i at receptor irec
// (the wind-frame coordinates of the hour).
double bl_zrise(const BuoyantLine& b, const BlRise& r, int i, int k, int irec);

}  // namespace plumex
