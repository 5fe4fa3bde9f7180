// The result files written while the hours run: MAXIFILE, the short-term
// POSTFILE and QRNXFILE, each at the end of an averaging period.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// The records of averaging period iave that has just ended, group by
// group. A failed write is E520 with the file's tag ("MAXFL", "PSTFL",
// "QRNFL") and its unit, sets RUNERR and ends the call there; under RSTSAV
// each MAXIFILE and POSTFILE is reopened for appending after its pass, a
// failed reopen being E500 with the same hint.
//
// MAXIFILE: a line for each value of the first output type at or above the
// group's threshold; nothing for a 1-hour period whose hour was not
// modelled.
void maxfil(State& s, int iave);
// POSTFILE: every receptor's values of every output type, as one
// unformatted record or one line per receptor, calm and missing hours
// included.
void postfl(State& s, int iave);
// QRNXFILE: every group's value of each receptor at which a group reaches
// the threshold, with its code (met record x 100000 + group x 1000 +
// receptor), into the period's buffer (IDCONC, QXCONC, filled to
// IPAIR(iave)); a full buffer of 100 is written as a pair of records. A
// run of more than 999 receptors or 99 groups, whose codes would not be
// distinct, and a code past the 4-byte integer are refused (E520, RUNERR)
// before anything is stored.
void qrnxfl(State& s, int iave);

}  // namespace plumex
