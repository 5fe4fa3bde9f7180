// The result summary: the ten highest PERIOD or ANNUAL values of every
// group, then, for every short-term averaging period, the highest value
// over all receptors of every RECTABLE rank, with its date and receptor.
#include <algorithm>
#include <vector>

#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr int PERIOD_GROUPS = 4;  // groups to a page of the period summary

// The items passed with each title must follow its fields: label and hours here, a year count
// added for MULTYEAR, label and years without hours for ANNUAL.
constexpr std::string_view PERIOD_TITLE =
    "(/40X,'*** THE SUMMARY OF MAXIMUM ',A6,' (',I6,' HRS) RESULTS ***'/)";
constexpr std::string_view PERIOD_MULTYEAR_TITLE =
    "(/40X,'*** THE SUMMARY OF MAXIMUM ',A6,' (',I6,' HRS) RESULTS ***',"
    "/40X,'***    ACROSS ',I6,' YEARS WITH THE MULTYEAR OPTION    ***'/)";
constexpr std::string_view ANNUAL_TITLE =
    "(/35X,'*** THE SUMMARY OF MAXIMUM ',A6,' RESULTS ','AVERAGED OVER ',I3,' YEARS ***'/)";
constexpr std::string_view SHORT_TITLE = "(/48X,'*** THE SUMMARY OF HIGHEST ',A5,' RESULTS ***'/)";
constexpr std::string_view SHORT_MULTYEAR_TITLE =
    "(/48X,'*** THE SUMMARY OF HIGHEST ',A5,' RESULTS ***'/,"
    "44X,'*** ACROSS ',I6,' YEARS WITH THE MULTYEAR OPTION ***'/)";
constexpr std::string_view SHORT_COLUMN_HEAD =
    "(54X,'DATE',68X,'NETWORK',/,'GROUP ID',26X,3A4,5X,'(YYMMDDHH)',13X,"
    "'RECEPTOR  (XR, YR, ZELEV, ZHILL, ZFLAG)',4X,'OF TYPE',2X,'GRID-ID',/66('- '))";

// Four layouts of one line. The first line of a group prints the group id in A8 and later ones
// skip the same 8 columns, which keeps the values aligned. The EMPTY pair ends after the five
// coordinates, because without a receptor there is no type or network id to print.
constexpr std::string_view HIGH_FIRST =
    "(A8,' HIGH ',A5,' HIGH VALUE IS',F14.5,A1,' ON ',I8.8,': AT ','(',2(F11.2,', '),"
    "2(F8.2,', '),F7.2,')',2X,A2,2X,A8)";
constexpr std::string_view HIGH_FIRST_EMPTY =
    "(A8,' HIGH ',A5,' HIGH VALUE IS',F14.5,A1,' ON ',I8.8,': AT ','(',2(F11.2,', '),"
    "2(F8.2,', '),F7.2,')')";
constexpr std::string_view HIGH_NEXT =
    "(8X,' HIGH ',A5,' HIGH VALUE IS',F14.5,A1,' ON ',I8.8,': AT ','(',2(F11.2,', '),"
    "2(F8.2,', '),F7.2,')',2X,A2,2X,A8)";
constexpr std::string_view HIGH_NEXT_EMPTY =
    "(8X,' HIGH ',A5,' HIGH VALUE IS',F14.5,A1,' ON ',I8.8,': AT ','(',2(F11.2,', '),"
    "2(F8.2,', '),F7.2,')')";

void period_summary(State& s, int unit)
{
    const Options& o = s.opt;
    const Results& r = s.res;
    const int ityp = o.ITYP;
    const std::string_view label = o.PERIOD ? "PERIOD" : "ANNUAL";
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        // Groups 1, 5, 9 and so on open a new page, as (igrp - 1) % 4 is 0 for them.
        if ((igrp - 1) % PERIOD_GROUPS == 0) {
            // PERIOD wins when both options are set, as it does for the label. ANNUAL alone is
            // tested before MULTYR, so it keeps this title in a multi-year run too.
            if (o.ANNUAL && !o.PERIOD) {
                table_page(s, unit, ANNUAL_TITLE, {label, s.hr.NUMYRS});
            } else if (s.ctl.MULTYR) {
                table_page(s, unit, PERIOD_MULTYEAR_TITLE, {label, r.IANHRS, s.hr.NUMYRS});
            } else {
                table_page(s, unit, PERIOD_TITLE, {label, r.IANHRS});
            }
            units_line(s, unit, 36, o.PERLBL(ityp).view());
            summary_column_head(s, unit);
        }
        top_ten_lines(s, unit, igrp, r.AMXVAL.column(igrp, ityp), r.IMXLOC.column(igrp, ityp));
    }
    types_legend(s, unit, true);
}

