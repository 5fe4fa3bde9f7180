// The Sink of the source calculations and its flush.
#include "plumex/plume/work.hpp"

#include <algorithm>
#include <vector>

#include "plumex/framework/debug.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

void Sink::message(std::string_view path, std::string_view modnam, char type, Code code,
                   std::string_view detail)
{
    Entry e;
    e.kind = Entry::Kind::message;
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
    e.kind = Entry::Kind::record;
    e.unit = unit;
    const platform::Status st = platform::write_formatted(fmt, items, e.text);
    entries_.push_back(std::move(e));
    return st;
}

void Sink::record_text(int unit, std::string text)
{
    Entry e;
    e.kind = Entry::Kind::record;
    e.unit = unit;
    e.text = std::move(text);
    entries_.push_back(std::move(e));
}

void Sink::met_hour_block()
{
    if (met_hour_placed_) return;
    met_hour_placed_ = true;
    Entry e;
    e.kind = Entry::Kind::met_hour;
    entries_.push_back(std::move(e));
}

void Sink::prime_rise_block()
{
    if (prime_rise_placed_) return;
    prime_rise_placed_ = true;
    Entry e;
    e.kind = Entry::Kind::prime_rise;
    entries_.push_back(std::move(e));
}

void size_work(const State& s, Work& w)
{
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

namespace {

// The debug files written to by a flush, and those whose write the system
// refused (E520 once for the file, which takes no more records).
struct Written {
    std::vector<int> written, failed;
};

void write_entries(State& s, const Sink& sink, SourceWork* src, Written& w)
{
    using Kind = Sink::Entry::Kind;
    const auto refused = [&](int unit) {
        if (debug_switch(s, unit).empty()) return;
        w.failed.push_back(unit);
        debug_write_failed(s, "FLUSH", unit);
    };
    for (const Sink::Entry& e : sink.entries()) {
        switch (e.kind) {
        case Kind::message: {
            const char type[1] = {e.type};
            errhdl(s, e.path.view(), e.modnam.view(), std::string_view(type, 1), e.code.view(), e.detail.view());
            break;
        }
        case Kind::record:
            if (std::find(w.failed.begin(), w.failed.end(), e.unit) != w.failed.end()) break;
            if (s.io.write_text(e.unit, e.text) == platform::Status::io_error) {
                refused(e.unit);
            } else if (std::find(w.written.begin(), w.written.end(), e.unit) == w.written.end() &&
                       !debug_switch(s, e.unit).empty()) {
                w.written.push_back(e.unit);
            }
            break;
        case Kind::met_hour:
            if (src != nullptr && s.ctl.METHDR) {
                write_entries(s, src->METHOUR, nullptr, w);
                s.ctl.METHDR = false;
            }
            break;
        case Kind::prime_rise:
            if (src != nullptr && !src->prm.RISE_WRITTEN) {
                src->prm.RISE_WRITTEN = true;
                write_entries(s, src->prm.RISE, nullptr, w);
                if (src->prm.RISE.runerr) s.msg.RUNERR = true;
            }
            break;
        }
    }
}

// The sink's entries written, the debug files written to flushed, so that
// a write the system refuses shows now, and the sink emptied.
void flush_sink(State& s, Sink& sink, SourceWork* src)
{
    Written w;
    write_entries(s, sink, src, w);
    for (int unit : w.written) {
        const bool gone = std::find(w.failed.begin(), w.failed.end(), unit) != w.failed.end();
        if (!gone && s.io.units.flush(unit) == platform::Status::io_error) {
            w.failed.push_back(unit);
            debug_write_failed(s, "FLUSH", unit);
        }
    }
    if (sink.runerr) s.msg.RUNERR = true;
    sink.clear();
}

}  // namespace

void flush(State& s, Sink& sink, SourceWork& src) { flush_sink(s, sink, &src); }

void flush(State& s, Sink& sink) { flush_sink(s, sink, nullptr); }

}  // namespace plumex
