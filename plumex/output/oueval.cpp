// OU EVALFILE and QRNXFILE: the evaluation file of one source, which the
// source calculations fill with the values along its evaluation arcs, and
// the unformatted file of the values of one averaging period that reach a
// threshold, which the hour loop fills.
#include "plumex/input/srcindex.hpp"
#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

constexpr ResultKind EVALFILE_KIND{"EVLFL", "EVALFILE", platform::Form::formatted, false, 0, 1,
                                   200, false, "593"};
constexpr ResultKind QRNXFILE_KIND{"QRNFL", "QRNXFILE", platform::Form::unformatted, false, 0,
                                   1, 200, false, "593"};

// The three records that begin a QRNXFILE for period p: the title, the
// sizes of the run, and the threshold.
void qrnx_header(State& s, int p, int unit)
{
    platform::RecordWriter w;
    w.text(s.hdr.TITLE1.view().substr(0, 68), 68).text("", 12);
    setup_record(s, unit, w.bytes());
    w.clear();
    w.i4(s.met.ISYEAR).i4(s.grp.NUMGRP).i4(s.rec.NUMREC).i4(s.met.NHOURS / s.opt.KAVE(p));
    w.i4(s.rec.ITAB).i4(s.rec.NXQRN).i4(s.rec.NYQRN);
    for (int i = 0; i < 3; ++i) w.i4(0);
    setup_record(s, unit, w.bytes());
    w.clear();
    w.r8(s.out.QRNTHR(p));
    for (int i = 0; i < 9; ++i) w.i4(0);
    setup_record(s, unit, w.bytes());
}

}  // namespace

void oueval(State& s)
{
    Record r(s, "OUEVAL");
    Output& u = s.out;
    if (!r.fields(4, 5)) return;
    int k = 0;
    bool found = false;
    find_source(s, r.field(3).trimmed(), k, found);
    if (!r.require(found && k <= s.src.NUMSRC, "203", "SRCID")) return;
    s.src.EVAL(k) = true;

    FileRequest q;
    q.name_field = 4;
    q.unit_field = r.count() == 5 ? 5 : 0;
    q.default_unit = 400 + 5 * k;
    // After E550 the file is still opened: an open that clashes with
    // another entry's file fails there (E500).
    q.conflict_ends = false;
    q.others = [&](FileCheck& c) {
        for (int o = 1; o <= s.src.NUMSRC; ++o) {
            if (o != k && !c.against(u.EVLFIL(o), u.IELUNT(o))) return;
        }
    };
    result_file(r, EVALFILE_KIND, q, u.EVLFIL(k), u.IELUNT(k));
}

void ouqrnx(State& s)
{
    Record r(s, "OUQRNX");
    Output& u = s.out;
    u.QXFILE = true;
    if (!r.fields(5, 6)) return;
    int hours = 0;
    const int p = period_field(r, 3, hours);
    if (p == 0) return;
    // Meant for 1-hour values, any period is taken.
    if (hours != 1) r.warning("296", r.detail("(2X,I4,2X)", {hours}));
    if (!r.require(++u.IQRNFL(p) == 1, "211")) return;
    if (!r.real(4, u.QRNTHR(p))) return;

    FileRequest q;
    q.name_field = 5;
    q.unit_field = r.count() == 6 ? 6 : 0;
    q.default_unit = 300 + p;
    q.may_collide = p > 4;
    q.others = [&](FileCheck& c) {
        for (int o = 1; o <= s.opt.NUMAVE; ++o) {
            if (o != p && !c.against(u.QRNFIL(o), u.IQXUNT(o))) return;
        }
    };
    if (result_file(r, QRNXFILE_KIND, q, u.QRNFIL(p), u.IQXUNT(p)) == Taken::dropped) return;
    // Each record that shares the file adds its own three.
    if (s.opt.RUN) qrnx_header(s, p, u.IQXUNT(p));
}

}  // namespace plumex
