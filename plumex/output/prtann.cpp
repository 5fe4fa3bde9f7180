// The PERIOD and ANNUAL tables: each receptor's PERIOD average (or
// deposition total), or its ANNUAL average over the complete years, for
// every group.
#include <utility>

#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr std::string_view PERIOD_TITLE =
    "(/30X,'*** THE ',A6,' (',I6,' HRS) ',6A4,'VALUES FOR SOURCE GROUP:',1X,A8,' ***')";
constexpr std::string_view ANNUAL_TITLE =
    "(/19X,'*** THE ',A6,1X,6A4,' VALUES AVERAGED OVER ',I3,' YEARS FOR SOURCE GROUP:',1X,A8,' ***')";

}  // namespace

void prtann(State& s)
{
    const Options& o = s.opt;
    const Results& r = s.res;
    const int ityp = o.ITYP;
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        Items head;
        if (o.PERIOD) {
            head = {"PERIOD", r.IANHRS};
            append_type_words(s, ityp, head);
        } else {
            head = {"ANNUAL"};
            append_type_words(s, ityp, head);
            head.emplace_back(s.hr.NUMYRS);
        }
        const TableContent c{group_title(s, igrp, o.PERIOD ? PERIOD_TITLE : ANNUAL_TITLE, std::move(head)),
                             o.PERLBL(ityp).view(),
                             [&](int irec, Items& items) { items.emplace_back(r.ANNVAL(irec, igrp, ityp)); }};
        receptor_tables(s, AVERAGE_VALUES, c);
    }
}

}  // namespace plumex
