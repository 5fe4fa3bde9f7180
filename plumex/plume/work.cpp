// The Sink of the source calculations and its flush.
#include "plumex/plume/work.hpp"

#include <algorithm>
#include <vector>

#include "plumex/framework/debug.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

// Queues messages and formatted debug text in one list, in the order raised, and replays it later
// through the run's State. Message and record calls only append entries, so no file is touched
// until flush, which walks the list once, flushes the debug units it wrote, raises the run's flags
// and empties the Sink. A separate routine sizes the working arrays that the calculations fill.
void Sink::message(std::string_view path, std::string_view modnam, char type, Code code,
                   std::string_view detail)
{
    Entry e;
    e.is_message = true;
    e.path = path;
    e.modnam = modnam;
    e.type = type;
    e.code = code.view();
    e.detail = detail;
    entries_.push_back(std::move(e));
}

platform::Status Sink::record(int unit, const platform::Format& fmt, std::span<const platform::Value> items)
{
    Entry e;
    e.is_message = false;
    e.unit = unit;
    // The text is formed here, not at the flush, and the entry is queued whatever the status, so a
    // caller has to look at the result itself.
    const platform::Status st = platform::write_formatted(fmt, items, e.text);
    entries_.push_back(std::move(e));
    return st;
}

void Sink::record_text(int unit, std::string text)
{
    Entry e;
    e.is_message = false;
    e.unit = unit;
    e.text = std::move(text);
    entries_.push_back(std::move(e));
}

void size_work(const State& s, Work& w)
{
    // One entry more than NVMAX leaves room for the repeated first vertex: NVMAX = 4 gives 5 here
    // and 10 in the segment tables. A count below 1 gives empty arrays.
    const std::size_t nv = s.sz.NVMAX >= 1 ? static_cast<std::size_t>(s.sz.NVMAX) + 1 : 0;
    const std::size_t np = s.sz.NPDMAX >= 1 ? static_cast<std::size_t>(s.sz.NPDMAX) : 0;
    w.XVERT.assign(nv, 0.0);
    w.YVERT.assign(nv, 0.0);
    w.SPA.assign(nv, {0.0, 0.0});
    for (auto* v : {&w.UVERT, &w.VVERT, &w.VNVERT, &w.WVERT}) v->assign(nv, 0.0);
    // The sides record at most one segment each; their combination makes
    // at most two net segments less one per recorded one.
    w.NSEGS = 0;
    w.UASEGS.assign(2 * nv, 0.0);
    w.UBSEGS.assign(2 * nv, 0.0);
    w.ULIST.assign(2 * nv, 0.0);
    w.USIGN.assign(nv, 0);
    w.USEG.assign(2 * nv, {0.0, 0.0});
    w.USEGF.assign(2 * nv, 0);
    for (auto* v : {&w.PDIAM, &w.PHI, &w.PDENS, &w.VGRAV, &w.TSTOP, &w.VDEP, &w.SCHMIDT, &w.PSCVRT,
                    &w.WASHOUT, &w.ECOLL, &w.EFRAC, &w.QPART})
        v->assign(np, 0.0);
    w.DQCOR.assign(np, 1.0);
    w.WQCOR.assign(np, 1.0);
    w.DQCORG = 1.0;
    w.WQCORG = 1.0;
}

void flush(State& s, Sink& sink)
{
    // The debug files written to are flushed, so that a write the system
    // refuses shows now: E520 once for the file, which takes no more of the
    // Sink's records.
    std::vector<int> written, failed;
    const auto refused = [&](int unit) {
        // A unit without a debug switch is never marked as failed, so its later records are still
        // tried.
        if (debug_switch(s, unit).empty()) return;
        failed.push_back(unit);
        debug_write_failed(s, "FLUSH", unit);
    };
    for (const Sink::Entry& e : sink.entries()) {
        if (e.is_message) {
            const char type[1] = {e.type};
            errhdl(s, e.path.view(), e.modnam.view(), std::string_view(type, 1), e.code.view(),
                   e.detail.view());
        } else if (std::find(failed.begin(), failed.end(), e.unit) == failed.end()) {
            if (s.io.write_text(e.unit, e.text) == platform::Status::io_error) {
                refused(e.unit);
            } else if (std::find(written.begin(), written.end(), e.unit) == written.end() &&
                       !debug_switch(s, e.unit).empty()) {
                written.push_back(e.unit);
            }
        }
    }
    for (int unit : written) {
        // A unit can be in both lists when an early record went through and a later one was
        // refused; skipping it keeps the error to one report.
        const bool gone = std::find(failed.begin(), failed.end(), unit) != failed.end();
        if (!gone && s.io.units.flush(unit) == platform::Status::io_error) refused(unit);
    }
    // The Sink's flags are read before clear resets them, and they only ever raise RUNERR.
    if (sink.runerr) s.msg.RUNERR = true;
    if (sink.methdr_written) s.ctl.METHDR = false;
    sink.clear();
}

}  // namespace plumex
