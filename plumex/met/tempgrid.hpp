// The hour's thermal structure: observed potential-temperature gradients,
// the stable-layer temperature scales, and the gradient, potential
// temperature and density profiles on the height grid.
#pragma once

#include <span>

#include "plumex/framework/state.hpp"

namespace plumex {

// The observed gradients PFLTG at the heights PFLTGZ, NTGLVL of them, each
// between two consecutive valid temperatures PFLTA at different heights,
// raised to 0.002 K/m on a stable hour; without any, NTGLVL is 1 with a
// missing (-99) entry. Sets PATH to "MX".
void comptg(State& s);

// THSTAR, TG4PFL and TG4XTR of the hour; W479 when TG4PFL is above 0.5.
// Sets PATH to "MX".
void tginit(State& s);

// GRIDTG: the reference on a convective hour, the observed gradients
// (valid when >= -50) on a stable one; at least 0.002 K/m where raised.
void grdptg(State& s);

// The reference gradient at height z.
double refptg(const State& s, double z);

// Gradient at grid height z: upward from an observation, below the lowest
// observation, and between two observations.
double xtrptg(const State& s, double zo, double tgo, double z);
double xtrpdn(const State& s, double z);
double ntrptg(const State& s, double za, double tga, double zb, double tgb, double z);

// GRIDPT from GRIDTG, starting from TA at the temperature height TREFHT.
void grdpt(State& s);

// GRIDRHO from GRIDPT.
void grdden(State& s);

// The potential-temperature profile pt that integrates the gradient
// profile tg (87 levels each) from TA at TREFHT, as grdpt does.
void integrate_pt(const State& s, std::span<const double> tg, std::span<double> pt);

}  // namespace plumex
