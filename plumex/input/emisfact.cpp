// SO EMISFACT: a source's table of emission factors under its qualifier,
// over one or more records.
#include "plumex/framework/record.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/input/soset.hpp"
#include "plumex/input/srcrange.hpp"

namespace plumex {

namespace {

constexpr int FACTORS = 4;  // IWRK2 column of the factor count

// The source index as a message detail of 12 characters at most.
Text<12> source_detail(const Record& r, int isrc)
{
    if (isrc <= 999) return r.detail("('QFACT Src',I3.3)", {isrc});
    if (isrc <= 99999) return r.detail("('QF Src',I5.5)", {isrc});
    return "QF Src>99999";
}

}  // namespace

void emvary(State& s)
{
    Record r(s, "EMVARY");
    if (!r.fields(5)) return;
    const Text<8> qflag = r.field(4).view();
    const Scheme scheme = decode_scheme(qflag.view());
    // Factors vary with the hour: no ANNUAL table.
    const int size = scheme == Scheme::annual ? 0 : scheme_values(scheme);
    const Selected got = select_sources(r, 3, Selection::lookup_or_range, "SRCRANGE", [&](int isrc) {
        s.src.QFLAG(isrc) = qflag;
        if (!r.require(size > 0, "203", "QFLAG")) return;
        if (by_day_of_week(scheme)) s.out.L_DAYOFWEEKOPTS = true;
        if (size > s.sz.NQF) {
            r.error("260", r.detail("('NQF =',I6)", {s.sz.NQF}));
            return;
        }
        effill(s, isrc, size);
    });
    if (got == Selected::not_found) r.error("300");
}

void effill(State& s, int isrc, int size)
{
    Record r(s, "EFFILL");
    const Text<12> beyond = source_detail(r, isrc);
    int& iset = s.src.IWRK2(isrc, FACTORS);
    r.fill(5, iset, size, "231", beyond, [&](int k, double v) {
        s.src.QFACT(k, isrc) = v;
        if (v < 0.0) r.error("209");
    });
}

}  // namespace plumex
