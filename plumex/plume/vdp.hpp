// Deposition parameters of the current source for the hour: dry
// deposition velocities of each particle size or of the gas, and the wet
// scavenging coefficients.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// ZRDEP, XNU and VDEP(1..NPD) of a particle source (SCHMIDT too) or VDEPG
// of a gas by the resistance model (RM, RCUT too). Keeps the hour's RH
// clamped to 5..100. A gas with a user deposition velocity is left alone.
// A land-use or seasonal category outside its table records E380 and
// sets RUNERR.
void vdp(State& s, Work& w);

// Wet scavenging for the hour, with ZSUBP set: ECOLL, WASHOUT and PSCVRT
// of each size (from the XNU and SCHMIDT of vdp), or GSCVRT, FRACSAT, DENOM
// and LIQCONT of a gas.
void scavrat(const State& s, Work& w);

// The dry deposition set-up that the source drivers make before their
// receptor loop: a gas with a user deposition velocity gets VDEPG = USERVD
// and ZRDEP = SFCZ0 + 1; otherwise vdp, for particles, or for a gas when
// gas deposition is computed.
void dry_deposition_setup(State& s, Work& w);

}  // namespace plumex
