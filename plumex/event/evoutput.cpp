// The report of one event of an event-only run: the source contributions
// (SOCONT) or the hourly details with the event's met (DETAIL).
#include "plumex/event/evreport.hpp"

#include <algorithm>
#include <string_view>

#include "common/allocate.hpp"
#include "plumex/framework/header.hpp"
#include "plumex/framework/lines.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

// Prints the current event from arrays already filled: ev_output picks one of two styles, and each
// gathers the group's members once and then writes them page by page. member_list puts the names
// in the shared WORKID and the numbers in a WorkLists, whose destructor gives the memory back on
// every return. Both styles print the stored averages as they stand, so averaging has to come
// first. The detailed style also reloads each hour's saved met into the current-hour variables
// before printing it, and so changes the state it reports from.
constexpr int SOCONT_PER_PAGE = 120;  // 40 lines of 3
constexpr int DETAIL_PER_PAGE = 8;
constexpr int NAMES_SHOWN = 31;       // on the group line of the contributions

// The end date in the 8-digit END DATE field: a 10-digit date
// (YYYYMMDDHH) by its last 8 digits.
int shown_date(int evdate) { return evdate % 100000000; }

// The work lists of one report, NSRC + 1 entries each, within the run's
// memory: the names shown on the group line (contributions only), the
// members' averages and, for the detailed style, their hourly values (hour
// first). Given back when the report returns.
struct WorkLists {
    // The extra entry beyond NSRC is for BACKGROUND, which can follow a full list of sources.
    // heads and hourly say which optional lists the caller needs; ok must be tested before any
    // list is used.
    WorkLists(State& st, bool heads, bool hourly) : s(st)
    {
        const long long n = s.sz.NSRC + 1;
        // The && chain stops at the first list that fails, leaving the later ones unallocated.
        ok = (!heads || common::allocate_array(s.sz, HEADID, {n})) && common::allocate_array(s.sz, WAVEV, {n}) &&
             (!hourly || common::allocate_array(s.sz, WHRVAL, {24, n}));
    }
    // Runs after a partial allocation too, so release_array also gets lists that were never
    // allocated or never asked for.
    ~WorkLists()
    {
        common::release_array(s.sz, HEADID);
        common::release_array(s.sz, WAVEV);
        common::release_array(s.sz, WHRVAL);
    }
    // A copy's destructor would run the releases a second time, so copying is ruled out.
    WorkLists(const WorkLists&) = delete;
    WorkLists& operator=(const WorkLists&) = delete;

    State& s;
    bool ok = false;
    Array<Text<12>> HEADID;
    Array<double> WAVEV, WHRVAL;
};

// The lists could not be had: the run stops.
void allocation_failed(State& s)
{
    putline(s, platform::screen_unit, "Memory allocation failed");
    s.msg.RUNERR = true;
}

// The event's members into WORKID and w: the group's sources in source
// order, then BACKGROUND for a group with background; their averages and,
// when w holds them, their hourly values ISTAHR..IENDHR. Returns their
// count.
int member_list(State& s, WorkLists& w)
{
    const Events& e = s.ev;
    const int igrp = e.IDXEV(e.IEVENT);
    // Whether WHRVAL was allocated serves as the switch for the hourly values; the contributions
    // report leaves it out.
    const bool hourly = w.WHRVAL.allocated();
    int n = 0;
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (s.grp.IGROUP(isrc, igrp) != 1) continue;
        // WORKID and WAVEV share the index n, so name and value stay paired. With sources 2 and 5
        // in the group, they become entries 1 and 2.
        s.src.WORKID(++n) = s.src.SRCID(isrc).view();
        w.WAVEV(n) = e.EV_AVEVAL(isrc);
        if (!hourly) continue;
        for (int h = e.ISTAHR; h <= e.IENDHR; ++h) w.WHRVAL(h, n) = e.HRVALS(h, isrc);
    }
    if (s.grp.GRP_BACK(igrp)) {
        s.src.WORKID(++n) = "BACKGROUND";
        w.WAVEV(n) = s.res.BACKAVE(igrp);
        if (hourly) {
            // BACKHR takes the group first and the hour second, the reverse of HRVALS and WHRVAL.
            for (int h = e.ISTAHR; h <= e.IENDHR; ++h) w.WHRVAL(h, n) = e.BACKHR(igrp, h);
        }
    }
    return n;
}

// The value format of FILEFORM: fixed or exponential fields; empty for
// any other setting, which prints no values.
std::string_view by_form(const State& s, std::string_view fix, std::string_view exp)
{
    const std::string_view form = s.out.FILE_FORMAT.view();
    if (form == "FIX") return fix;
    if (form == "EXP") return exp;
    return {};
}

}  // namespace

