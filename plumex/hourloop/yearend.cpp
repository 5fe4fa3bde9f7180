// The year ends: the year's ANNUAL averages and ranked daily values closed
// into the multi-year sums, and the MXDYBYYR records.
#include "plumex/hourloop/yearend.hpp"

#include <algorithm>

#include "plumex/framework/calendar.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/framework/resfile.hpp"
#include "plumex/hourloop/tables.hpp"
#include "plumex/results/maxdaily.hpp"

namespace plumex {

namespace {

// The ANNUAL average of the year added into SUMANN, the year's sums and
// counts and the ten highest averages cleared.
void close_annual(State& s, const YearEndOutput& out)
{
    Results& r = s.res;
    // The order matters: perave first turns the sums in ANNVAL into averages, the post files and
    // SUMANN take them next, and only then is the year cleared.
    out.perave(s);
    if (s.out.ANPOST) out.pstann(s);
    std::transform(r.SUMANN.begin(), r.SUMANN.end(), r.ANNVAL.begin(), r.SUMANN.begin(),
                   [](double sum, double v) { return sum + v; });
    r.ANNVAL.fill(0.0);
    r.IANHRS = r.IANCLM = r.IANMSG = r.NSKIPTOT = 0;
    r.AMXVAL.fill(0.0);
    r.IMXLOC.fill(0);
}

// The year's ranked daily values into SUMHNH and the year's copies, rank
// by rank, with the MXDYBYYR records; then cleared for the next year.
void close_design_values(State& s)
{
    Results& r = s.res;
    const Output& u = s.out;
    const int nyr = s.hr.NUMYRS;
    // Receptors times groups: the values of one rank lie together in storage, so each rank is
    // added and copied as a single block.
    const long long per_rank = r.HIMXDLY.extent(1) * r.HIMXDLY.extent(2);
    const int ranks = static_cast<int>(std::min(r.HIMXDLY.extent(3), r.SUMHNH.extent(3)));
    for (int j = 1; j <= ranks; ++j) {
        const double* year = &r.HIMXDLY(1, 1, j);
        double* sum = &r.SUMHNH(1, 1, j);
        for (long long k = 0; k < per_rank; ++k) sum[k] += year[k];
        // A year beyond NYEARS gets no copy of its own, though its values have already gone into
        // SUMHNH; the error is raised for each rank and the loop goes on.
        if (nyr > s.met.NYEARS) {
            const Record rec(s, "CHK_ENDYR");
            rec.fatal("482", rec.detail("('NYR=',I4)", {s.met.NYEARS}));
        } else {
            std::copy_n(year, per_rank, &r.HIMXDLY_BYYR(1, 1, j, nyr));
            std::copy_n(&r.NHIDATMXD(1, 1, j), per_rank, &r.NHIDATMXD_BYYR(1, 1, j, nyr));
        }
        // Reads the year's values from HIMXDLY and NHIDATMXD, so it has to run before they are
        // cleared below. Ranks are looked up under the first averaging period.
        if (u.MXDAILY_BYYR && j <= u.NHIAVE.extent(1) && u.NHIAVE(j, 1) == 1) mxdybyyr(s, j);
    }
    r.HIMXDLY.fill(0.0);
    r.NHIDATMXD.fill(0);
}

}  // namespace

void chk_endyr(State& s, const YearEndOutput& out)
{
    Met& m = s.met;
    HourLoop& h = s.hr;
    const bool feb29 = m.IENDMN == 2 && m.IENDDY == 29;
    // A period ending on 29 February would otherwise never meet its last day in a common year, and
    // that year would not be closed.
    const int end_day = feb29 && !leap_year(m.IYR) ? 28 : m.IENDDY;
    if (m.IMONTH != m.IENDMN || m.IDAY != end_day || m.IHOUR != m.IENDHOUR) {
        // Counts the hours since the last year end; it returns to 0 once a year is closed.
        ++h.NREMAIN;
        return;
    }
    // Raised before the closing steps because close_design_values uses it as the number of the
    // year just ended, from 1.
    ++h.NUMYRS;
    m.IHR_NDX = 0;
    const Options& o = s.opt;
    if (o.ANNUAL) close_annual(s, out);
    if ((o.PM25AVE || o.NO2AVE || o.SO2AVE) && o.NUMAVE >= 1) close_design_values(s);
    h.NREMAIN = 0;
}

void mxdybyyr(State& s, int n)
{
    const Results& r = s.res;
    const Output& u = s.out;
    const Receptors& rc = s.rec;
    const Met& m = s.met;
    const Text<5> label = rank_label(s, n);
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (u.IMXDLY_BYYR(g) != 1) continue;
        const int unit = u.IMDUNT_BYYR(g);
        for (int i = 1; i <= rc.NUMREC; ++i) {
            const int date = r.NHIDATMXD(i, g, n);
            // The date is packed as YYMMDDHH: 24070315 gives year 24, month 7, day 3 and, through
            // date % 100 below, hour 15.
            const int yy = date / 1000000, month = date / 10000 % 100, day = date / 100 % 100;
            // Two-digit years below ISTRT_WIND belong to the following century: with a window of
            // 50 and century 19, 24 becomes 2024 and 87 becomes 1987.
            const int year = (yy < m.ISTRT_WIND ? m.ISTRT_CENT + 1 : m.ISTRT_CENT) * 100 + yy;
            int jday = 0;
            // A date of 0, as left by the yearly clearing, has no month or day; its record is
            // still written, with Julian day 0.
            if (month > 0 && day > 0) julian(s, year, month, day, jday);
            const DailyRecord d{rc.AXR(i), rc.AYR(i), r.HIMXDLY(i, g, n), rc.AZELEV(i), rc.AZHILL(i),
                                rc.AZFLAG(i), label.view(), s.grp.GRPID(g).view(), jday, date % 100,
                                date, rc.NETID(i).view()};
            if (!platform::ok(daily_record(s, unit, d))) {
                write_failed(Record(s, "MXDYBYYR"), "MXDLY", unit);
                return;
            }
        }
        if (!platform::ok(s.io.units.flush(unit))) {
            write_failed(Record(s, "MXDYBYYR"), "MXDLY", unit);
            return;
        }
    }
}

}  // namespace plumex
