/*
 * Each rule hands its condition and message code to Record::require and returns the result.
 */
#include "plumex/framework/dispatch.hpp"

namespace plumex {

bool normal_run_only(Record& r) { return r.require(!r.s.sz.EVONLY, "110"); }

bool needs_pvmrm_or_olm(Record& r) { return r.require(r.s.opt.PVMRM || r.s.opt.OLM, "142"); }

}  // namespace plumex
