// The daily result tables (OU DAYTABLE): the CONCURRENT values of the
// period that has just ended at every receptor, group by group.
#include "plumex/hourloop/prtday.hpp"

#include <utility>

#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr std::string_view DAY_TITLE =
    "(20X,'*** CONCURRENT ',A5,1X,6A4,'VALUES',' ENDING WITH HOUR ',I2,' FOR DAY ',I3,' OF ',I4,' ***'"
    "/24X,'FOR SOURCE GROUP:',1X,A8)";
constexpr std::string_view DAY_SOURCES =
    "(24X,'INCLUDING SOURCE(S):     ',5(A12,', ',:),/17X,8(A12,', ',:)/17X,8(A12,', ',:)/17X,8(A12,', ',:))";

}  // namespace

void prtday(State& s, int iave, int ityp)
{
    Options& o = s.opt;
    const Met& m = s.met;
    o.ITYP = ityp;
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        Items head{o.CHRAVE(iave).view()};
        append_type_words(s, ityp, head);
        head.emplace_back(m.IHOUR);
        head.emplace_back(m.JDAY);
        head.emplace_back(m.IYR);
        GroupTitle title = group_title(s, igrp, DAY_TITLE, std::move(head));
        title.sources = DAY_SOURCES;
        const TableContent c{std::move(title), o.OUTLBL(ityp).view(), [&s, igrp, iave, ityp](int irec, Items& items) {
                                 items.emplace_back(s.res.AVEVAL(irec, igrp, iave, ityp));
                             }};
        receptor_tables(s, AVERAGE_VALUES, c);
    }
}

}  // namespace plumex
