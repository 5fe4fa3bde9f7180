// The group sums of an ordinary run: a source's hourly value at a receptor
// and the hour's background into the sums of the source groups, the
// background and the PSD-credit values of the NO2 conversions, and the
// averages of a short-term averaging period that has just ended; and the
// clearing of all of the result arrays (resini).
#pragma once

#include <cstdint>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The sources whose values one PVMRM pass converts: every source
// ("ALLSRCS"), or under PSDCREDIT the NAAQS sources ("NAAQSRC") and then the
// baseline ones ("ALLBASE"). Here, below the NO2 methods, because the
// PSD-credit sums of a pass (sumvalpsd) take it too.
enum class PvmrmSources : std::uint8_t { allsrcs, naaqsrc, allbase };

// Adds the hourly values w.HRVAL of source w.ISRC at receptor w.IREC into
// the sums of group igrp (every short-term averaging period, the
// PERIOD/ANNUAL sums when asked for, the season-by-hour sums of a SEASONHR
// group) when the group holds the source. A value of exactly 0 adds
// nothing.
void sumval(State& s, const Work& w, int igrp);

// The same for every group 1..NUMGRP, as a source driver hands a
// receptor's values to the sums.
void sumval(State& s, const Work& w);

// Adds the hour's background BGCONC into the sums of group igrp at every
// receptor, for every output type, when the group includes background;
// the group's background tallies (BACKAVE, BACKANN, BACKSEASHR) grow once
// per output type.
void sumback(State& s, int igrp);

// Under an NO2 option: adds the hour's background BGCONC into the sums of
// receptor irec and group igrp, for every output type, when the group
// includes background and BGCONC is above 0. No background tallies.
void sumback_no2(State& s, int irec, int igrp);

// Under PSDCREDIT, after a PVMRM pass at receptor irec: the NAAQSRC pass
// adds ABVAL into group 1 (NAAQS), the ALLBASE pass ABVAL - BCVAL (which may
// be negative) into group 2 (PSDINC); every averaging period and the
// PERIOD/ANNUAL sums, never the season-by-hour sums. ALLSRCS adds nothing.
void sumvalpsd(State& s, int irec, PvmrmSources srcs2use);

// The divisor of a short-term average over hours hours of which calm were
// calm and missing missing: the hours neither calm nor missing, but never
// fewer than 75 percent of the hours (0.75 * hours + 0.4, rounded to the
// nearest whole number). An event run's averages share it.
double average_divisor(int hours, int calm, int missing);

// Turns the first output type's sums of averaging period iave into
// averages: divides by average_divisor of the period's hour counts. A
// 1-hour period is left as it is; the hour counters are left for hivals to
// clear.
void aver(State& s, int iave);

// Clears the result accumulators.
void resini(State& s);

}  // namespace plumex
