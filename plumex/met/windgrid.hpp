// The hour's wind-speed and wind-direction profiles on the height grid,
// from the observed profile shaped by a similarity profile.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// GRIDWS from the observed speeds PFLWS (valid when >= 0), at least 0.01
// m/s on every level; sets PATH to "MX".
void grdws(State& s);

// GRIDWD from the observed directions PFLWD (valid when >= 0), every value
// in (0, 360]; an observed direction that a level takes exactly is
// written back wrapped.
void grdwd(State& s);

// The reference (similarity) wind speed at height z for the hour's
// USTAR, OBULEN, SFCZ0, UREF, UREFHT and ZI.
double refws(const State& s, double z);

// Similarity speeds at height z: unstable (L < 0) and stable (L >= 0).
double unstu(double ustar, double z, double obulen, double z0, double pi, double vk);
double stblu(double ustar, double z, double obulen, double z0, double vk);

// Speed at grid height z from one observation (ratio extrapolation) and
// between two observations (ratio interpolation), shaped by refws.
double xtrpws(const State& s, double zo, double uo, double z);
double ntrpws(const State& s, double za, double ua, double zb, double ub, double z);

// The reference direction: WDREF at every height.
double refwd1(const State& s);

// Direction at grid height z from one observation (persistence) and
// between two observations across the shorter arc, wrapped into (0, 360].
double xtrpwd(double zo, double wdo, double z);
double ntrpwd(double za, double wda, double zb, double wdb, double z);

// A direction wrapped into (0, 360]; a value that is not a number is left.
double wrap_direction(double wd);

}  // namespace plumex
