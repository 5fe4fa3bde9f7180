// Area, open-pit and buoyant-line sources and the NO2 methods (subsystem
// 6): the entry points that the hourly source loop and the hour loop call.
// Not built yet, and doing nothing: all but the buoyant-line driver.
#pragma once

#include <cstdint>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/sources/bl_calc.hpp"

namespace plumex {

void acalc(State& s, Work& w);    // the current AREA, AREAPOLY, AREACIRC or LINE source for the hour
void ocalc(State& s, Work& w);    // the current OPENPIT source for the hour

// The NO2 conversion of the hour's per-source values (CHI), after the
// source loop.
void olm_calc(State& s);
void arm2_calc(State& s);

// The sources whose values one PVMRM pass converts: every source
// ("ALLSRCS"), or under PSDCREDIT the NAAQS sources ("NAAQSRC") and then the
// baseline ones ("ALLBASE").
enum class PvmrmSources : std::uint8_t { allsrcs, naaqsrc, allbase };
void pvmrm_calc(State& s, PvmrmSources srcs2use);

}  // namespace plumex
