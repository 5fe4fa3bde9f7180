// The buoyant-line driver: all lines of the run's buoyant-line group
// together, once per hour, each line's value at every receptor integrated
// along the line with the rise of the whole group.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/bl_rise.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The hour's values of the group, the same for every line.
struct BlHour {
    int KST = 0;
    double ZI = 0;     // the rural mixing height (an urban source may have left its own in place)
    double D = 0;      // decay coefficient (1/s)
    double P = 0;      // wind-profile exponent
    double THETA = 0;  // wind direction relative to the line frame (degrees)
    int ITHETA = 0;
    BlRise rise;
    int failures = 0;  // receptors that did not converge (counted with DEBUG only)
};

// The hour's set-up of the group whose first line is source isrc: the
// decay coefficient, the lines' buoyancy (BLAVGFPRM, the mean of the hour's
// values when the first line's emissions are hourly), the final-rise
// distance, the wind frame (bl_rotate2), the rise wind and the rise table.
BlHour bl_hour(State& s, int isrc);

// Every BUOYLINE source of the run for the hour: CHIBL and PARTCH, and
// each line's value at each receptor handed on through HRVAL (under ARM2
// into CHI) to the group sums, or to the event sums in an event-only run.
// w.ISRC is left as it was on entry.
void bl_calc(State& s, Work& w);

// The line points (XS_SCS, XS_RCS, YS_RCS) and receptors 1..numrec
// (XR_RCS, YR_RCS) in the wind frame of the hour: x downwind from the
// corner of the group that lies first upwind. theta is the wind direction
// relative to the line frame (degrees), itheta its nearest integer.
void bl_rotate2(BuoyantLine& b, double wdref, double& theta, int& itheta, int numrec);

}  // namespace plumex
