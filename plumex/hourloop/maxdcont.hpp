// The MAXDCONT pass: after the main pass, for each group that asked for a
// MAXDCONT file, the hours behind each of its ranked design values are
// replayed at their receptor from the per-hour stores, and every group's
// share of the value is written to the group's file.
#pragma once

#include "plumex/framework/state.hpp"
#include "plumex/hourloop/hrloop.hpp"
#include "plumex/plume/work.hpp"

namespace plumex {

// The pass, with the model's routines (hourloop.hpp) or the given ones.
// Receptor 1 holds each replayed receptor (NUMREC 1); the receptor arrays,
// NUMREC and the run's ISDATE and IEDATE are put back at the end.
void maxdcont_loop(State& s, const HourRoutines& r);

// The store row (IHR_NDX) of the hour month/day/hour of calendar year
// year: its position in its modelled year, 1 at the first hour, which is
// hour ISHR of ISMN/ISDY in the year the modelled year began. A modelled
// year begun on 29 February begins, in a common year, on 1 March hour 1
// with ISHR 1, else on 28 February hour ISHR.
int maxd_store_row(const Met& m, int year, int month, int day, int hour);

// The four-digit year of a stored two-digit year under ISTRT_CENT and
// ISTRT_WIND.
int maxd_full_year(const Met& m, int yy);

// The hour's meteorology back from the stores at row (IHR_NDX, IYR_NDX),
// then completed by set_metdata unless calm or missing.
void maxd_metext(State& s);

// Replays the hour whose date fields and store row are set, for receptor 1
// and averaging period 1: meteorology, hourly sources, background and
// ozone restored, the hour counted and calculated, the NO2 conversion, the
// period's average when it ends with the hour, the hourly values cleared.
void maxdcalc(State& s, const HourRoutines& r, Work& w);

// Appends the block of rank irank of target group igrp to the group's
// MAXDCONT file (header unless NOHEADER, one record per receptor), then
// closes and reopens the file for appending.
void maxdcnt_file(State& s, int igrp, int irank);

}  // namespace plumex
