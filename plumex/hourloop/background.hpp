// Background concentrations from the table of a sector (SO BACKGRND with a
// scheme), in micrograms per cubic metre, and from the hourly background
// files.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// A background value in the run's units, in micrograms per cubic metre.
inline double bg_to_ugm3(const Background& bg, double v) { return v / bg.BGDIV * bg.BGMUL; }

// The table value of sector isec (1-6) for the current hour, converted:
// value 1 for an ANNUAL table, else the entry the sector's scheme indexes;
// 0 for a sector without a scheme.
double bgval(const State& s, int isec);

// The hour's records of the hourly background files into BGCONC; at the
// end of a file BG_EOF is set. error is non-zero after a read error;
// readerr and enderr name the file of the failure ("SECT" and its digit)
// for the caller's messages.
void bgext(State& s, int& error, Text<5>& readerr, Text<5>& enderr);

}  // namespace plumex
