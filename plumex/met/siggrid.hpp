// The hour's turbulence profiles on the height grid: lateral (sigma-v) and
// vertical (sigma-w), from the observed turbulence shaped by reference
// profiles of a mechanical and, on convective hours, a convective part.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// GRIDSV from the observed PFLSV, GRIDSW from the observed PFLSW (each
// valid when >= 0); no floor is applied to the grids. grdsw needs SWRMAX.
void grdsv(State& s);
void grdsw(State& s);

// Reference sigma-v at height z and its mechanical and convective parts.
double refsv(const State& s, double z);
double refsvm(const State& s, double z);
double refsvc(const State& s, double z);

// Reference sigma-w at height z and its mechanical and convective parts.
double refsw(const State& s, double z);
double refswm(const State& s, double z);
double refswc(const State& s, double z);

// Sigma at grid height z from one observation and between two, by the
// ratio rules with refsv and refsw.
double xtrpsv(const State& s, double zo, double svo, double z);
double ntrpsv(const State& s, double za, double sva, double zb, double svb, double z);
double xtrpsw(const State& s, double zo, double swo, double z);
double ntrpsw(const State& s, double za, double swa, double zb, double swb, double z);

// The convective sigma-v and sigma-w of a mixed layer of depth zc with
// convective velocity w at height z. Above zc the sigma-w falls as
// exp(a), a = -6 (z - zc) / zc, taken as 0 when a is at or below explim.
double convective_sv(double w, double zc, double z);
double convective_sw(double w, double zc, double z, double third, double explim);

}  // namespace plumex
