// Vertical structure of the current plume at a receptor distance: the
// centroid about which the effective meteorology is taken, the
// distribution of vertical velocities of a convective hour, the effective
// heights of the plumes, and the reflecting lid above a plume.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// CENTER, HTEFF and SURFAC at distance xarg (at least 1 m). A source that
// is not of a point type has no rise: its set-up puts DHCRIT = XFINAL = 0.
void centroid(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg);

// The bi-Gaussian vertical velocity distribution of a convective hour:
// SKEW, R, ALPHPD, BETAPD, ASUB1, ASUB2, BSUB1, BSUB2, LAMDA1, LAMDA2.
void pdf(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

// Effective heights at distance xarg: HE of a stable-type plume, or HED1,
// HED2, HEN1, HEN2, DHP3 and HE3 of a convective one (not floored at 0).
void heff(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double xarg);

// The lid above a plume at height hearg and distance xarg with
// buoyancy-induced sigma-z szbarg and virtual sigma-z vszarg, into hlid
// (never below ZI); sets SZSURF.
void refl_ht(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink, double hearg, double xarg,
             double szbarg, double vszarg, double& hlid);

}  // namespace plumex
