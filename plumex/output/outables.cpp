// OU RECTABLE, MAXTABLE and DAYTABLE: the printed tables of the short-term
// averaging periods (ranked values at every receptor, overall maxima,
// daily tables), and the period lookups that the OU handlers share.
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/nint.hpp"
#include "common/parse.hpp"
#include "plumex/framework/fsplit.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

// A period field or rank field split at "-" keeps 8 characters a part.
constexpr int PART = 8;
constexpr int HIGHEST_RANK = 999;

constexpr std::array<std::string_view, 10> RANK_WORDS = {
    "FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH", "SEVENTH", "EIGHTH", "NINTH", "TENTH"};
constexpr std::array<std::string_view, 10> RANK_ORDINALS = {"1ST", "2ND", "3RD", "4TH", "5TH",
                                                            "6TH", "7TH", "8TH", "9TH", "10TH"};

struct Parts {
    bool found = false;  // the field holds a "-"
    Text<PART> begin, end;
};

Parts split(const Record& r, int i)
{
    Parts p;
    std::string before, after;
    fsplit(r.s, r.s.rs.PATH.view(), r.keyword().view(), r.field(i).view(), ILEN_FLD, '-',
           p.found, before, after);
    p.begin = before;
    p.end = after;
    return p;
}

// A part read as a number; false when it is not a plain number.
bool number(const Text<PART>& part, float& v)
{
    int status = 0;
    float value = 0.0f;
    common::stonum(part.view(), PART, value, status);
    if (status != 1) return false;
    v = value;
    return true;
}

// The periods of RECTABLE field 3, each one's INHI set and marked in
// chosen. False after E203 (AVEPER) when the field selects none, or after
// E208 and E203 when it is no period.
bool rectable_periods(const Record& r, std::vector<bool>& chosen)
{
    State& s = r.s;
    const Options& o = s.opt;
    auto mark = [&](int p) {
        s.out.INHI(p) = 1;
        chosen[static_cast<std::size_t>(p)] = true;
    };
    if (r.is(3, "ALLAVE")) {
        for (int p = 1; p <= o.NUMAVE; ++p) mark(p);
        return true;
    }
    // The periods from lo to hi hours.
    auto select = [&](int lo, int hi) {
        bool any = false;
        for (int p = 1; p <= o.NUMAVE; ++p) {
            if (o.KAVE(p) < lo || o.KAVE(p) > hi) continue;
            mark(p);
            any = true;
        }
        return r.require(any, "203", "AVEPER");
    };
    if (r.is(3, "MONTH") && o.MONTH) return select(720, 720);
    const Parts parts = split(r, 3);
    float lo = 0.0f, hi = 0.0f;
    if (parts.found && !number(parts.begin, lo)) {
        r.error("208");
        lo = 0.0f;
    }
    if (!number(parts.end, hi)) {
        r.error("208");
        r.error("203", "AVEPER");
        return false;
    }
    if (!parts.found) lo = hi;
    return select(common::nint(lo), common::nint(hi));
}

// The rank of a part: a number truncated toward zero, or the position of
// its rank word; 0 for neither. above is set for a number above 999.
int rank_of(const Text<PART>& part, bool& above)
{
    float v = 0.0f;
    if (number(part, v)) {
        const double t = std::trunc(static_cast<double>(v));
        if (t > HIGHEST_RANK) {
            above = true;
            return 0;
        }
        if (t >= 1) return static_cast<int>(t);
    }
    return rank_word(part.trimmed());
}

// The ranks of RECTABLE field i, marked in chosen; a bad field is passed
// over after its message.
void rectable_ranks(const Record& r, int i, std::vector<bool>& chosen)
{
    const int nval = r.s.sz.NVAL;
    const Parts parts = split(r, i);
    bool above = false;
    const int lo = rank_of(parts.begin, above);
    const int hi = rank_of(parts.end, above);
    if (above || lo == 0 || hi == 0) {
        r.error("203", "HIVALU");
        return;
    }
    if (lo > nval || hi > nval) {
        r.error("290", r.detail("('NVAL=',I7)", {nval}));
        return;
    }
    for (int n = lo; n <= hi; ++n) chosen[static_cast<std::size_t>(n)] = true;
}

}  // namespace

