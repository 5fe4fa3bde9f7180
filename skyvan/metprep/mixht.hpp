// Mixing heights of the boundary-layer stage: the layer areas of the
// morning potential-temperature profile and the convective mixing height a
// heat input reaches in it, the extension of a sounding that ends low, the
// mechanical mixing height from the friction velocity and its smoothing
// from hour to hour, and the potential-temperature gradient above the
// mixed layer. They work on the day's sounding profile s.sdg (sounding
// isdg, levels 1 to nlev).
#pragma once

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The area (K m) of the layer between level lev (2..300) and the level
// below; a level cooler than the running value thrun is raised to it with
// no area, else thrun becomes the level's potential temperature. The
// caller starts thrun at level 1's value with AREA and PTSUM of level 1 0.
void ptarea(State& s, int isdg, int lev, float& thrun);

// The convective mixing height zi (m) that the scaled heat input sumhf
// (K m) reaches in the table PTSUM, by interpolation in height squared;
// the top of the sounding when sumhf is not below its last sum, else zi
// is left as it was.
void cblht(const State& s, int isdg, int nlev, float sumhf, float& zi);

// Adds level nlev + 1 at the upper-air top height to a sounding whose top
// level nlev (height ztop) lies below it, with the gradient dthdz (K/m) of
// its top 500 m; iflag 1 when added. A sounding too low to extend gets a
// W72 warning under key and iflag is left as it was.
void xtndua(State& s, long long key, float ztop, int isdg, int nlev, float& dthdz, int& iflag);

// The raw mechanical mixing height (m) of friction velocity ustar (m/s).
float sblht(float ustar);

// The mechanical mixing height zinew (m) of hour ihr smoothed with that of
// the hour before (hour 1 follows hour 24 of the day before) into ziout.
void smthzi(State& s, int ihr, float zinew, float ustar, float& ziout);

// The potential-temperature gradient vptg (K/m) above the mixing height zi
// of a sounding that topped at ztop before any extension: over the 500 m
// above zi, at least 0.005 K/m, 0.005 when 250 m or less of sounding lie
// above zi; counted in the gradient statistics.
void ptgrad(State& s, int isdg, int nlev, float ztop, float zi, float& vptg);

// The mean potential-temperature gradient grad (K/m) between zi and zi + dz.
void compdt(const State& s, int isdg, int nlev, float zi, float dz, float& grad);

}  // namespace skyvan
