// Area, open-pit and buoyant-line sources and the NO2 methods (subsystem
// 6): the entry points that the hourly source loop and the hour loop call.
// Not built yet: each does nothing.
#pragma once

#include <cstdint>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

void acalc(State& s, Work& w);    // the current AREA, AREAPOLY, AREACIRC or LINE source for the hour
void ocalc(State& s, Work& w);    // the current OPENPIT source for the hour
void bl_calc(State& s, Work& w);  // every BUOYLINE source of the run for the hour

// The NO2 conversion of the hour's per-source values (CHI), after the
// source loop.
void olm_calc(State& s);
void arm2_calc(State& s);

// The sources whose values one PVMRM pass converts: every source
// ("ALLSRCS"), or under PSDCREDIT the NAAQS sources ("NAAQSRC") and then the
// baseline ones ("ALLBASE").
enum class PvmrmSources : std::uint8_t { allsrcs, naaqsrc, allbase };
void pvmrm_calc(State& s, PvmrmSources srcs2use);

// The area-source plume value per unit emission at downwind distance x for
// the output type ITYP, with the depletion and size share adj, deposition
// velocity vdep of particle size ipd (0: the gas) and lateral fraction wl.
// Not built yet: 0.
double qor_achi(const State& s, Work& w, double x, double adj, double vdep, int ipd, double wl);

}  // namespace plumex
