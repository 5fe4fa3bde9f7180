// Building-downwash (PRIME) constants, set once before the first hour, and
// the records of the PRIME debug file.
//
// Every record format of the PRIME routines is parsed once, by prime1, and
// kept in State::prime.FMT; the routines name them by PrimeFormat and send
// their records through the Work's sink, so that they reach the debug file
// in the order they were raised.
//
// Free-format lines begin with one blank and have one blank between items;
// a real is written G24.16, an integer at its own width, a logical as T or F.
#pragma once

#include <initializer_list>

#include "platform/format.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

void numpr1(State& s);  // numerical-rise parameters and the adiabatic lapse rate
void prime1(State& s);  // wake dispersion constants and the debug formats

enum class PrimeFormat : int {
    blank,      // a free-format blank line
    empty,      // an empty record
    a,          // text
    ai,         // text, integer
    ar,         // text, real
    arr,        // text, two reals
    arrr,       // text, three reals
    ara,        // text, real, text
    alii,       // text, logical, two integers
    dfsn3,      // wake_dfsn: offsets and starts
    wak_head,   // wake_dfsn: wake table heading
    wak_row,
    cav_head,   // wake_dfsn: cavity table heading
    cav_row,
    fqc3,       // wake_fqc
    fqcn,
    fqc2,
    ds_reset,   // numrise: first step lowered
    step_head,  // numrise: step table
    step_row,
    entry4,     // numrise: wake entry
    entry3,
    entry2,
    tr_head,    // numrise: reduced trajectory
    tr_row,
    dbg_head,   // wake_dbg: wake along the trajectory
    dbg_row,
    aiaiai,     // text, integer, text, integer, text, integer
    count
};

// Parses the formats of the table into s.prime.FMT (called by prime1).
void prime_formats(State& s);

// One debug record of the PRIME routines on unit, through the sink.
void prm_rec(const State& s, Sink& sink, int unit, PrimeFormat f, std::initializer_list<platform::Value> items = {});

}  // namespace plumex
