// OU RANKFILE: the ranked-value file of one short-term averaging period.
// The handler opens the file during setup; at the end of the run rankfl
// writes, for each output type, the top values of every group with their
// repeated data periods removed.
#include <algorithm>
#include <string_view>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"
#include "plumex/output/reports.hpp"

namespace plumex {

namespace {

constexpr int NOHEADER_RANKFILE = 5;
constexpr ResultKind RANKFILE_KIND{"RNKFL", "RANKFILE", platform::Form::formatted, false,
                                   NOHEADER_RANKFILE};

constexpr std::string_view KIND_LINES =
    "('*',9X,'RANK-FILE OF UP TO ',I5,' TOP ',A5,' VALUES ',            'FOR ',I5,"
    "' SOURCE GROUPS',                                       /'*',9X,'INCLUDES OVERALL MAXIMUM "
    "VALUES WITH DUPLICATE ',                'DATA PERIODS REMOVED',                           "
    "        /'*',9X,'FORMAT: ',A:)";
constexpr std::string_view COLUMN_HEADS =
    "('*  RANK',2X,3A4,3X,'DATE',10X,'X',13X,'Y',8X,'ZELEV',            3X,'ZHILL',3X,'ZFLAG',"
    "5X,'GRP',                                   /'*_______',1X,'____________',1X,'________',"
    "                      2(2X,'____________'),3(2X,'______'),'  ________')";

// The header lines of period p's block for output type t; false after a
// failed write.
bool rank_header(State& s, int p, int t, int unit)
{
    const Output& u = s.out;
    if (!header_block(s, unit, false)) return false;
    if (!platform::ok(s.io.write(unit, KIND_LINES,
                                 {u.IRKVAL(p), s.opt.CHRAVE(p).view(), s.grp.NUMGRP,
                                  format_item(u.RNKFRM, true)})))
        return false;
    const auto& label = s.opt.CHIDEP;
    return platform::ok(
        s.io.write(unit, COLUMN_HEADS, {label(1, t).view(), label(2, t).view(), label(3, t).view()}));
}

// The records of group g in period p's file: the first IRKVAL positions of
// the overall-maximum list, each value whose period end date has not been
// written yet (an unfilled position has date 0 and is never written).
// False after a failed write.
bool rank_records(State& s, const platform::Format& format, int g, int p, int t, int unit,
                  std::vector<int>& dates)
{
    const Results& res = s.res;
    const Receptors& rec = s.rec;
    const int count = s.out.IRKVAL(p);
    // The list holds NMXVAL positions, at least every count asked for.
    const int last = static_cast<int>(std::min<long long>(count, res.RMXVAL.extent(1)));
    dates.clear();
    for (int i = 1; i <= last; ++i) {
        const int date = res.MXDATE(i, g, p, t);
        if (date == 0 || std::find(dates.begin(), dates.end(), date) != dates.end()) continue;
        const int r = res.MXLOCA(i, g, p, t);
        if (r < 1 || r > rec.NUMREC) continue;  // no receptor: not a filled position
        dates.push_back(date);
        const platform::Value items[] = {static_cast<int>(dates.size()), res.RMXVAL(i, g, p, t),
                                         date, rec.AXR(r), rec.AYR(r), rec.AZELEV(r), rec.AZHILL(r),
                                         rec.AZFLAG(r), s.grp.GRPID(g).view()};
        if (!platform::ok(s.io.write(unit, format, items))) return false;
    }
    return true;
}

}  // namespace

void ourank(State& s)
{
    Record r(s, "OURANK");
    Output& u = s.out;
    u.RKFILE = true;
    if (!r.fields(5, 6)) return;

    const int p = period_field(r, 3);
    if (p == 0) return;
    // A second record for the period leaves the first one's request.
    if (!r.require(u.IRNKFL(p) != 1, "203", "AVEPER")) return;
    u.IRNKFL(p) = 1;
    if (!r.integer(4, u.IRKVAL(p))) return;

    FileRequest q;
    q.name_field = 5;
    q.unit_field = r.count() == 6 ? 6 : 0;
    q.default_unit = 100 + p;
    q.others = [&](FileCheck& c) {
        for (int op = 1; op <= s.opt.NUMAVE; ++op) {
            if (op != p && !c.against(u.RNKFIL(op), u.IRKUNT(op))) return;
        }
    };
    // The writer heads the file at the end of the run.
    result_file(r, RANKFILE_KIND, q, u.RNKFIL(p), u.IRKUNT(p));
}

void rankfl(State& s)
{
    const Record r(s, "RANKFL");
    const Output& u = s.out;
    const int t = s.opt.ITYP;
    const platform::Format* format = s.io.format(u.RNKFRM.view());
    std::vector<int> dates;  // the period end dates written for the group
    for (int p = 1; p <= s.opt.NUMAVE; ++p) {
        if (u.IRNKFL(p) != 1) continue;
        const int unit = u.IRKUNT(p);
        bool written = format != nullptr &&
                       (u.L_NOHEADER[NOHEADER_RANKFILE - 1] || rank_header(s, p, t, unit));
        for (int g = 1; written && g <= s.grp.NUMGRP; ++g)
            written = rank_records(s, *format, g, p, t, unit, dates);
        if (!written || !platform::ok(s.io.units.flush(unit))) {
            // The next output type tries again.
            r.error("520", file_hint(r, "RNKFL", unit));
            return;
        }
    }
}

}  // namespace plumex
