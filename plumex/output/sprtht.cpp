// Receptor tables of one high-value rank: each receptor's value of the
// rank with its calm/missing flag and date, for every group.
#include <utility>

#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

// The grid rows hold five cells of 24 characters: 13 for the value, 1 for the flag and 10 for the
// date in parentheses. The coordinate heads repeat at the same step, 11X and F13.2, so a change to
// one width needs the same change in the other.
constexpr TableLayout HIGH_VALUES{
    5,
    "(1X,' Y-COORD  |',50X,'X-COORD (METERS)')",
    "(1X,' (METERS) |',3X,F13.2,4(11X,F13.2,:))",
    "(1X,'DIRECTION |',50X,'DISTANCE (METERS)')",
    "(1X,'(DEGREES) |',3X,F13.2,4(11X,F13.2,:))",
    "(1X,F9.1,1X,'|',5(F13.5,A1,'(',I8.8,')',:))",
    "(6X,'X-COORD (M)  Y-COORD (M)        ',A4,5X,'(YYMMDDHH)',14X,"
    "'X-COORD (M)  Y-COORD (M)        ',A4,5X,'(YYMMDDHH)',/66(' -'))",
    "(6X,2(F11.2,2X),F13.5,A1,1X,'(',I8.8,')')",
    {1, 65, 66, 130},
    "(4X,'ORIGIN',60X,'ORIGIN',/5X,'SRCID        DIST (M)  DIR (DEG)       ',A4,5X,'(YYMMDDHH)',"
    "8X,'SRCID        DIST (M)  DIR (DEG)       ',A4,5X,'(YYMMDDHH)',/65(' -'))",
    "(1X,A12,': ',F11.2,1X,F10.2,1X,F13.5,A1,1X,'(',I8.8,')')",
    {1, 66, 67, 132},
};

constexpr std::string_view TITLE =
    "(/30X,'*** THE ',A5,' HIGHEST ',A5,1X,6A4,'VALUES FOR SOURCE GROUP:',2X,A8,' ***')";

}  // namespace

// Here n is the rank itself, which indexes HIVALU directly, and not its position among the
// selected ranks; prtnhi calls this once for each of those.
void sprtht(State& s, int n, int iave)
{
    const Results& r = s.res;
    const int ityp = s.opt.ITYP;
    const Text<5> label = rank_label(s, n);
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        Items head{label.view(), s.opt.CHRAVE(iave).view()};
        append_type_words(s, ityp, head);
        // The lambda appends value, flag and date in the order of the F13.5, A1 and I8.8 fields.
        // It refers to igrp by reference, so the content is used within the same pass.
        const TableContent c{group_title(s, igrp, TITLE, std::move(head)), s.opt.OUTLBL(ityp).view(),
                             [&](int irec, Items& items) {
                                 items.emplace_back(r.HIVALU(irec, n, igrp, iave, ityp));
                                 items.emplace_back(r.HCLMSG(irec, n, igrp, iave, ityp).view());
                                 items.emplace_back(r.NHIDAT(irec, n, igrp, iave, ityp));
                             }};
        receptor_tables(s, HIGH_VALUES, c);
    }
}

}  // namespace plumex
