// The records of a post file under PSTFRM or unformatted.
#include "plumex/hourloop/postrec.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace plumex {

namespace {

using platform::Status;
using platform::Value;

// The unformatted record: KURDAT, the count, the group id and the values,
// all receptors of type 1, then of type 2...
Status unformatted(State& s, const PostBlock& b)
{
    const auto n = static_cast<std::size_t>(s.rec.NUMREC);
    platform::RecordWriter w;
    w.i4(b.date).i4(b.count).text(b.group, 8);
    for (int t = 1; t <= s.opt.NUMTYP; ++t) w.r8(b.values(t).first(n));
    return s.io.units.write_record(b.unit, w.bytes());
}

// One PSTFRM line per receptor: x, y, a value of each type, the three
// heights, the label, the group, the date field and the network id.
Status lines(State& s, const PostBlock& b)
{
    Status st = Status::ok;
    const platform::Format* fmt = s.io.format(s.out.PSTFRM.view(), &st);
    if (fmt == nullptr) return st;
    const Receptors& rc = s.rec;
    const int ntyp = s.opt.NUMTYP;
    std::vector<std::span<const double>> value;
    for (int t = 1; t <= ntyp; ++t) value.push_back(b.values(t));
    std::vector<Value> items(static_cast<std::size_t>(ntyp + 9), Value(0.0));
    const auto at = [&](int k) -> Value& { return items[static_cast<std::size_t>(k)]; };
    at(ntyp + 5) = b.label;
    at(ntyp + 6) = b.group;
    at(ntyp + 7) = b.field;
    for (int i = 1; i <= rc.NUMREC; ++i) {
        const auto ir = static_cast<std::size_t>(i - 1);
        at(0) = rc.AXR(i);
        at(1) = rc.AYR(i);
        for (int t = 0; t < ntyp; ++t) at(t + 2) = value[static_cast<std::size_t>(t)][ir];
        at(ntyp + 2) = rc.AZELEV(i);
        at(ntyp + 3) = rc.AZHILL(i);
        at(ntyp + 4) = rc.AZFLAG(i);
        at(ntyp + 8) = rc.NETID(i).view();
        if (st = s.io.write(b.unit, *fmt, items); !platform::ok(st)) return st;
    }
    return st;
}

}  // namespace

bool post_block(const Record& r, const PostBlock& b, bool runerr, bool written)
{
    State& s = r.s;
    if (written) {
        written = platform::ok(b.text ? lines(s, b) : unformatted(s, b)) &&
                  platform::ok(s.io.units.flush(b.unit));
    }
    if (written) return true;
    const Text<12> hint = r.detail("(\"" + std::string(b.tag) + "\",I3.3)", {b.unit});
    if (runerr) {
        r.fatal("520", hint);
    } else {
        r.error("520", hint);
    }
    return false;
}

}  // namespace plumex
