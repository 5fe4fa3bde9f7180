// OU POSTFILE: the post files of every receptor's concurrent values, one
// for each short-term averaging period and source group (filled by the hour
// loop at the end of each period) or for each group's PERIOD or ANNUAL
// values (perpst), and pstann, the writer of the PERIOD/ANNUAL files.
#include <string>
#include <string_view>
#include <vector>

#include "plumex/hourloop/postrec.hpp"
#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"
#include "plumex/output/output.hpp"

namespace plumex {

namespace {

constexpr int NOHEADER_POST = 2;

// The column heads of a post file: a title line and a line of dashes, with
// one value column per output type, "#" standing for the count of value
// columns and "%" for the count of all columns of numbers (types plus 2).
// The short-term files head the date column, the PERIOD file the count of
// hours, the ANNUAL file the year's number.
constexpr std::string_view SHORT_HEADS =
    "('*',8X,'X',13X,'Y',4X,#(2X,3A4),4X,'ZELEV',   4X,'ZHILL',4X,'ZFLAG',4X,'AVE',5X,"
    "'GRP',7X,'DATE',5X,   'NET ID',/,'*',%(1X,'____________ '),1X,              "
    "3(' ______  '),'______  ________  ________  ________')";
constexpr std::string_view PERIOD_HEADS =
    "('*',8X,'X',13X,'Y',4X,#(2X,3A4),4X,'ZELEV',   4X,'ZHILL',4X,'ZFLAG',4X,'AVE',5X,"
    "'GRP',6X,'NUM HRS',   3X,'NET ID',/,'*',%(1X,'____________ '),1X,           "
    "3(' ______  '),'______  ________  ________  ________')";
constexpr std::string_view ANNUAL_HEADS =
    "('*',8X,'X',13X,'Y',4X,#(2X,3A4),4X,'ZELEV',   4X,'ZHILL',4X,'ZFLAG',4X,'AVE',5X,"
    "'GRP',5X,'YEAR NUM',  3X,'NET ID',/,'*',%(1X,'____________ '),1X,           "
    "3(' ______  '),'______  ________  ________  ________')";

constexpr std::string_view SHORT_KIND_LINES =
    "('*',9X,'POST/PLOT FILE OF CONCURRENT ',A5,' VALUES',             "
    "' FOR SOURCE GROUP: ',A8,                                         "
    "/'*',9X,'FOR A TOTAL OF ',I5,' RECEPTORS.',                       "
    "/'*',9X,'FORMAT: ',A:)";
constexpr std::string_view PERIOD_KIND_LINES =
    "('*',9X,'POST/PLOT FILE OF ',A6,' VALUES FOR ',                    "
    "'SOURCE GROUP: ',A8,                                             "
    "/'*',9X,'FOR A TOTAL OF ', I5,' RECEPTORS.',                      "
    "/'*',9X,'FORMAT: ',A:)";
constexpr std::string_view ANNUAL_KIND_LINES =
    "('*',9X,'POST/PLOT FILE OF ',A6,' VALUES FOR YEAR ',               "
    "I3,' FOR SOURCE GROUP: ',A8,                                     "
    "/'*',9X,'FOR A TOTAL OF ', I5,' RECEPTORS.',                      "
    "/'*',9X,'FORMAT: ',A:)";

// The column-head format of a run of ntyp output types.
std::string heads_format(std::string_view heads, int ntyp)
{
    std::string f(heads);
    f[f.find('#')] = static_cast<char>('0' + ntyp);
    f[f.find('%')] = static_cast<char>('0' + ntyp + 2);
    return f;
}

// The column heads, each type's value column headed by its first three
// label words. False after a failed write.
bool column_heads(State& s, int unit, std::string_view heads)
{
    const Options& o = s.opt;
    std::vector<platform::Value> words;
    for (int t = 1; t <= o.NUMTYP; ++t) {
        for (int w = 1; w <= 3; ++w) words.emplace_back(o.CHIDEP(w, t).view());
    }
    return setup_write(s, unit, heads_format(heads, o.NUMTYP), words);
}

// The form of field 5: 0 UNFORM, 1 PLOT; false after E203.
bool post_form(const Record& r, int& form)
{
    if (r.is(5, "UNFORM")) {
        form = 0;
    } else if (r.is(5, "PLOT")) {
        form = 1;
    } else {
        r.error("203", "FORMAT");
        return false;
    }
    return true;
}

platform::Form file_form(int form)
{
    return form == 0 ? platform::Form::unformatted : platform::Form::formatted;
}

// The short-term entries of every other combination (periods outer,
// groups inner), the combination (g, p) left out; false once a conflict
// was found.
bool against_short_term(const State& s, FileCheck& c, int g, int p)
{
    const Output& u = s.out;
    for (int op = 1; op <= s.opt.NUMAVE; ++op) {
        for (int og = 1; og <= s.grp.NUMGRP; ++og) {
            if (og == g && op == p) continue;
            if (!c.against(u.PSTFIL(og, op), u.IPSUNT(og, op))) return false;
        }
    }
    return true;
}

// A PERIOD or ANNUAL record (of 6 or 7 fields): the group's file, created
// anew also in a restarted run, its header and records left to pstann.
void perpst(State& s)
{
    Record r(s, "PERPST");
    Output& u = s.out;
    u.ANPOST = true;
    const int g = group_field(r, 4);
    if (g == 0) return;
    if (!r.require(++u.IANPST(g) == 1, "211")) return;
    if (!post_form(r, u.IANFRM(g))) return;

    const ResultKind kind{"PSTFL", "POSTFILE", file_form(u.IANFRM(g))};
    FileRequest q;
    q.name_field = 6;
    q.unit_field = r.count() == 7 ? 7 : 0;
    q.default_unit = 295 + 10 * g;
    q.may_collide = g > 9;
    q.others = [&](FileCheck& c) {
        if (against_groups(s, c, u.ANNPST, u.IAPUNT, g)) against_short_term(s, c, 0, 0);
    };
    result_file(r, kind, q, u.ANNPST(g), u.IAPUNT(g));
}

}  // namespace

void oupost(State& s)
{
    Record r(s, "OUPOST");
    Output& u = s.out;
    const Options& o = s.opt;
    u.PPFILE = true;
    if (!r.fields(6, 7)) return;
    if (long_term_record(r, perpst)) return;

    const int p = period_field(r, 3);
    if (p == 0) return;
    const int g = group_field(r, 4);
    if (g == 0) return;
    if (!post_form(r, u.IPSFRM(g, p))) return;
    if (!r.require(++u.IPSTFL(g, p) == 1, "211")) return;

    // The date of a PLOT line lies in the 8 columns from 90 on, 14 further
    // for each output type after the first.
    const ResultKind kind{"PSTFL", "POSTFILE", file_form(u.IPSFRM(g, p)), true, NOHEADER_POST,
                          90 + 14 * (o.NUMTYP - 1), 200, false, "593"};
    FileRequest q;
    q.name_field = 6;
    q.unit_field = r.count() == 7 ? 7 : 0;
    q.default_unit = 200 + 10 * g + p;
    q.may_collide = g > 9 || p > 9;
    q.others = [&](FileCheck& c) {
        if (against_short_term(s, c, g, p)) against_groups(s, c, u.ANNPST, u.IAPUNT, 0);
    };
    if (u.IPSFRM(g, p) == 1) {
        q.header = [&](int unit) {
            header_block(s, unit, true);
            setup_write(s, unit, SHORT_KIND_LINES,
                        {o.CHRAVE(p).view(), s.grp.GRPID(g).view(), s.rec.NUMREC,
                         format_item(u.PSTFRM, true)});
            column_heads(s, unit, SHORT_HEADS);
        };
    }
    result_file(r, kind, q, u.PSTFIL(g, p), u.IPSUNT(g, p));
}

void pstann(State& s)
{
    const Record r(s, "PSTANN");
    const Output& u = s.out;
    const bool annual = s.opt.ANNUAL;
    const std::string_view label = annual ? "ANNUAL" : "PERIOD";
    const int count = annual ? s.hr.NUMYRS : s.res.IANHRS;
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (u.IANPST(g) != 1) continue;
        PostBlock b;
        b.unit = u.IAPUNT(g);
        b.text = u.IANFRM(g) == 1;
        b.label = label;
        b.group = s.grp.GRPID(g).view();
        b.date = s.met.KURDAT;
        b.count = count;
        b.field = count;
        b.values = [&](int t) { return s.res.ANNVAL.column(g, t); };
        // Every call writes the header lines of the text form, whatever
        // NOHEADER says.
        bool written = true;
        if (b.text) {
            written = header_block(s, b.unit, false);
            written = (annual ? setup_write(s, b.unit, ANNUAL_KIND_LINES,
                                            {label, s.hr.NUMYRS, b.group, s.rec.NUMREC,
                                             format_item(u.PSTFRM, true)})
                              : setup_write(s, b.unit, PERIOD_KIND_LINES,
                                            {label, b.group, s.rec.NUMREC,
                                             format_item(u.PSTFRM, true)})) &&
                      written;
            written = column_heads(s, b.unit, annual ? ANNUAL_HEADS : PERIOD_HEADS) && written;
        }
        if (!post_block(r, b, false, written)) return;
    }
}

}  // namespace plumex
