// The ranked tables of period values: per receptor the NHIVAL highest
// values of each group, averaging period and output type (RECTABLE), and
// over all receptors the NMXVAL highest (MAXTABLE), each value with the
// date that ends its period and a calm/missing flag.
#pragma once

#include "plumex/framework/state.hpp"

namespace plumex {

// At the end of a period of averaging period iave: enters the period's
// values of every output type into the tables that the period has (none
// when it is a 1-hour period whose hour was not modelled), then clears the
// period's hour counters NUMHRS, NUMCLM and NUMMSG.
void hivals(State& s, int iave);

// The receptor table (HIVALU, NHIDAT, HCLMSG) of averaging period iave and
// output type ityp, for every group and receptor.
void nhigh(State& s, int iave, int ityp);

// The overall table (RMXVAL, MXDATE, MXLOCA, MCLMSG) of averaging period
// iave and output type ityp, for every group and receptor.
void maxvalue(State& s, int iave, int ityp);

// Sets the calm/missing flag of an entry of the receptor table of (irec,
// igrp, iave, ityp) from the period's counters: "c" calm hours only, "m"
// missing hours only, "b" both, blank neither. istat 0 flags rank j+1,
// istat 1 rank 1, any other value nothing.
void hsetfg(State& s, int istat, int j, int irec, int igrp, int iave, int ityp);

// The same for an entry of the overall table of (igrp, iave, ityp).
void msetfg(State& s, int istat, int j, int igrp, int iave, int ityp);

}  // namespace plumex
