// One modelled hour for every source: each source, in input order, goes to
// the driver of its type; afterwards the hour's background joins the
// source groups (unless an NO2 method adds it after its conversion).
#pragma once

#include <array>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

using SourceDriver = void (*)(State&, Work&);

// The routines the hourly source loop hands the sources and the groups to:
// the driver of each source type (by_kind), and the background step; and
// which sources it computes (every one when computes is null).
struct SourceDrivers {
    std::array<SourceDriver, NUM_SOURCE_TYPES> by_kind;
    void (*background)(State&, int igrp);
    bool (*computes)(const State&, int isrc) = nullptr;
};

// The model's driver of each source type, and sumback.
const SourceDrivers& source_drivers();

// The hour for every source, with the Work of the source loop (sized for
// the run by size_work). Stops the source loop at the first source that
// sets RUNERR; the background step runs in any case. The sources of a type
// computed together (the buoyant lines) are computed at the first of them
// that is computed.
void calc(State& s, Work& w, const SourceDrivers& d = source_drivers());

}  // namespace plumex
