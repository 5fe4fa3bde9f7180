// The hour loop of an ordinary run, and the table of the routines it calls
// by name, so that a test or a benchmark can watch them or stand in for
// them (hrloop(State&) in hourloop.hpp runs the loop with the model's own).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/format.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/no2/no2.hpp"
#include "plumex/hourloop/yearend.hpp"

namespace plumex {

struct HourRoutines {
    std::function<void(State&)> metext, metsum;
    // Of source isrc: the next record of the hourly emission file (true
    // when it gave FULLHRQ its date), and its values applied.
    std::function<bool(State&, int isrc)> hrqread;
    std::function<void(State&, int isrc)> hrqext;
    // The hour's records of the hourly background and ozone files.
    std::function<void(State&, int& error, Text<5>& readerr, Text<5>& enderr)> bgext, o3ext;
    std::function<void(State&, Work&)> calc;
    std::function<void(State&, Work&, PvmrmSources)> pvmrm_calc;
    std::function<void(State&)> olm_calc, arm2_calc;
    // At the end of averaging period iave.
    std::function<void(State&, int iave)> aver, hivals, maxfil, postfl, qrnxfl;
    std::function<void(State&, int iave, int ityp)> prtday;
    std::function<void(State&)> mxdlyfl, rsdump, chk_endyr;
};

// The model's routines: metext, metsum, hrqread, ... chk_endyr, whose
// ANNUAL year end calls the output layer's steps given.
HourRoutines hour_routines(const YearEndOutput& out);

// Reads the met hours one at a time from the first to the last (or to the
// end date) and, for each, reads the hourly input files in step, decides
// whether the hour is modelled, counts it, runs the sources and the NO2
// conversion, closes the averaging periods that end with it and runs the
// day-end, restart and year-end steps; the source calculations work in one
// Work sized once for the loop. Leaves at the end of the met data, after
// the end date, or on RUNERR set by a read; then writes the QRNXFILE
// buffers that are left and the screen line of the output options.
void hrloop(State& s, const HourRoutines& r);

// The per-hour stores of a source's hourly emission values that the
// MAXDCONT pass replays, by source type.
enum HourlyStore : std::uint8_t {
    STORE_QS = 1, STORE_TS_VS = 2, STORE_HS = 4, STORE_SYINI = 8, STORE_SZINI = 16, STORE_FP = 32
};

// The stores that the run keeps for HOURLY source isrc: the emission
// rate, and by its type the exit values, the height and sigmas or the
// buoyancy parameter; only those the run allocated.
std::uint8_t hourly_stores(const State& s, int isrc);

// The hour's NO2 conversion: PVMRM (NAAQSRC then ALLBASE under
// PSDCREDIT, else ALLSRCS), OLM or ARM2.
void no2_conversion(State& s, const HourRoutines& r, Work& w);

// The source values of the hour back to 0: a source's values at a
// receptor and, under an NO2 method (no2), the hour's per-source values.
// (The hour loop also clears the hour's background tallies.)
void clear_source_hour(State& s, Work& w, bool no2);

// An hour's header on the model trace (DBGUNT), built in text: an empty
// line, the rule, the line, the rule again, each list-directed.
void trace_header(State& s, std::string& text, std::span<const platform::Value> rule,
                  std::span<const platform::Value> line, std::string_view modnam);

// I470 with KURDAT, for an hour to be modelled whose mixing height is 0 or
// less: its sources are not computed.
void zero_mixing_height(State& s, std::string_view modnam);

}  // namespace plumex
