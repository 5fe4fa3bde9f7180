// The maximum-value tables: for every averaging period with a MAXTABLE and
// every group, the highest values over all receptors and periods, 80 to a
// page in two columns that each read down the ranks.
#include <utility>

#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr int PER_PAGE = 80;
constexpr int LINES = 40;

constexpr std::string_view TITLE =
    "(/30X,'*** THE MAXIMUM ',I4,2X,A5,1X,6A4,'VALUES FOR SOURCE GROUP:',2X,A8,' ***')";
constexpr std::string_view COLUMN_HEAD =
    "(1X,'RANK',8X,A4,4X,'(YYMMDDHH) AT',6X,'RECEPTOR (XR,YR) OF TYPE ',3X,"
    "'RANK',8X,A4,4X,'(YYMMDDHH) AT',6X,'RECEPTOR (XR,YR) OF TYPE ',/66(' -'))";
constexpr std::string_view TWO_ENTRIES =
    "(1X,I4,'.',1X,F13.5,A1,'(',I8.8,') AT',1X,'(',F10.2,', ',F10.2,')  ',A2,5X,"
    "I4,'.',1X,F13.5,A1,'(',I8.8,') AT',1X,'(',F10.2,', ',F10.2,')  ',A2)";
constexpr std::string_view ONE_ENTRY =
    "(1X,I4,'.',1X,F13.5,A1,'(',I8.8,') AT',1X,'(',F10.2,', ',F10.2,')  ',A2)";

// The table of one group and averaging period.
class MaxTable {
public:
    MaxTable(State& s, int igrp, int iave) : s_(s), igrp_(igrp), iave_(iave), ityp_(s.opt.ITYP) {}

    void print(int m)
    {
        Items head{s_.out.IMXVAL(iave_), s_.opt.CHRAVE(iave_).view()};
        append_type_words(s_, ityp_, head);
        title_ = group_title(s_, igrp_, TITLE, std::move(head));
        if (m <= 1) {
            heading();
            line(1, 0);
            return;
        }
        const int pages = (m - 1) / PER_PAGE + 1;
        for (int p = 1; p <= pages; ++p) {
            heading();
            const int f = PER_PAGE * (p - 1) + 1;
            if (p < pages) {
                for (int i = 0; i < LINES; ++i) line(f + i, f + LINES + i);
                continue;
            }
            // The last page: each column reads down the ranks, the left
            // one holding one rank more when the count is odd.
            const int n = m - f + 1, h = n / 2, right = n % 2 == 0 ? f + h : f + h + 1;
            for (int i = 0; i < h; ++i) line(f + i, right + i);
            if (n % 2 == 1) line(f + h, 0);
        }
    }

private:
    void heading()
    {
        const int unit = s_.fil.IOUNIT;
        table_page(s_, unit, title_);
        units_line(s_, unit, 40, s_.opt.OUTLBL(ityp_).view());
        const std::string_view word = s_.opt.CHIDEP(3, ityp_).view();
        s_.io.put(unit, COLUMN_HEAD, {word, word});
    }

    // The items of the entry of rank k; a rank beyond the stored list, or
    // without a receptor, shows zeros and a blank type.
    void entry(int k, Items& items)
    {
        const Results& r = s_.res;
        const bool stored = k <= r.RMXVAL.extent(1);
        const int loc = stored ? r.MXLOCA(k, igrp_, iave_, ityp_) : 0;
        items.emplace_back(k);
        items.emplace_back(stored ? r.RMXVAL(k, igrp_, iave_, ityp_) : 0.0);
        items.emplace_back(stored ? r.MCLMSG(k, igrp_, iave_, ityp_).view() : std::string_view(" "));
        items.emplace_back(stored ? r.MXDATE(k, igrp_, iave_, ityp_) : 0);
        items.emplace_back(loc != 0 ? s_.rec.AXR(loc) : 0.0);
        items.emplace_back(loc != 0 ? s_.rec.AYR(loc) : 0.0);
        items.emplace_back(loc != 0 ? s_.rec.RECTYP(loc).view() : std::string_view("  "));
    }

    // One line: rank left and rank right, or rank left alone (right 0).
    void line(int left, int right)
    {
        items_.clear();
        entry(left, items_);
        if (right != 0) entry(right, items_);
        write_items(s_, s_.fil.IOUNIT, right != 0 ? TWO_ENTRIES : ONE_ENTRY, items_);
    }

    State& s_;
    const int igrp_, iave_, ityp_;
    GroupTitle title_;
    Items items_;
};

}  // namespace

void prtmax(State& s)
{
    for (int iave = 1; iave <= s.opt.NUMAVE; ++iave) {
        if (s.out.MAXAVE(iave) != 1) continue;
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
            MaxTable(s, igrp, iave).print(s.out.IMXVAL(iave));
            types_legend(s, s.fil.IOUNIT, false);
        }
    }
}

}  // namespace plumex