void ev_output(State& s)
{
    // SOCONT wins if both styles are set.
    if (s.ev.SOCONT) {
        prtsoc(s);
    } else if (s.ev.DETAIL) {
        prtdet(s);
    }
}

void prtsoc(State& s)
{
    WorkLists w(s, true, false);
    if (!w.ok) return allocation_failed(s);
    const Events& e = s.ev;
    const Receptors& r = s.rec;
    const int iev = e.IEVENT, igrp = e.IDXEV(iev), unit = s.fil.IOUNIT;
    const int indgrp = member_list(s, w);
    const int shown = std::min(indgrp, NAMES_SHOWN);
    // The names are copied so that the 31st can be overwritten below while WORKID keeps the real
    // name for the table.
    for (int i = 1; i <= shown; ++i) w.HEADID(i) = s.src.WORKID(i).view();
    // Exactly 31 members are all named; with 32, the line shows 30 names and this mark.
    if (indgrp > NAMES_SHOWN) w.HEADID(NAMES_SHOWN) = " . . .";
    const std::string_view rows = by_form(s, "(3(2X,A12,3X,F13.5,11X:))", "(3(2X,A12,3X,E13.6,11X:))");

    // Rounds up: 120 members give 119 / 120 + 1 = 1 page and 121 give 2. An empty group gives 0 +
    // 1 = 1, so its headings and group value still appear.
    const int pages = (indgrp - 1) / SOCONT_PER_PAGE + 1;
    Items items;
    for (int p = 1; p <= pages; ++p) {
        header(s, unit);
        s.io.put(unit,
                 "(42X,'*** SOURCE CONTRIBUTIONS FOR EVENT: ',A10,' ***'//1X,'---> AVE. PER.: ',I3,' HRS;',"
                 "'  END DATE:  ',I8.8,';  LOCATION (XR,YR,ZELEV,ZFLAG):',4F11.2,' (M)'/)",
                 {e.EVNAME(iev).view(), e.EVAPER(iev), shown_date(e.EVDATE(iev)), r.AXR(iev), r.AYR(iev),
                  r.AZELEV(iev), r.AZFLAG(iev)});
        items.assign({e.EVGRP(iev).view()});
        // The format holds 7 + 8 + 8 + 8 = 31 names, which NAMES_SHOWN must not exceed.
        for (int i = 1; i <= shown; ++i) items.emplace_back(w.HEADID(i).view());
        write_items(s, unit,
                    "(1X,'GROUP ID: ',A8,1X,'OF SOURCES: ',7(A12,', ')/18x,8(A12,', ')/18x,8(A12,', ')/"
                    "18x,8(A12,', '))",
                    items);
        s.io.put(unit, "(/3X,'*** GROUP VALUE = ',F14.5,' ***'/)", {e.GRPAVE(igrp)});
        s.io.put(unit, "(3('   SOURCE ID      CONTRIBUTION ',10X)/3(' -------------    ------------ ',10X))");
        if (rows.empty()) continue;
        items.clear();
        // With 130 members, page 2 runs from 121 to 130. Each format pass takes three name and
        // value pairs, so these make four lines, the last with one pair.
        const int last = std::min(p * SOCONT_PER_PAGE, indgrp);
        for (int i = (p - 1) * SOCONT_PER_PAGE + 1; i <= last; ++i) {
            items.emplace_back(s.src.WORKID(i).view());
            items.emplace_back(w.WAVEV(i));
        }
        write_items(s, unit, rows, items);
    }
}