int period_field(const Record& r, int i, int& hours)
{
    if (r.is(i, "MONTH") && r.s.opt.MONTH) {
        hours = 720;
    } else if (!r.integer(i, hours)) {
        return 0;
    }
    for (int p = 1; p <= r.s.opt.NUMAVE; ++p) {
        if (r.s.opt.KAVE(p) == hours) return p;
    }
    r.error("203", "AVEPER");
    return 0;
}

int period_field(const Record& r, int i)
{
    int hours = 0;
    return period_field(r, i, hours);
}

bool long_term_record(const Record& r, void (*long_term)(State& s))
{
    const bool period = r.is(3, "PERIOD"), annual = r.is(3, "ANNUAL");
    if (!period && !annual) return false;
    if ((period && r.s.opt.PERIOD) || (annual && r.s.opt.ANNUAL)) {
        long_term(r.s);
    } else {
        r.error("203", " AVEPER ");
    }
    return true;
}

int group_field(const Record& r, int i)
{
    const State& s = r.s;
    const Text<8> id(r.field(i).view().substr(0, 8));
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (s.grp.GRPID(g) == id) return g;
    }
    r.error("203", "GRPID");
    return 0;
}

int rank_word(std::string_view text)
{
    for (std::size_t k = 0; k < RANK_WORDS.size(); ++k) {
        if (text == RANK_WORDS[k] || text == RANK_ORDINALS[k]) return static_cast<int>(k + 1);
    }
    return 0;
}

void ouhigh(State& s)
{
    Record r(s, "OUHIGH");
    const int nval = s.sz.NVAL;
    if (!r.fields(4, nval + 3)) return;
    std::vector<bool> periods(static_cast<std::size_t>(s.opt.NUMAVE) + 1, false);
    std::vector<bool> ranks(static_cast<std::size_t>(nval) + 1, false);
    if (!rectable_periods(r, periods)) return;
    for (int i = 4; i <= r.count(); ++i) rectable_ranks(r, i, ranks);
    Output& u = s.out;
    for (int p = 1; p <= s.opt.NUMAVE; ++p) {
        if (!periods[static_cast<std::size_t>(p)]) continue;
        for (int n = 1; n <= nval; ++n) {
            if (!ranks[static_cast<std::size_t>(n)]) continue;
            u.NHIAVE(n, p) = 1;
            if (n > u.NHIVAL) u.NHIVAL = n;
        }
    }
}

void oumxvl(State& s)
{
    Record r(s, "OUMXVL");
    if (!r.fields(4, 4)) return;
    Output& u = s.out;
    const int nave = s.opt.NUMAVE;
    const bool all = r.is(3, "ALLAVE");
    int index = 0;
    if (all) {
        for (int p = 1; p <= nave; ++p) u.MAXAVE(p) = 1;
    } else {
        index = period_field(r, 3);
        if (index == 0) return;
        u.MAXAVE(index) = 1;
    }
    if (!r.integer(4, s.rs.INUM)) return;
    for (int p = all ? 1 : index; p <= (all ? nave : index); ++p) u.IMXVAL(p) = s.rs.INUM;
}

void oudaly(State& s)
{
    Record r(s, "OUDALY");
    const int nave = s.opt.NUMAVE;
    if (!r.fields(3, nave + 2)) return;
    Output& u = s.out;
    if (r.is(3, "ALLAVE")) {
        for (int p = 1; p <= nave; ++p) u.IDYTAB(p) = 1;
        u.DAYTAB = true;
        return;
    }
    for (int i = 3; i <= r.count(); ++i) {
        // MONTH after the first parameter: the monthly period when the run
        // has one, else passed over.
        if (i > 3 && r.is(i, "MONTH") && !s.opt.MONTH) continue;
        const int index = period_field(r, i);
        if (index == 0) return;
        u.IDYTAB(index) = 1;
    }
    u.DAYTAB = true;
}

}  // namespace plumex
