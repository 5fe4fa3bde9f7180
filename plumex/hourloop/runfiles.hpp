// The result files written while the hours run: MAXIFILE, the short-term
// POSTFILE and QRNXFILE, each at the end of an averaging period.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// The records of averaging period iave that has just ended. Not built
// yet: each writes nothing.
void maxfil(State& s, int iave);
void postfl(State& s, int iave);
// QRNXFILE: the values kept go to the period's buffer (IDCONC, QXCONC),
// whose fill count is IPAIR(iave), one count per period.
void qrnxfl(State& s, int iave);

}  // namespace plumex
