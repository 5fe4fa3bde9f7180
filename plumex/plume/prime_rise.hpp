// Numerical plume rise of the building-downwash calculation: the
// trajectory of a rising plume element (mass, momentum and heat along the
// centre line, entrainment, the wind deficit of the wake and the descent
// of the streamlines behind the building), integrated once per source and
// hour and interpolated for every later distance. On its way the
// integration finds where the plume enters the wake and builds the wake
// tables and the fraction captured by the cavity.
#pragma once

#include <array>
#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Stored points of the working trajectory.
inline constexpr int PRIME_MXNW = 5000;

// The numerical rise of the current source for the hour, at its set-up
// (the wake tables and the wake layer in place): the trajectory, DHF,
// whether the plume enters the wake, the wake and cavity tables; into
// prm.RISE the PRIMEDBG records of the integration and of the wake table,
// or E499 (RISE_FAILED) when the integration fails. The working values of
// the receptors are left as they are.
void prime_rise_setup(const State& s, Work& w);

// The rise DHP at the source-relative distance x from the trajectory of
// the set-up, and inwake; marks the place of the rise's records in the
// sink. A failed rise sets the sink's runerr.
void prmdelh(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, bool& inwake);

// Integrates the trajectory of a release at height h from a stack of radius
// reff with exit temperature texit and velocity vexit, and reduces it to
// the ntr points of xtr .. rtr. ierr 1: more than PRIME_MXNW points, or a
// plume state that is no longer a finite number.
void numrise(const State& s, Work& w, bool dbg, double h, double reff, double texit, double vexit, int ntr,
             bool capped, bool horiz, double dsfact, std::span<double> xtr, std::span<double> ytr,
             std::span<double> ztr, std::span<double> rtr, bool& inwake, int& numwake, int& ierr, int unit);

// Ambient values at height z.
struct ZmetValues {
    double ua = 0, ra = 0, ta = 0, dudz = 0, dpdz = 0;
};
ZmetValues zmet(const State& s, double z);

// Derivatives along the arc length of the seven integrated values (mass
// flux, excess along-wind and vertical momentum, heat, Z, X, Y) for the
// plume element in w.prm.
std::array<double, 7> rate(const State& s, const PrimeWork& p, double uap, double duapdz, double ra,
                           double dpdz, double ta, double drdx);

// Growth rate of the plume radius in the wake at x; 0 outside the table.
double wake_drdx(const PrimeWork& p, double x);

// The PRIME debug table of the wake along the trajectory.
void wake_dbg(const State& s, Work& w, int unit, std::span<const double> xtr, std::span<const double> ytr,
              std::span<const double> ztr, std::span<const double> rtr, bool nobid, double h);

// The start, the extension and the reduction of numrise, on their own.
struct FinalRise {
    double xmom = 0;  // distance to final rise of a momentum plume
    double xfin = 0;  // distance to final rise
    double znf = 0;   // neutral final rise
};
// From the buoyancy flux fb and radius r, vertical speed w and speed ubar
// (at least 1 m/s) at the start.
FinalRise final_rise(double fb, double r, double w, double ubar);

// The plume element at the release (w.prm: position, radius, speeds,
// temperature) and its fluxes and final-rise estimates, for a stack of
// radius reff, exit temperature texit and velocity vexit at height h;
// capped and horizontal releases start with a small vertical speed.
struct RiseStart {
    double fb = 0;  // buoyancy flux
    double fm = 0;  // momentum flux
    FinalRise fr;
};
RiseStart rise_start(const State& s, Work& w, double h, double reff, double texit, double vexit, bool capped,
                     bool horiz, double dsfact);

// Points added beyond the end of the rise to reach a distance d15 further
// downwind, when nn points are stored and the step is ds: their number,
// with their spacing in dx.
int extension_points(double d15, int nn, double ds, int nstep, double& dx);

// The working trajectory (x, y, z, r of np stored points) reduced to the
// ntr entries of the outputs, ending on the last point.
struct Trajectory {
    std::span<const double> x, y, z, r;
};
void reduce_trajectory(const Trajectory& t, int np, double yf, double rf, std::span<double> xtr,
                       std::span<double> ytr, std::span<double> ztr, std::span<double> rtr);

}  // namespace plumex
