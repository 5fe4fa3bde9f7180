// The design-value tables: for every rank asked for and every group, each
// receptor's design value (the rank's daily value of each year averaged
// over the complete years), under the labels of the current output type.
#include <utility>

#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr std::string_view DAILY_MAX_TITLE =
    "(/4X,'*** THE ',A5,'-HIGHEST MAX DAILY 1-HR ',6A4,' VALUES ','AVERAGED OVER ',I3,"
    "' YEARS FOR SOURCE GROUP:',1X,A8,' ***')";
constexpr std::string_view AVERAGE_TITLE =
    "(/13X,'*** THE ',A5,'-HIGHEST ',A5,1X,6A4,' VALUES ','AVERAGED OVER ',I3,"
    "' YEARS FOR SOURCE GROUP:',1X,A8,' ***')";

}  // namespace

void prtpm25(State& s)
{
    const Options& o = s.opt;
    const Results& r = s.res;
    const int ityp = o.ITYP;
    const bool events = ityp == 1;
    if (events) s.io.put(s.fil.ITEVUT, "('EV STARTING')");
    const bool daily_max = o.NO2AVE || o.SO2AVE;
    for (int n : selected_ranks(s, 1)) {
        const Text<5> label = rank_label(s, n);
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
            Items head{label.view()};
            if (!daily_max) head.emplace_back(o.CHRAVE(1).view());
            append_type_words(s, ityp, head);
            head.emplace_back(s.hr.NUMYRS);
            const TableContent c{group_title(s, igrp, daily_max ? DAILY_MAX_TITLE : AVERAGE_TITLE, std::move(head)),
                                 o.PERLBL(ityp).view(),
                                 [&](int irec, Items& items) { items.emplace_back(r.SUMHNH(irec, igrp, n)); }};
            receptor_tables(s, AVERAGE_VALUES, c);
        }
    }
    if (events) s.io.put(s.fil.ITEVUT, "('EV FINISHED')");
}

}  // namespace plumex
