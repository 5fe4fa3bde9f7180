// The MAXDCONT pass, its hour replay and its file.
#include "common/date_key.hpp"
#include "plumex/hourloop/maxdcont.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io.hpp"
#include "plumex/framework/record.hpp"
#include "plumex/hourloop/hourloop.hpp"
#include "plumex/hourloop/tables.hpp"
#include "plumex/met/metdata.hpp"

namespace plumex {

// Recomputes, one receptor at a time, the hours behind each ranked design value to split that
// value among the source groups. maxdcont_loop walks groups, ranks and receptors; replay_year
// takes the date kept for each modelled year, maxdcalc reruns its hours from the per-hour stores,
// and maxdcnt_file writes a block per rank. The pass works inside the State of the main run, with
// the replayed receptor in slot 1 of the live arrays, so these are saved first and put back last.
// The stores, the kept dates and SUMHNH must be filled beforehand. No year-end routine is called
// here, so an empty YearEndOutput is enough.
void maxdcont_loop(State& s) { maxdcont_loop(s, hour_routines(YearEndOutput{})); }

namespace {

constexpr double TOLERANCE = 5.0E-6;  // relative difference of a replayed design value
// The largest count that fits the four characters group_count writes; maxdcnt_file caps the values
// of a record at the same number.
constexpr int MAX_GROUPS_WRITTEN = 9999;

// Days from 1 January of year 0 (proleptic Gregorian), for differences.
long long day_number(int y, int m, int d)
{
    // Counting years from March puts the leap day last, so the month formula needs no leap test:
    // January 2012 is handled as month 10 of year 2011, and 1 March of year 0 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The first hour of the modelled year begun in calendar year y, as an
// hour count (day number x 24 + hour - 1).
long long year_start(const Met& m, int y)
{
    // A start on 29 February has no match in a common year. With ISHR 1 the year then begins on 1
    // March; with a later hour it begins at that hour on 28 February.
    int month = m.ISMN, day = m.ISDY;
    if (month == 2 && day == 29 && !leap_year(y)) {
        if (m.ISHR == 1) {
            month = 3;
            day = 1;
        } else {
            day = 28;
        }
    }
    return day_number(y, month, day) * 24 + m.ISHR - 1;
}

// The deposition inputs of an hour, which only runs with deposition put back.
void keep_deposition(MetHour& to, const MetHour& from)
{
    to.BOWEN = from.BOWEN;
    to.ALBEDO = from.ALBEDO;
    to.IPCODE = from.IPCODE;
    to.PRATE = from.PRATE;
    to.RH = from.RH;
    to.SFCP = from.SFCP;
    to.NCLOUD = from.NCLOUD;
    to.QSW = from.QSW;
    to.WNEW = from.WNEW;
    to.F2 = from.F2;
    to.ESTA = from.ESTA;
    to.PREC1 = from.PREC1;
    to.PREC2 = from.PREC2;
}

// Levels of a per-hour store at (hour, level, year) or (hour, level,
// year, area) into a grid.
template <class... Area>
void restore_grid(const Array<double>& a, int i, int y, std::span<double> g, Area... u)
{
    // A store the run did not allocate leaves the grid as it was. Levels count from 1 in the store
    // and from 0 in the span.
    if (!a.allocated()) return;
    for (std::size_t l = 0; l < g.size(); ++l) g[l] = a(i, static_cast<int>(l) + 1, y, u...);
}

void restore_sources(State& s)
{
    const HourStores& a = s.hs;
    Sources& c = s.src;
    const int i = s.met.IHR_NDX, y = s.met.IYR_NDX;
    for (int k = 1; k <= c.NUMSRC; ++k) {
        if (c.QFLAG(k) != "HOURLY") continue;
        // The bit mask names the stores kept for this source, so a store that was not allocated is
        // not read and the matching source value stays unchanged.
        const std::uint8_t st = hourly_stores(s, k);
        if (st & STORE_QS) c.AQS(k) = a.AAQS(i, y, k);
        if (st & STORE_TS_VS) {
            c.ATS(k) = a.AATS(i, y, k);
            c.AVS(k) = a.AAVS(i, y, k);
        }
        if (st & STORE_HS) c.AHS(k) = a.AAHS(i, y, k);
        if (st & STORE_SYINI) c.ASYINI(k) = a.AASYINI(i, y, k);
        if (st & STORE_SZINI) c.ASZINI(k) = a.AASZINI(i, y, k);
        if (st & STORE_FP) c.AFP(k) = a.AAFP(i, y, k);
    }
}

// The hour's values and the period's counts back to 0, as before a year.
void clear_replay(State& s, Work& w)
{
    // Needed between years as well as before the first: calculated values add up in AVEVAL over
    // the hours of a replay, and leftovers would enter the next year's sum.
    Results& r = s.res;
    r.AVEVAL.fill(0.0);
    r.NUMHRS.fill(0);
    r.NUMCLM.fill(0);
    r.NUMMSG.fill(0);
    w.HRVAL.fill(0.0);
    w.QORVAL.fill(0.0);
    s.calc.CHI.fill(0.0);
}

// The receptor arrays and the pass's copies of them.
struct ReceptorCopy {
    // from is the live array and to its saved copy. The loop copies in this direction once, then
    // backwards for each receptor and for the final restore.
    Array<double>* from;
    Array<double>* to;
};

std::vector<ReceptorCopy> receptor_copies(State& s)
{
    Receptors& r = s.rec;
    HourLoop& h = s.hr;
    std::vector<ReceptorCopy> c = {{&r.AXR, &h.AXR_SAV}, {&r.AYR, &h.AYR_SAV},
                                   {&r.AZELEV, &h.AZELEV_SAV}, {&r.AZHILL, &h.AZHILL_SAV},
                                   {&r.AZFLAG, &h.AZFLAG_SAV}};
    if (s.bl.L_BLSOURCE) {
        c.push_back({&s.bl.XR_SCS, &s.bl.XR_SCS_SAV});
        c.push_back({&s.bl.YR_SCS, &s.bl.YR_SCS_SAV});
    }
    return c;
}

// Replays modelled year k of receptor irec, rank irank, target group
// igrp, and adds every group's value into SUMVAL_MAXD.
void replay_year(State& s, const HourRoutines& r, Work& w, int igrp, int irank, int irec, int k)
{
    Met& m = s.met;
    const Options& o = s.opt;
    // The date is packed as YYMMDDHH, and 0 means that the year has none. Such a year adds zeros
    // below but still counts in the division by NUMYRS.
    const int d = s.res.NHIDATMXD_BYYR(irec, igrp, irank, k);
    if (d != 0) {
        const int yy = d / 1000000;
        const int year = maxd_full_year(m, yy);
        // Puts the century in front of the packed date: 15070124 in 2015 becomes 2015070124. The
        // arithmetic is done in long long before narrowing to int.
        const long long end = d + 100000000LL * (year / 100);
        // Under NO2AVE or SO2AVE the date is a single hour. Otherwise it is the last hour of a
        // day, and going back 23 gives the first: 2015070124 gives 2015070101.
        const long long first = (o.NO2AVE || o.SO2AVE) ? end : end - 23;
        m.ISDATE = static_cast<int>(first);
        m.IEDATE = static_cast<int>(end);
        const long long rows = s.hs.AMETHOUR.extent(1);
        for (long long h = first; h <= end; ++h) {
            m.FULLDATE = static_cast<int>(h);
            const int mm = static_cast<int>(h / 10000 % 100), dd = static_cast<int>(h / 100 % 100);
            const int hh = static_cast<int>(h % 100);
            const int row = maxd_store_row(m, year, mm, dd, hh);
            // A date that no store row holds (not one the main pass kept).
            if (row < 1 || row > rows) continue;
            // The year slot and the row must be set before maxdcalc, which reads every store at
            // these two indices.
            m.IYR_NDX = k;
            m.IHR_NDX = row;
            m.IMONTH = mm;
            m.IDAY = dd;
            m.IHOUR = hh;
            m.IYEAR = yy;
            m.IYR = year;
            m.KURDAT = m.KURPFL = common::date_key(yy, mm, dd, hh);
            maxdcalc(s, r, w);
        }
    }
    for (int j = 1; j <= s.grp.NUMGRP; ++j) {
        // Receptor 1 is the one replayed. All groups are added, not just igrp, because the file
        // lists each group's share at the target group's date.
        s.hr.SUMVAL_MAXD(irank, j, igrp, irec) += s.res.AVEVAL(1, j, 1, 1);
    }
    clear_replay(s, w);
}

}  // namespace

int maxd_full_year(const Met& m, int yy)
{
    // Two-digit years below the window start belong to the next century: with ISTRT_CENT 19 and
    // ISTRT_WIND 50, 50 gives 1950 and 49 gives 2049.
    const int century = yy < m.ISTRT_WIND ? m.ISTRT_CENT + 1 : m.ISTRT_CENT;
    return 100 * century + yy;
}

int maxd_store_row(const Met& m, int year, int month, int day, int hour)
{
    const long long at = day_number(year, month, day) * 24 + hour - 1;
    long long start = year_start(m, year);
    // A date ahead of this calendar year's start belongs to the modelled year begun the year
    // before. With a start on 1 July at hour 1, 1 January 2011 at hour 1 is 184 days after 1 July
    // 2010, so its row is 184 x 24 + 1 = 4417. The result has no upper bound here; replay_year
    // checks it against the store.
    if (at < start) start = year_start(m, year - 1);
    return static_cast<int>(at - start + 1);
}

void maxd_metext(State& s)
{
    Met& m = s.met;
    const HourStores& h = s.hs;
    const Deposition& dep = s.dep;
    const int i = m.IHR_NDX, y = m.IYR_NDX;
    s.rs.PATH = "MX";
    if (dep.LDGAS || dep.LDPART || dep.LWPART || dep.LWGAS) {
        m.hour() = h.AMETHOUR(i, y);
    } else {
        // The assignment replaces the whole hour, so without deposition the fields listed in
        // keep_deposition are saved and put back around it.
        const MetHour kept = m.hour();
        m.hour() = h.AMETHOUR(i, y);
        keep_deposition(m.hour(), kept);
    }
    if (s.sz.NSEC > 0) restore_grid(h.AGRIDRHO, i, y, m.GRIDRHO);
    if (s.opt.PVMRM) restore_grid(h.AGRIDEPS, i, y, m.GRIDEPS);
    if (s.sz.NURB > 0) {
        Urban& u = s.urb;
        restore_grid(h.AGRDSWR, i, y, m.GRDSWR);
        restore_grid(h.AGRDSVR, i, y, m.GRDSVR);
        restore_grid(h.AGRDTGR, i, y, m.GRDTGR);
        restore_grid(h.AGRDPTR, i, y, m.GRDPTR);
        // The smaller of the area count and the allocated size keeps the index within the urban
        // arrays.
        for (int k = 1; k <= std::min(u.NUMURB, s.sz.NURB); ++k) {
            restore_grid(h.AGRDSWU, i, y, u.GRDSWU.column(k), k);
            restore_grid(h.AGRDSVU, i, y, u.GRDSVU.column(k), k);
            restore_grid(h.AGRDTGU, i, y, u.GRDTGU.column(k), k);
            restore_grid(h.AGRDPTU, i, y, u.GRDPTU.column(k), k);
            u.ZIURB(k) = h.AZIURB(i, y, k);
            u.URBWSTR(k) = h.AURBWSTR(i, y, k);
            u.URBUSTR(k) = h.AURBUSTR(i, y, k);
            u.URBOBULEN(k) = h.AURBOBULEN(i, y, k);
            u.L_MORNINGTRANS(k) = h.AL_MORNINGTRANS(i, y, k);
        }
    }
    // Comes last because it works on the hour just restored; calm and missing hours are left out.
    if (!m.CLMHR && !m.MSGHR) set_metdata(s);
}

void maxdcalc(State& s, const HourRoutines& r, Work& w)
{
    Met& m = s.met;
    const Options& o = s.opt;
    Results& res = s.res;
    HourLoop& hl = s.hr;
    const int i = m.IHR_NDX, y = m.IYR_NDX;
    maxd_metext(s);
    if (s.src.HOURLY) restore_sources(s);
    hl.BGCONC = s.bg.L_BACKGRND ? s.hs.ABGCONC(i, y) : 0.0;
    if (o.PVMRM || o.OLM) {
        hl.O3CONC = s.hs.AO3CONC(i, y);
        // A negative stored ozone value marks the hour as missing.
        hl.O3MISS = hl.O3CONC < 0.0;
    }

    // Calm and missing hours are counted here too; NUMCLM and NUMMSG then tell how many of the
    // hours gave no calculation.
    ++res.NUMHRS(1);
    if (m.CLMHR && o.CLMPRO) {
        ++res.NUMCLM(1);
    } else if (m.MSGHR && o.MSGPRO) {
        ++res.NUMMSG(1);
    } else {
        // A mixing height of 0 or less skips the sources, yet the hour stays in NUMHRS and so
        // contributes zero.
        if (m.ZI > 0.0) {
            hl.CALCS = true;
            r.calc(s, w);
        }
        // Tested apart from the branch above: a calm hour gets here when CLMPRO is off, and is
        // then calculated without NO2 conversion.
        if (!m.CLMHR && !m.MSGHR) no2_conversion(s, r, w);
    }

    const int kave = o.KAVE(1);
    // Closes the period when the hour is a multiple of its length, for example hour 24 with KAVE
    // 24. A one-hour period needs no averaging, and the test for kave >= 1 also keeps zero out of
    // the remainder.
    if (kave != 1 && kave >= 1 && m.IHOUR % kave == 0) {
        r.aver(s, 1);
        res.NUMHRS.fill(0);
        res.NUMCLM.fill(0);
        res.NUMMSG.fill(0);
    }

    // The hour's values must go before the next hour adds its own; AVEVAL is kept, since it
    // carries the period's sum or average to replay_year.
    w.HRVAL.fill(0.0);
    w.QORVAL.fill(0.0);
    w.PRMVAL.fill(0.0);
    if (o.PVMRM || o.OLM || o.ARM2) {
        s.calc.CHI.fill(0.0);
        if (o.PSDCREDIT) {
            s.calc.ABVAL.fill(0.0);
            s.calc.BCVAL.fill(0.0);
        }
    }
    hl.CALCS = false;
    m.ENDMON = false;
    // Shifts the rates back one hour, and in this order: PREC2 has to take the old PREC1 before
    // PRATE overwrites it.
    m.PREC2 = m.PREC1;
    m.PREC1 = m.PRATE;
}

void maxdcont_loop(State& s, const HourRoutines& r)
{
    Met& m = s.met;
    Results& res = s.res;
    Receptors& rc = s.rec;
    Output& u = s.out;
    HourLoop& hl = s.hr;
    Sources& src = s.src;
    // NREC, the run's receptor count, indexes the saves and the results
    // while receptor 1 holds the receptor replayed.
    const int nrec = s.sz.NREC;
    const auto n = static_cast<std::size_t>(std::max(nrec, 0));

    Work w;
    s.rs.PATH = "CN";
    const std::vector<ReceptorCopy> copies = receptor_copies(s);
    // All receptors must be saved before the loops, since slot 1 is overwritten for each receptor
    // replayed.
    for (const ReceptorCopy& c : copies) std::copy_n(&(*c.from)(1), n, &(*c.to)(1));
    if (s.bl.L_BLSOURCE) {
        for (int i = 1; i <= nrec; ++i) s.bl.BL_RFLAG_SAV(i) = s.bl.BL_RFLAG(i);
    }
    // replay_year sets both dates for every replayed period, so the run's own are kept for the
    // end.
    const int isdate = m.ISDATE, iedate = m.IEDATE;
    // From here on the calculation sees one receptor, the one copied into slot 1, until nrec is
    // put back.
    rc.NUMREC = 1;
    size_work(s, w);
    clear_replay(s, w);
    res.BACKAVE.fill(0.0);
    hl.SUMVAL_MAXD.fill(0.0);
    u.L_SKIPMESSAGES = true;
    // The evaluation files were written by the main pass: the replayed
    // hours write no records into them.
    std::vector<bool> eval(static_cast<std::size_t>(std::max(src.NUMSRC, 0)));
    for (int k = 1; k <= src.NUMSRC; ++k) {
        eval[static_cast<std::size_t>(k - 1)] = src.EVAL(k);
        src.EVAL(k) = false;
    }

    const platform::Format* progress =
        s.io.format("('+','Now Processing MAXDCONT for Group ',A8,' and Rank No. ',I4)");
    const Record rec(s, "MAXDCONT_LOO");
    const int ngrp = s.grp.NUMGRP;
    for (int g = 1; g <= ngrp; ++g) {
        if (u.MAXDCONT(g) <= 0) continue;
        const double thresh = u.MAXD_THRESH(g);
        bool reached = false;
        for (int k = u.MXD_RANK(g, 1); k <= u.MXD_RANK(g, 2); ++k) {
            const platform::Value line[] = {s.grp.GRPID(g).view(), k};
            s.io.put(platform::screen_unit, *progress, line);
            double largest = 0.0;
            for (int i = 1; i <= nrec; ++i) {
                const double v = res.SUMHNH(i, g, k);
                // Starts from the first receptor's value and covers the skipped ones too, because
                // the threshold test after the file needs the maximum over the whole network.
                largest = i == 1 ? v : std::max(largest, v);
                // Skipped receptors keep the zeros set at the start and are still written to the
                // file. The test for v <= 0 also protects the division by v below.
                if (v <= 0.0 || v < thresh) continue;
                for (const ReceptorCopy& c : copies) (*c.from)(1) = (*c.to)(i);
                if (s.bl.L_BLSOURCE) s.bl.BL_RFLAG(1) = s.bl.BL_RFLAG_SAV(i);
                for (int y = 1; y <= hl.NUMYRS; ++y) replay_year(s, r, w, g, k, i, y);
                // Turns the sum over years into a mean, which for j equal to g should reproduce v.
                for (int j = 1; j <= ngrp; ++j) hl.SUMVAL_MAXD(k, j, g, i) /= hl.NUMYRS;
                // The replay is checked against the main pass: for a design value of 100 a
                // difference above 0.0005 gives the warning.
                if (std::abs(hl.SUMVAL_MAXD(k, g, g, i) - v) / v > TOLERANCE) {
                    // The caps keep the numbers within the format's widths; group 2, rank 8,
                    // receptor 15 reads G002R08R0015.
                    rec.warning("498", rec.detail("('G',I3.3,'R',I2.2,'R',I4.4)",
                                                  {std::min(g, 999), std::min(k, 99),
                                                   std::min(i, 9999)}));
                    u.L_MAXDCONT_ORIGCONC_WARNING = true;
                }
            }
            maxdcnt_file(s, g, k);
            // The first rank whose largest value is under the threshold ends the group. It has
            // already been written, and MXD_RANK is cut to it so that the upper rank matches the
            // file.
            if (nrec > 0 && largest < thresh) {
                u.MXD_RANK(g, 2) = k;
                reached = true;
                break;
            }
        }
        // The ranks asked for ran out before the values fell below the threshold, so further ranks
        // may still exceed it.
        if (thresh > 0.0 && !reached) {
            rec.warning("415", rec.detail("('GRP ',A8)", {s.grp.GRPID(g).view()}));
        }
    }

    for (const ReceptorCopy& c : copies) std::copy_n(&(*c.to)(1), n, &(*c.from)(1));
    if (s.bl.L_BLSOURCE) {
        for (int i = 1; i <= nrec; ++i) s.bl.BL_RFLAG(i) = s.bl.BL_RFLAG_SAV(i);
    }
    for (int k = 1; k <= src.NUMSRC; ++k) src.EVAL(k) = eval[static_cast<std::size_t>(k - 1)];
    rc.NUMREC = nrec;
    m.ISDATE = isdate;
    m.IEDATE = iedate;
}

namespace {

// The group count of the built formats, I4.
std::string group_count(int ngrp)
{
    char count[16];
    // The width is fixed at four characters, so the count takes the same space in both built
    // formats whatever its value.
    std::snprintf(count, sizeof count, "%4d", std::clamp(ngrp, 0, MAX_GROUPS_WRITTEN));
    return count;
}

// The record format of a block (100 characters) for ngrp groups.
std::string record_format(bool exp, int ngrp)
{
    const std::string count = group_count(ngrp);
    std::string f = exp ? "(2(1X,F13.5),1X,E13.6,3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,"
                        : "(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,A5,5X,A8,2X,";
    f += count;
    // The colon ends the record once the values run out. Twelve groups give '  12(F13.5,2X:))' at
    // the end of the plain form.
    f += exp ? "(E13.6,2X:))" : "(F13.5,2X:))";
    f.resize(100, ' ');
    return f;
}

std::string heading_format(int ngrp)
{
    const std::string count = group_count(ngrp);
    // The group count is used twice, for the names and for the rules under them, so that each
    // contribution column gets both.
    return std::string("('*',8X,'X',13X,'Y',4X,(2X,3A4),4X,'ZELEV',4X,'ZHILL',4X,'ZFLAG',4X,"
                       "'AVE',5X,'GRP',7X,'RANK',5X,'NET ID',1X,") +
           count + "(2X,'CONT ',A8),/,'*',3(1X,'____________ '),1X,3(' ______  '),"
                   "'______  ________  ________  ________'," +
           count + "('  _____________'))";
}

bool write_header(State& s, int igrp, const Text<5>& label, const std::string& fmt)
{
    const Options& o = s.opt;
    const int unit = s.out.IMXDCUNT(igrp), ngrp = s.grp.NUMGRP;
    const Header& hd = s.hdr;
    if (!platform::ok(s.io.write(unit, "('* PLUMEX (',A6,'): ',A68,5X,A8)",
                                 {hd.VERSN.view(), hd.TITLE1.view(), hd.RUNDAT.view()})))
        return false;
    if (!platform::ok(s.io.write(unit, "('* SKYVAN (',A6,'):',T93,A8,/'* MODELING OPTIONS USED: ',A:)",
                                 {hd.C_METVER.view(), hd.RUNTIM.view(), hd.MODOPS_STRING.trimmed()})))
        return false;
    const std::string_view kind = o.PM25AVE ? "-HIGHEST " : "-HIGHEST MAX DAILY ";
    const double thresh = s.out.MAXD_THRESH(igrp);
    std::vector<platform::Value> d1 = {label.view(), kind, o.CHRAVE(1).view(), s.hr.NUMYRS,
                                       s.grp.GRPID(igrp).view()};
    // The threshold is added only when there is one; without it the colon after the group name
    // stops the line before 'ABOVE THRESH'.
    if (thresh > 0.0) d1.emplace_back(thresh);
    const platform::Format* f1 = s.io.format(
        "('*',9X,'MAXDCONT FILE OF ',A5,A,A5,' VALUES AVERAGED OVER ',I3,"
        "' YEARS FOR SOURCE GROUP: ',A8:,' ; ABOVE THRESH = ',F13.5)");
    if (!platform::ok(s.io.write(unit, *f1, d1))) return false;
    if (!platform::ok(s.io.write(unit,
                                 "('*',9X,'FOR A TOTAL OF ',I6,' RECEPTORS AND ',I4,"
                                 "' SOURCE GROUPS;  WITH ','CONTRIBUTIONS FROM OTHER SOURCE GROUPS "
                                 "PAIRED IN TIME & ','SPACE')",
                                 {s.sz.NREC, ngrp})))
        return false;
    // Writes the record format itself into the header, so a reader of the file can decode the rows
    // that follow.
    if (!platform::ok(s.io.write(unit, "('*',9X,'FORMAT: ',A)", {fmt}))) return false;
    std::vector<platform::Value> heads;
    for (int k = 1; k <= 3; ++k) heads.emplace_back(o.CHIDEP(k, 1).view());
    for (int j = 1; j <= ngrp; ++j) heads.emplace_back(s.grp.GRPID(j).view());
    const platform::Format* fh = s.io.format(heading_format(ngrp));
    return fh != nullptr && platform::ok(s.io.write(unit, *fh, heads));
}

}  // namespace

void maxdcnt_file(State& s, int igrp, int irank)
{
    Output& u = s.out;
    const HourLoop& h = s.hr;
    const Receptors& rc = s.rec;
    const int unit = u.IMXDCUNT(igrp);
    const int ngrp = s.grp.NUMGRP, n = std::min(ngrp, MAX_GROUPS_WRITTEN);
    const Record rec(s, "MAXDCNT_FILE");
    auto failed = [&] { rec.error("520", rec.detail("('MXDCN',I3.3)", {unit})); };

    const std::string fmt = record_format(u.FILE_FORMAT == "EXP", ngrp);
    const Text<5> label = rank_label(s, irank);
    // A suppressed header counts as success. A failed one stops the rows from being written and is
    // recorded below.
    bool ok = u.L_NOHEADER[7] || write_header(s, igrp, label, fmt);
    const platform::Format* f = s.io.format(fmt);
    std::vector<platform::Value> items;
    for (int i = 1; ok && f != nullptr && i <= s.sz.NREC; ++i) {
        // Coordinates come from the saved copies, since slot 1 of the live arrays holds whichever
        // receptor was replayed last.
        items = {h.AXR_SAV(i), h.AYR_SAV(i), s.res.SUMHNH(i, igrp, irank), h.AZELEV_SAV(i),
                 h.AZHILL_SAV(i), h.AZFLAG_SAV(i), s.opt.CHRAVE(1).view(), s.grp.GRPID(igrp).view(),
                 label.view(), rc.NETID(i).view()};
        for (int j = 1; j <= n; ++j) items.emplace_back(h.SUMVAL_MAXD(irank, j, igrp, i));
        ok = platform::ok(s.io.write(unit, *f, items));
    }
    if (!ok || f == nullptr) failed();

    platform::ignore(s.io.units.close(unit), "a failed close is recorded as a refused write");
    platform::OpenSpec how;
    how.file = std::string(u.MAXDCONT_FILE(igrp).trimmed());
    how.status = platform::FileStatus::old_file;
    how.form = platform::Form::formatted;
    // The file is closed and reopened after each rank on the same unit; appending makes the next
    // rank's block follow this one.
    how.position = platform::Position::append;
    if (!platform::ok(s.io.units.open(unit, how))) failed();
}

}  // namespace plumex
