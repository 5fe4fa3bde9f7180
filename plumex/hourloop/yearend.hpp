// Year ends of the runs that close each modelled year (ANNUAL, MULTYEAR
// and the design values).
#pragma once

#include <functional>

#include "plumex/framework/state.hpp"

namespace plumex {

// The steps of an ANNUAL year end that belong to the output layer: the
// year's sums into averages (perave) and its ANNUAL post files (pstann).
struct YearEndOutput {
    std::function<void(State&)> perave, pstann;
};

// The end-of-year test of the current hour: not the last hour of the
// year (IENDMN, IENDDY, IENDHOUR; 29 February is the 28th in a common
// year) counts it into NREMAIN; the last closes the year: NUMYRS, the
// ANNUAL averages into SUMANN, the ranked daily values into SUMHNH and the
// year's copies (E482 and RUNERR past NYEARS) and the MXDYBYYR records.
void chk_endyr(State& s, const YearEndOutput& out);

// The year's ranked daily values of rank n on every MXDYBYYR file, one
// record per receptor; a failed write is E520 "MXDLY" and the unit, with
// RUNERR, and ends the call.
void mxdybyyr(State& s, int n);

}  // namespace plumex
