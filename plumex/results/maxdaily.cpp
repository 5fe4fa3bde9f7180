// The daily maxima of the design-value runs: the MAXDAILY records and the
// ranked daily values of each receptor and group.
#include "plumex/results/maxdaily.hpp"

#include <algorithm>

#include "plumex/framework/record.hpp"
#include "plumex/framework/resfile.hpp"

namespace plumex {

namespace {

constexpr std::string_view MODNAM = "MXDLYFL";
constexpr std::string_view TAG = "MXDLY";
// The one-value layouts of the daily records.
constexpr std::string_view ONE_VALUE_FIX =
    "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)";
constexpr std::string_view ONE_VALUE_EXP =
    "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,I4,2X,I3,2X,I8.8,2X,A8)";

// Enters v with its date into the ranked list of n slots at val[0..n-1],
// date[0..n-1], stride st: only when strictly greater than the last slot,
// below every slot greater than or equal to it; the last slot drops out.
void rank_day(double* val, int* date, long long st, int n, double v, int d)
{
    if (n < 1 || !(v > val[(n - 1) * st])) return;
    int j = n - 1;
    for (; j >= 1 && v > val[(j - 1) * st]; --j) {
        val[j * st] = val[(j - 1) * st];
        date[j * st] = date[(j - 1) * st];
    }
    val[j * st] = v;
    date[j * st] = d;
}

}  // namespace

platform::Status daily_record(State& s, int unit, const DailyRecord& d)
{
    std::string_view text = s.out.MXDFRM.view();
    if (s.opt.NUMTYP > 1) {
        text = text.find("E13.6") != std::string_view::npos ? ONE_VALUE_EXP : ONE_VALUE_FIX;
    }
    platform::Status st = platform::Status::ok;
    const platform::Format* fmt = s.io.format(text, &st);
    if (fmt == nullptr) return st;
    const platform::Value items[] = {d.x,     d.y,     d.value, d.zelev, d.zhill, d.zflag,
                                     d.label, d.group, d.jday,  d.hour,  d.date,  d.netid};
    return s.io.write(unit, *fmt, items);
}

void mxdlyfl(State& s)
{
    Results& r = s.res;
    const Output& u = s.out;
    const Receptors& rc = s.rec;
    const int ranks = static_cast<int>(std::min<long long>(s.sz.NHIMXDLY, r.HIMXDLY.extent(3)));
    const long long stride = r.HIMXDLY.extent(1) * r.HIMXDLY.extent(2);
    const int day = s.met.KURDAT / 100 * 100;
    s.opt.ITYP = 1;
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        const bool file = u.IMXDLY(g) == 1;
        const int unit = u.IMDUNT(g);
        for (int i = 1; i <= rc.NUMREC; ++i) {
            const double v = r.MXDVAL(i, g);
            const int date = day + r.IMXDHR(i, g);
            if (file) {
                const DailyRecord d{rc.AXR(i), rc.AYR(i), v, rc.AZELEV(i), rc.AZHILL(i), rc.AZFLAG(i),
                                    "  1-HR", s.grp.GRPID(g).view(), s.met.JDAY, r.IMXDHR(i, g), date,
                                    rc.NETID(i).view()};
                if (!platform::ok(daily_record(s, unit, d))) {
                    write_failed(Record(s, MODNAM), TAG, unit);
                    return;
                }
            }
            if (ranks > 0) rank_day(&r.HIMXDLY(i, g, 1), &r.NHIDATMXD(i, g, 1), stride, ranks, v, date);
        }
        if (!file) continue;
        const Record rec(s, MODNAM);
        if (!platform::ok(s.io.units.flush(unit))) {
            write_failed(rec, TAG, unit);
            return;
        }
        if (s.ctl.RSTSAV && !reopen_append(rec, unit, u.MAXDLY(g).view(), platform::Form::formatted, TAG)) {
            return;
        }
    }
    r.MXDVAL.fill(0.0);
    r.IMXDHR.fill(0);
}

}  // namespace plumex
