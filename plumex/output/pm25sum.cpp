// The summary of the design values: for every rank asked for and every
// group the ten receptors with the highest design values, found once at
// the end of the run and printed four groups to a page.
#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr int NGPP = 4;  // groups to a page

constexpr std::string_view AVERAGE_TITLE =
    "(/27X,'*** THE SUMMARY OF MAXIMUM ',A5,'-HIGHEST ',A5,' RESULTS AVERAGED OVER ',I3,' YEARS ***'/)";
constexpr std::string_view DAILY_MAX_TITLE =
    "(/22X,'*** THE SUMMARY OF MAXIMUM ',A5,'-HIGHEST ','MAX DAILY ',A5,"
    "' RESULTS AVERAGED OVER ',I3,' YEARS ***'/)";

}  // namespace

void maxpm25(State& s)
{
    Results& r = s.res;
    const std::vector<int> ranks = selected_ranks(s, 1);
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        for (int n : ranks) {
            enter_top_ten(r.MXPMVAL.column(igrp, n), r.MXPMLOC.column(igrp, n),
                          receptor_values(s, r.SUMHNH.column(igrp, n)));
        }
    }
}

void prtpm25sum(State& s, int unit)
{
    const Options& o = s.opt;
    const Results& r = s.res;
    if (o.NUMAVE != 1) return;
    const int ityp = o.ITYP;
    for (int n : selected_ranks(s, 1)) {
        const Text<5> label = rank_label(s, n);
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
            if ((igrp - 1) % NGPP == 0) {
                table_page(s, unit, o.PM25AVE ? AVERAGE_TITLE : DAILY_MAX_TITLE,
                           {label.view(), o.CHRAVE(1).view(), s.hr.NUMYRS});
                units_line(s, unit, 36, o.OUTLBL(ityp).view());
                summary_column_head(s, unit);
            }
            top_ten_lines(s, unit, igrp, r.MXPMVAL.column(igrp, n), r.MXPMLOC.column(igrp, n));
        }
    }
    types_legend(s, unit, true);
}

}  // namespace plumex
