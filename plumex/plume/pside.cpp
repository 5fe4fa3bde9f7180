// The side integrals of an area source: the sort, the case table and the
// AREA debug blocks.
#include "plumex/plume/pside.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/format.hpp"
#include "plumex/plume/debug_record.hpp"

namespace plumex {

namespace {

using platform::Value;

// Free-format lines, one for each list of items, into text.
void lines(std::string& text, std::initializer_list<std::initializer_list<Value>> items)
{
    for (const auto& l : items) platform::write_list(std::span<const Value>(l.begin(), l.size()), text);
}

// The source line and the receptor line (the event in an event-only run).
void source_receptor(const State& s, const Work& w, std::string& text)
{
    if (s.sz.EVONLY) {
        lines(text, {{"  ISRC   = ", w.ISRC}, {"  IEVT   = ", s.ev.IEVENT}});
    } else {
        lines(text, {{"  ISRC   = ", w.ISRC}, {"  IREC   = ", w.IREC}});
    }
}

// The segment count, the last segment's ends (or NA) and the integral.
void segment_lines(const Work& w, double dval, std::string& text)
{
    lines(text, {{"  NSEGS  = ", w.NSEGS}});
    if (w.NSEGS >= 1) {
        const auto k = static_cast<std::size_t>(w.NSEGS - 1);
        lines(text, {{"  UASEGS = ", w.UASEGS[k]}, {"  UBSEGS = ", w.UBSEGS[k]}});
    } else {
        lines(text, {{"  UASEGS = NA"}, {"  UBSEGS = NA"}});
    }
    lines(text, {{"  DVAL   = ", dval}});
}

}  // namespace

void hpsort(std::span<double> u)
{
    std::make_heap(u.begin(), u.end());
    std::sort_heap(u.begin(), u.end());
}

int side_case(int iplus, int iminus)
{
    if (iplus == 0) {
        switch (iminus) {
        case 0: return 1;
        case 3: return 2;
        case 1: return 4;
        case 2: return 5;
        default: return 0;
        }
    }
    if (iplus == 3) return iminus == 0 ? 3 : 0;
    if (iplus == 2) return iminus == 0 ? 6 : iminus == 1 ? 8 : 0;
    if (iplus == 1) return iminus == 0 ? 7 : iminus == 2 ? 9 : 0;
    return 0;
}

void side_case_record(const State& s, Work& w, bool fast, int iplus, int iminus, int icase)
{
    const int u = s.fil.AREADBUNT;
    std::string text;
    lines(text, {{}, {fast ? "AREA Debug Sub_PSIDE_TOX: " : "AREA Debug Sub_PSIDE: "}});
    source_receptor(s, w, text);
    lines(text, {{" iplus  iminus  case"}});
    w.sink.record_text(u, std::move(text));
    dbg_rec(s, w.sink, u, DebugFormat::area_cases, {iplus, iminus, icase});
    text.clear();
    lines(text, {{}});
    w.sink.record_text(u, std::move(text));
}

void side_result_record(const State& s, Work& w, double dval)
{
    std::string text;
    lines(text, {{}});
    source_receptor(s, w, text);
    segment_lines(w, dval, text);
    w.sink.record_text(s.fil.AREADBUNT, std::move(text));
}

void segment_record(const State& s, Work& w, bool fast, double dval)
{
    std::string text;
    lines(text, {{}, {fast ? "AREA Debug Sub_PSIDE2_TOX: " : "AREA Debug Sub_PSIDE2: "}});
    source_receptor(s, w, text);
    segment_lines(w, dval, text);
    w.sink.record_text(s.fil.AREADBUNT, std::move(text));
}

}  // namespace plumex
