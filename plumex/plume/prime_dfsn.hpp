// Wake dispersion of the building-downwash plume: the tables of the spreads
// of the primary plume and of the cavity source along the wake, with the
// virtual spreads that continue them, the fraction of the plume captured
// by the recirculation cavity, and the spreads at any distance.
//
// wake_dfsn, wake_dfsn2 and wake_fqc take building-relative distances (xb,
// from the upwind face); the tables, the trajectory and wake_xsig are
// source-relative (x = xb + XBADJ).
#pragma once

#include <span>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// Height at x by linear interpolation in the trajectory (xtr, ztr); the
// first height below the table, the last beyond it.
double numgrad(double x, std::span<const double> xtr, std::span<const double> ztr);

// The tables for a plume entering the wake at xi with spreads szi, syi, at
// the fixed height zpl.
void wake_dfsn(const State& s, Work& w, bool dbg, double xi, double szi, double syi, double zpl, int unit);
// The same with the height taken along the trajectory (xtr, ztr).
void wake_dfsn2(const State& s, Work& w, bool dbg, double xi, double szi, double syi,
                std::span<const double> xtr, std::span<const double> ztr, int unit);

// FQCAV for a plume entering the wake at xbi along the trajectory.
void wake_fqc(const State& s, Work& w, bool dbg, double xbi, std::span<const double> xtr,
              std::span<const double> ztr, int unit);

struct WakeXsig {
    double sz = 0, sy = 0;    // primary plume
    double szc = 0, syc = 0;  // cavity source
};
// Spreads at x of a plume of base height hs and rise dh; without nobid the
// buoyancy-induced spread is added ahead of the wake table.
WakeXsig wake_xsig(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double x, double hs, double dh,
                   bool nobid);

// Number of grid points that wake_dfsn may use.
inline constexpr int PRIME_MXNTR = 4999;

// Thinning of m points (m > ntr) to ntr entries ending on point m: the
// 1-based points kept as entries 1 .. ntr-1 go to idx[0 .. ntr-2]. Up to
// 2 ntr points are taken evenly; beyond, the spacing widens with distance.
void thin_points(int m, int ntr, std::span<int> idx);

}  // namespace plumex