// The line of position k (from 1) of rank n of group igrp in period iave.
void high_line(State& s, int unit, int k, int n, int igrp, int iave)
{
    const Results& r = s.res;
    const Receptors& rec = s.rec;
    const int ityp = s.opt.ITYP;
    // The maxima are indexed by the position k in the list of selected ranks, where rank_maxima
    // stored them, and not by the rank n. With ranks 1, 4 and 8 selected, the values of rank 8 are
    // at k = 3; n serves only for the label.
    const int loc = r.HMLOC(k, igrp, iave, ityp);
    const Text<5> label = rank_label(s, n);
    Items items;
    if (k == 1) items.emplace_back(s.grp.GRPID(igrp).view());
    items.emplace_back(label.view());
    items.emplace_back(r.HMAX(k, igrp, iave, ityp));
    items.emplace_back(r.HMCLM(k, igrp, iave, ityp).view());
    items.emplace_back(r.HMDATE(k, igrp, iave, ityp));
    // Receptor indices start at 1, so 0 means no receptor and must not reach the coordinate
    // arrays; five zeros fill their fields instead.
    if (loc == 0) {
        for (int z = 0; z < 5; ++z) items.emplace_back(0.0);
        write_items(s, unit, k == 1 ? HIGH_FIRST_EMPTY : HIGH_NEXT_EMPTY, items);
        return;
    }
    for (double v : {rec.AXR(loc), rec.AYR(loc), rec.AZELEV(loc), rec.AZHILL(loc), rec.AZFLAG(loc)})
        items.emplace_back(v);
    items.emplace_back(rec.RECTYP(loc).view());
    items.emplace_back(rec.NETID(loc).view());
    write_items(s, unit, k == 1 ? HIGH_FIRST : HIGH_NEXT, items);
}

void short_term_summary(State& s, int unit, int iave)
{
    const Options& o = s.opt;
    const int ityp = o.ITYP;
    // This has to be the same list that prtnhi used to fill the maxima, and prtnhi must have run
    // for this output type before.
    const std::vector<int> ranks = selected_ranks(s, iave);
    if (ranks.empty()) return;
    // A group takes one blank line and one line per rank, within 50 lines a page: 3 ranks give 50
    // / 4 = 12 groups. From 50 ranks up the quotient is 0, and the lower bound of 1 prevents a
    // division by zero in the page test below.
    const int ngpp = std::max(1, 50 / (static_cast<int>(ranks.size()) + 1));
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        if ((igrp - 1) % ngpp == 0) {
            if (s.ctl.MULTYR) {
                table_page(s, unit, SHORT_MULTYEAR_TITLE, {o.CHRAVE(iave).view(), s.hr.NUMYRS});
            } else {
                table_page(s, unit, SHORT_TITLE, {o.CHRAVE(iave).view()});
            }
            units_line(s, unit, 36, o.OUTLBL(ityp).view());
            s.io.put(unit, SHORT_COLUMN_HEAD,
                     {o.CHIDEP(1, ityp).view(), o.CHIDEP(2, ityp).view(), o.CHIDEP(3, ityp).view()});
        }
        s.io.put(unit, "(A)", {" "});
        for (std::size_t k = 0; k < ranks.size(); ++k) {
            high_line(s, unit, static_cast<int>(k) + 1, ranks[k], igrp, iave);
        }
    }
    types_legend(s, unit, true);
}

}  // namespace

void prtsum(State& s, int unit)
{
    const Options& o = s.opt;
    if (o.PERIOD || o.ANNUAL) period_summary(s, unit);
    // Design-value runs stop here; prtpm25sum prints the summary of their values.
    if (o.PM25AVE || o.NO2AVE || o.SO2AVE) return;
    for (int iave = 1; iave <= o.NUMAVE; ++iave) short_term_summary(s, unit, iave);
}

}  // namespace plumex
