// The flow around the building of the current flow sector: the point
// classes, the recirculation cavity, the wind-speed deficit of the wake and
// the slope of the mean streamlines. Positions are building-relative: xb
// downwind from the centre of the upwind face, yb across the wind from the
// building centre line, z above ground (m).
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Class of a point: 1 inside the building, 2 inside the recirculation
// cavity, 3 inside the far wake, 4 outside.
int position(const PrimeWork& p, double xb, double yb, double z);

struct CavityHt {
    double zcav = 0;  // cavity height
    double ycav = 0;  // cavity half-width
};
// The cavity at xb; both 0 outside its along-wind extent.
CavityHt cavity_ht(double hb, double wb, double xlb, double rb, double xlc, double xlr, double hr,
                   double xb);

struct WakeU {
    double ufac = 1;   // wake speed over ambient speed
    double dufac = 0;  // its vertical gradient, 1/m
};
WakeU wake_u(const State& s, const PrimeWork& p, double xb, double yb, double z);

// Slope of the mean streamline at the point (m/m, negative for descent).
double zstream(double hb, double wb, double xlb, double rb, double xlr, double hr, double xb, double yb,
               double z);

}  // namespace plumex
