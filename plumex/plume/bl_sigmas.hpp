// Dispersion coefficients of buoyant-line plumes (the Pasquill-Gifford
// curves by stability class 1 to 6) and their inverses, the virtual
// distances of an initial spread. Distances are in km, spreads in m. A
// class outside 1 to 6 gives a sigma-y of 0 (sigma-z is then not set) and
// virtual distances of 0.
#pragma once

namespace plumex {

// Sigma-y at distance xy and sigma-z at distance xz.
void bl_dbtsig(double xz, double xy, int kst, double& sy, double& sz);

// Sigma-y alone at distance x, with its own class-4 coefficients (they
// differ from those of bl_dbtsig in the last digits).
void bl_sigmay(double x, int kst, double& sy);

// The distance at which the curves reach sigma-y sy, or sigma-z sz.
double bl_xvy(double sy, int kst);
double bl_xvz(double sz, int kst);

}  // namespace plumex
