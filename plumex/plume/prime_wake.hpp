// Building wake laws of the building-downwash calculation: the building
// scales of the current source and hour, the size of the far wake, the
// wake turbulence and its decay, the growth of plume spreads in the wake
// and the initial spreads of the cavity source. Distances xb are
// building-relative (from the upwind face of the building).
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Stores the building and flow of the current source and hour, derives the
// scales and resets the wake table.
void wake_ini(const State& s, Work& w, int kurdat, bool dbg, int unit, bool lrurl, double hb, double wb,
              double xlb, double xbadj, double ybadj, double ub, double urh);

// RB, HR, XLR, XLC from HB, WB, XLB.
void wake_scales(const State& s, Work& w, int kurdat, bool dbg, int unit);

struct WakeDim {
    double height = 0;
    double halfwidth = 0;
};
WakeDim wake_dim(double xb, double h, double w, double r);

struct WakeTurb {
    double rz = 0;  // vertical turbulence intensity
    double ry = 0;  // lateral turbulence intensity
};
WakeTurb wake_turb(const State& s, const SourceWork& src, const ReceptorWork& w, double xb, double l, double r);

struct WakeXa {
    double xaz = 0;  // distance where the vertical wake turbulence reaches the far-wake level
    double xay = 0;  // the same for the lateral turbulence
};
WakeXa wake_xa(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double l, double r);
// The same without the cap of XBYRMAX scale lengths beyond the building
// and without debug lines (the weight of the downwash value).
WakeXa wake_xa2(const State& s, const SourceWork& src, const ReceptorWork& w, double l, double r);

struct WakeSig {
    double sz = 0, sy = 0;
    double dszdx = 0;  // d sigma-z/dx over the step
};
// Spreads at x from those at xold, growing at the ambient rates rz, ry up
// to xd and under wake control beyond; kz, ky carry over between calls.
WakeSig wake_sig(double x, double xd, double xold, double rz, double ry, double szold, double syold,
                 double h, double w, double r, double& kz, double& ky);

struct CavitySpread {
    double sz = 0, sy = 0;
};
// Initial spreads of the cavity source for a plume of sigma-y sy.
CavitySpread wake_cav0(const PrimeWork& p, double sy);

}  // namespace plumex
