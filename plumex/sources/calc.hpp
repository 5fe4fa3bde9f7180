// One modelled hour for every source: each source, in input order, goes to
// the driver of its type; afterwards the hour's background joins the
// source groups (unless an NO2 method adds it after its conversion).
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The routines the hourly source loop hands the sources and the groups to:
// the drivers by source type and the background step.
struct SourceDrivers {
    void (*point)(State&, Work&);
    void (*volume)(State&, Work&);
    void (*area)(State&, Work&);      // AREA, AREAPOLY, AREACIRC and LINE
    void (*openpit)(State&, Work&);
    void (*buoyline)(State&, Work&);  // every buoyant line of the run at once
    void (*background)(State&, int igrp);
};

// The model's drivers: pcalc, vcalc, acalc, ocalc, bl_calc, sumback.
const SourceDrivers& source_drivers();

// The hour for every source, with the Work of the source loop (sized for
// the run by size_work). Stops the source loop at the first source that
// sets RUNERR; the background step runs in any case. The buoyant lines are
// computed together at the first of them.
void calc(State& s, Work& w, const SourceDrivers& d = source_drivers());

}  // namespace plumex
