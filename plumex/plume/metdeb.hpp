// The METEOR debug file: the hour's meteorology once an hour and a line of
// effective plume-layer values for every plume evaluation.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The hour block of the METEOR file as the current source sees the hour
// into METHOUR, at the source's set-up: the hour's scalars, its averages
// below and values at the mixing height, the gridded profiles from the top
// level down to the ground, the heads of the effective values; the
// temperature is TA at the release height.
void met_hour_block(const State& s, SourceWork& w);

// The records of the current evaluation for DBMUNT, through the sink:
// while METHDR is set, the place of the hour's block (flush writes the
// block of the source once, and clears METHDR); then the line of receptor
// IREC at distance X with the effective values of its plume class: the
// stable (or single) plume, or for a convective plume below the mixing
// height the direct and indirect plumes, the penetrated plume, or all
// three, as PPF gives them.
void metdeb(const State& s, const SourceWork& src, ReceptorWork& w, Sink& sink);

}  // namespace plumex
