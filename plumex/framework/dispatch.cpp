#include "plumex/framework/dispatch.hpp"

namespace plumex {

namespace {

// The rules of one stage, in table order; false once one of them stops the
// record.
bool apply(Record& r, std::span<const Rule> rules, Stage stage)
{
    for (const Rule& rule : rules) {
        if (rule.apply != nullptr && rule.stage == stage && !rule.apply(r)) return false;
    }
    return true;
}

// The repeat test of a counted keyword; false when a refused repeat stops
// the record.
bool repeat_passes(Record& r, int counter, Repeat repeat)
{
    if (repeat == Repeat::any || counter <= 1) return true;
    r.error("135");
    return repeat == Repeat::noted;
}

}  // namespace

bool normal_run_only(Record& r) { return r.require(!r.s.sz.EVONLY, "110"); }

bool needs_pvmrm_or_olm(Record& r) { return r.require(r.s.opt.PVMRM || r.s.opt.OLM, "142"); }

namespace detail {

void run(Record& r, int& counter, void (*handler)(State&), Repeat repeat,
         std::span<const Rule> rules, Count count)
{
    const bool first = count == Count::first;
    if (!apply(r, rules, Stage::before_count)) return;
    if (first) ++counter;
    if (!apply(r, rules, Stage::before_repeat)) return;
    if (first && !repeat_passes(r, counter, repeat)) return;
    if (!apply(r, rules, Stage::before_handler)) return;
    if (handler != nullptr) handler(r.s);
    if (!first) repeat_passes(r, ++counter, repeat);
}

}  // namespace detail

}  // namespace plumex
