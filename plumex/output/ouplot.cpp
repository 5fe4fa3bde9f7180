// OU PLOTFILE: the plot file of one short-term averaging period, source
// group and rank, or the PERIOD/ANNUAL plot file of a source group. Setup
// only opens the file, empty; the end of the run writes its header and
// records (plotfl.cpp).
#include <cmath>

#include "common/parse.hpp"
#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

// Written only at the end of the run: a restarted run replaces it too.
constexpr ResultKind PLOTFILE_KIND{"PLTFL", "PLOTFILE", platform::Form::formatted, false, 3};

// The rank of field 5: a number truncated toward zero, or a rank word; 0
// for neither or for a number below 1. A number beyond the ranks of any
// table gives -1.
int rank_field(const Record& r)
{
    float v = 0.0f;
    int status = 0;
    common::stonum(r.field(5).view(), ILEN_FLD, v, status);
    if (status != 1) return rank_word(r.field(5).trimmed());
    const double t = std::trunc(static_cast<double>(v));
    if (t < 1) return 0;
    return t > r.s.out.NHIVAL ? -1 : static_cast<int>(t);
}

// Compares a plot file with every short-term entry but the combination
// (n, g, p) (none when n is 0).
bool against_short_term(const State& s, FileCheck& c, int n, int g, int p)
{
    const Output& u = s.out;
    for (int op = 1; op <= s.opt.NUMAVE; ++op) {
        for (int og = 1; og <= s.grp.NUMGRP; ++og) {
            for (int on = 1; on <= u.NHIVAL; ++on) {
                if (on == n && og == g && op == p) continue;
                if (!c.against(u.PLTFIL(on, og, op), u.IPLUNT(on, og, op))) return false;
            }
        }
    }
    return true;
}

// The PERIOD/ANNUAL form: field 4 the group, 5 the file name, 6 the unit.
void perplt(State& s)
{
    Record r(s, "PERPLT");
    Output& u = s.out;
    u.ANPLOT = true;
    if (!r.fields(5, 6)) return;
    const int g = group_field(r, 4);
    if (g == 0) return;
    if (!r.require(++u.IANPLT(g) == 1, "211")) return;

    FileRequest q;
    q.name_field = 5;
    q.unit_field = r.count() == 6 ? 6 : 0;
    q.default_unit = 300 + 10 * g;
    q.may_collide = g > 9;
    q.others = [&](FileCheck& c) {
        against_groups(s, c, u.ANNPLT, u.IPPUNT, g) && against_short_term(s, c, 0, 0, 0);
    };
    result_file(r, PLOTFILE_KIND, q, u.ANNPLT(g), u.IPPUNT(g));
}

}  // namespace

void ouplot(State& s)
{
    Record r(s, "OUPLOT");
    Output& u = s.out;
    u.PLFILE = true;
    if (!r.fields(5, 7)) return;
    if (long_term_record(r, perplt)) return;
    if (!r.fields(6, 7)) return;

    const int p = period_field(r, 3);
    if (p == 0) return;
    const int g = group_field(r, 4);
    if (g == 0) return;
    const int n = rank_field(r);
    if (!r.require(n >= 1 && n <= u.NHIVAL && u.NHIAVE(n, p) == 1, "203", "HIVALU")) return;
    if (!r.require(++u.IPLTFL(n, g, p) == 1, "211")) return;

    FileRequest q;
    q.name_field = 6;
    q.unit_field = r.count() == 7 ? 7 : 0;
    q.default_unit = (n + 3) * 100 + 10 * g + p;
    q.may_collide = g > 9 || p > 9;
    q.others = [&](FileCheck& c) {
        against_short_term(s, c, n, g, p) && against_groups(s, c, u.ANNPLT, u.IPPUNT, 0);
    };
    result_file(r, PLOTFILE_KIND, q, u.PLTFIL(n, g, p), u.IPLUNT(n, g, p));
}

}  // namespace plumex
