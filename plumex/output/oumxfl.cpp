// OU MAXIFILE: the threshold file of one averaging period and source
// group, which the hour loop fills with every value at or above the
// threshold.
#include <string_view>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

// The date starts in column 15 because the dashes line puts 4 columns, a blank, the 8 of the group
// and another blank before it.
constexpr ResultKind MAXIFILE_KIND{"MAXFL", "MAXIFILE", platform::Form::formatted, true, 1, 15, 90,
                                   false, "592"};

constexpr std::string_view KIND_LINES =
    "('*',9X,'MAXI-FILE FOR ',A5,' VALUES ','>= A THRESHOLD OF ',G12.4,"
    "/'*',9X,'FOR SOURCE GROUP: ',A8,/'*',9X,'FORMAT: ',A:)";
constexpr std::string_view COLUMN_HEADS =
    "('*AVE',3X,'GRP',5X,'DATE',11X,'X',13X,'Y',8X,'ZELEV',3X,'ZHILL',3X,'ZFLAG',2X,3A4,"
    "/'*___',2(1X,'________'),2(2X,'____________'),3(2X,'______'),'  ____________')";

}  // namespace

void oumxfl(State& s)
{
    Record r(s, "OUMXFL");
    Output& u = s.out;
    u.MXFILE = true;
    if (!r.fields(6, 7)) return;

    const int p = period_field(r, 3);
    if (p == 0) return;
    const int g = group_field(r, 4);
    if (g == 0) return;
    // The count rises before the threshold is read, so a record that fails there still uses up the
    // pair, and a second one gets E211.
    if (!r.require(++u.MAXFLE(g, p) == 1, "211")) return;
    if (!r.real(5, u.THRESH(g, p))) return;

    FileRequest q;
    q.name_field = 6;
    q.unit_field = r.count() == 7 ? 7 : 0;
    q.default_unit = 100 + 10 * g + p;
    // Group 2, period 3 gives unit 123, but group 1, period 11 and group 2, period 1 both give
    // 121.
    q.may_collide = g > 9 || p > 9;
    q.others = [&](FileCheck& c) {
        for (int op = 1; op <= s.opt.NUMAVE; ++op) {
            for (int og = 1; og <= s.grp.NUMGRP; ++og) {
                // THRFIL and IMXUNT already hold this record's own name and unit here, so
                // comparing them would report the file as shared with itself.
                if (og == g && op == p) continue;
                if (!c.against(u.THRFIL(og, op), u.IMXUNT(og, op))) return;
            }
        }
    };
    // Entries sharing one file each add their own block, since the threshold and group differ.
    q.header = [&](int unit) {
        header_block(s, unit, false);
        setup_write(s, unit, KIND_LINES,
                    {s.opt.CHRAVE(p).view(), u.THRESH(g, p), s.grp.GRPID(g).view(),
                     format_item(u.THRFRM, false)});
        setup_write(s, unit, COLUMN_HEADS,
                    {s.opt.CHIDEP(1, 1).view(), s.opt.CHIDEP(2, 1).view(), s.opt.CHIDEP(3, 1).view()});
    };
    result_file(r, MAXIFILE_KIND, q, u.THRFIL(g, p), u.IMXUNT(g, p));
}

}  // namespace plumex
