// Error functions of the building-downwash calculation (rational
// approximation of the complementary error function, with an asymptotic
// series for large arguments) and the fraction of a Gaussian between two
// heights.
#pragma once

namespace plumex {

double fnerf(double x);               // erf(x)
double fnerfc(double x);              // erfc(x)
double erfdif(double x1, double x2);  // erf(x1) - erf(x2), without cancellation for far tails
// Fraction of a Gaussian of centre c and spread sigma between h1 and h2.
double frgauss(double c, double sigma, double h1, double h2);

}  // namespace plumex
