// The METEOR debug file: the hour's meteorology once an hour and a line of
// effective plume-layer values for every plume evaluation.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The records of the current evaluation for DBMUNT, through the Work's
// sink: while METHDR is set and the sink holds no hour block yet, the
// hour block (the hour's scalars, its averages below and values at the
// mixing height, the gridded profiles from the top level down to the
// ground, the heads of the effective values), which clears METHDR when
// flushed; then the line of receptor IREC at distance X with the
// effective values of its plume class: the stable (or single) plume, or
// for a convective plume below the mixing height the direct and indirect
// plumes, the penetrated plume, or all three, as PPF gives them. The
// temperature of the hour block is TA at the release height.
void metdeb(const State& s, Work& w);

}  // namespace plumex
