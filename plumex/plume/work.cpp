// The Sink of the source calculations and its flush.
#include "plumex/plume/work.hpp"

#include "plumex/framework/errhdl.hpp"
#include "plumex/framework/state.hpp"

namespace plumex {

void Sink::message(std::string_view path, std::string_view modnam, char type, std::string_view code,
                   std::string_view detail)
{
    Entry e;
    e.kind = Entry::Kind::message;
    e.path = path;
    e.modnam = modnam;
    e.type = type;
    e.code = code;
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
    for (auto* v : {&w.PDIAM, &w.PHI, &w.PDENS, &w.VGRAV, &w.TSTOP, &w.VDEP, &w.SCHMIDT, &w.PSCVRT,
                    &w.WASHOUT, &w.ECOLL, &w.EFRAC, &w.QPART})
        v->assign(np, 0.0);
    w.DQCOR.assign(np, 1.0);
    w.WQCOR.assign(np, 1.0);
    w.DQCORG = 1.0;
    w.WQCORG = 1.0;
}

namespace {

void write_entries(State& s, const Sink& sink, SourceWork* src)
{
    using Kind = Sink::Entry::Kind;
    for (const Sink::Entry& e : sink.entries()) {
        switch (e.kind) {
        case Kind::message: {
            const char type[1] = {e.type};
            errhdl(s, e.path.view(), e.modnam.view(), std::string_view(type, 1), e.code.view(), e.detail.view());
            break;
        }
        case Kind::record: s.io.write_text(e.unit, e.text); break;
        case Kind::met_hour:
            if (src != nullptr && s.ctl.METHDR) {
                write_entries(s, src->METHOUR, nullptr);
                s.ctl.METHDR = false;
            }
            break;
        case Kind::prime_rise:
            if (src != nullptr && !src->prm.RISE_WRITTEN) {
                src->prm.RISE_WRITTEN = true;
                write_entries(s, src->prm.RISE, nullptr);
                if (src->prm.RISE.runerr) s.msg.RUNERR = true;
            }
            break;
        }
    }
}

}  // namespace

void flush(State& s, Sink& sink, SourceWork& src)
{
    write_entries(s, sink, &src);
    if (sink.runerr) s.msg.RUNERR = true;
    sink.clear();
}

void flush(State& s, Sink& sink)
{
    write_entries(s, sink, nullptr);
    if (sink.runerr) s.msg.RUNERR = true;
    sink.clear();
}

}  // namespace plumex