void prtdet(State& s)
{
    WorkLists w(s, false, true);
    if (!w.ok) return allocation_failed(s);
    Events& e = s.ev;
    const Receptors& r = s.rec;
    const int iev = e.IEVENT, igrp = e.IDXEV(iev), unit = s.fil.IOUNIT;
    const int n = member_list(s, w);
    const std::string_view hours = by_form(s, "(1X,I2,1X,9(1X,F13.5:))", "(1X,I2,1X,9(1X,E13.6:))");
    const std::string_view averages =
        by_form(s, "(66('- ')/1X,'AVE',9(1X,F13.5:))", "(66('- ')/1X,'AVE',9(1X,E13.6:))");

    const int pages = (n - 1) / DETAIL_PER_PAGE + 1;
    Items items;
    for (int p = 1; p <= pages; ++p) {
        // With 10 members, page 1 holds 1 to 8 and page 2 holds 9 and 10.
        const int first = (p - 1) * DETAIL_PER_PAGE + 1, last = std::min(p * DETAIL_PER_PAGE, n);
        header(s, unit);
        s.io.put(unit,
                 "(29X,'*** SOURCE CONTRIBUTIONS FOR EVENT: ',A10,4X,'GROUP VALUE = ',F14.5,' ***'/1X,"
                 "'---> AVE. PER.: ',I3,' HRS;','  END DATE:  ',I8.8,';  LOCATION (XR,YR,ZELEV,ZFLAG):',"
                 "4F11.2,' (M)')",
                 {e.EVNAME(iev).view(), e.GRPAVE(igrp), e.EVAPER(iev), shown_date(e.EVDATE(iev)), r.AXR(iev),
                  r.AYR(iev), r.AZELEV(iev), r.AZFLAG(iev)});
        items.assign({e.EVGRP(iev).view()});
        for (int i = first; i <= last; ++i) items.emplace_back(s.src.WORKID(i).view());
        write_items(s, unit, "(1X,'HR GROUP:',A8,' OF',1X,A12,7(2X,A12:))", items);
        s.io.put(unit, "(66('- '))");
        // An empty format fails the condition at once, so no hour is printed.
        for (int h = e.ISTAHR; h <= e.IENDHR && !hours.empty(); ++h) {
            // The group value comes ahead of at most 8 members, filling the 9 value fields of the
            // format; a larger DETAIL_PER_PAGE would need wider formats. It is repeated on every
            // page.
            items.assign({h, e.GRPVAL(igrp, h)});
            for (int i = first; i <= last; ++i) items.emplace_back(w.WHRVAL(h, i));
            write_items(s, unit, hours, items);
        }
        if (!averages.empty()) {
            items.assign({e.GRPAVE(igrp)});
            for (int i = first; i <= last; ++i) items.emplace_back(w.WAVEV(i));
            write_items(s, unit, averages, items);
        }
        // The met is the same for all members, so later pages leave it out.
        if (p != 1) continue;
        // Must be set before the loop: the first metdet call prints the heading and clears the
        // flag, so later hours add only their lines.
        e.NEWMET = true;
        for (int h = e.ISTAHR; h <= e.IENDHR; ++h) {
            // metdet prints IHOUR, which hour_scalars does not set. After the loop it stays at
            // IENDHR.
            s.met.IHOUR = h;
            hour_scalars(s, h);
            metdet(s);
        }
    }
}

// Must run before metdet for each hour, or the line would show the values of whichever hour was
// loaded before. It leaves the date and IHOUR alone.
void hour_scalars(State& s, int h)
{
    const HourStores& a = s.hs;
    MetHour& m = s.met;
    m.UREF = a.AUREF(h, 1);
    m.UREFHT = a.AUREFHT(h, 1);
    m.TA = a.ATA(h, 1);
    m.TREFHT = a.ATREFHT(h, 1);
    m.WDREF = a.AWDREF(h, 1);
    m.SFCHF = a.ASFCHF(h, 1);
    m.USTAR = a.AUSTAR(h, 1);
    m.WSTAR = a.AWSTAR(h, 1);
    m.ZICONV = a.AZICONV(h, 1);
    m.ZIMECH = a.AZIMECH(h, 1);
    m.OBULEN = a.AOBULEN(h, 1);
    m.VPTGZI = a.AVPTGZI(h, 1);
    m.SFCZ0 = a.ASFCZ0(h, 1);
    m.BOWEN = a.ABOWEN(h, 1);
    m.ALBEDO = a.AALBEDO(h, 1);
}

void metdet(State& s)
{
    const int unit = s.fil.IOUNIT;
    if (s.ev.NEWMET) {
        s.ev.NEWMET = false;
        s.io.put(unit,
                 "(' MET DATA --> YR MO DY HR','     H0','     U*','     W*','  DT/DZ',' ZICNV',' ZIMCH',"
                 "'  M-O LEN','    Z0','  BOWEN',' ALBEDO','  REF WS','   WD','     HT','  REF TA','     HT')");
    }
    const Met& m = s.met;
    // The values are matched to the fields by position, so their order must follow the heading:
    // VPTGZI comes before the two heights, unlike in hour_scalars. The date is the current day's,
    // and hour 3 prints as 03.
    s.io.put(unit,
             "(14X,4(I2.2,1X),F6.1,1X,3(F6.3,1X),2(F5.0,1X),F8.1,1X,F5.2,1X,2(F6.2,1X),F7.2,1X,F5.0,"
             "3(1X,F6.1))",
             {m.IYEAR, m.IMONTH, m.IDAY, m.IHOUR, m.SFCHF, m.USTAR, m.WSTAR, m.VPTGZI, m.ZICONV, m.ZIMECH,
              m.OBULEN, m.SFCZ0, m.BOWEN, m.ALBEDO, m.UREF, m.WDREF, m.UREFHT, m.TA, m.TREFHT});
}

}  // namespace plumex
