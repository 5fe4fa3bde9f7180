// The NO2 methods: the conversion of the hour's per-source values (CHI)
// after the source loop, which the hour loop calls: each source's value at
// each receptor converted, added into its groups with the background of
// the groups that include it.
#pragma once

#include <string_view>

#include "plumex/framework/state.hpp"
#include "plumex/plume/work.hpp"
#include "plumex/results/sums.hpp"

namespace plumex {

// A failed allocation of the work arrays of conversion modnam (hint what):
// E409, ALLOC_ERR, and the report's line; the caller leaves the hour
// unconverted.
void allocation_failed(State& s, std::string_view modnam, std::string_view what);

// Ozone limiting: a source's NO2 share is its in-stack NO2 plus what the
// hour's ozone can form, at most NO2EQUIL; the members of an OLM group
// share the share of their pooled values. Debug records on OLMDBG under
// OLMDEBUG. A failed allocation of its work arrays (E409) or a failed debug
// write (E520, RUNERR, no further records) is reported; the first leaves
// the hour unconverted. A source with EVAL gives each receptor's converted
// value to its held evaluation-file records (evalck_converted), once for
// each group that holds it.
void olm_calc(State& s);

// Ambient ratio: every source's value at a receptor times one ratio, a
// polynomial of the receptor's total NOx held within ARM2_MIN and
// ARM2_MAX (RATIOARM2). Debug records on ARM2DBG under ARM2DEBUG; failures
// as olm_calc's; a source with EVAL gives its converted values to its held
// evaluation-file records, whether or not a group holds it.
void arm2_calc(State& s);

// srcs2use: the sources the pass converts (PvmrmSources, results/sums.hpp).
// The plume-volume conversion (plumex/no2/pvmrm.hpp), with the Work of the
// hour's source loop.
void pvmrm_calc(State& s, Work& w, PvmrmSources srcs2use);

}  // namespace plumex
