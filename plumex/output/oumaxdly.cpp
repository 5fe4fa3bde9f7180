// OU MAXDAILY, MXDYBYYR and MAXDCONT: the per-group files of the
// design-value runs. The hour loop fills the MAXDAILY file with each day's
// maxima and the MXDYBYYR file with each year's ranked daily values; the
// MAXDCONT file stays empty until the contribution pass after the
// end-of-run reports writes its header block and records.
#include <string>
#include <string_view>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

// The daily maxima file and the yearly ranks file: one handler, told apart
// by its kind, its lines and its tables.
struct DailyKind {
    ResultKind file;
    std::string_view modnam;
    int unit_base;                  // the group's unit is 2 x g + unit_base
    std::string_view kind_lines;    // written with the group, NUMREC and MXDFRM
    std::string_view head_format;   // writes the column-head format from NUMTYP and NUMTYP + 2
    bool Output::*seen;
    Array<int> Output::*count;
    Array<Text<200>> Output::*name;
    Array<int> Output::*unit;
};

// The records hold one value column, so their date stays in columns 101
// to 108 whatever the number of output types.
constexpr ResultKind MAXDAILY_KIND{"MXDLY", "MAXDAILY", platform::Form::formatted, true, 6, 101,
                                   200, true, "593"};
constexpr ResultKind MXDYBYYR_KIND{"MXDLY", "MXDYBYYR", platform::Form::formatted, true, 7, 101,
                                   200, false, "593"};
constexpr ResultKind MAXDCONT_KIND{"MXDCN", "MAXDCONT", platform::Form::formatted, false, 8, 1,
                                   200, false, "593"};

const DailyKind MAXDAILY{
    MAXDAILY_KIND,
    "OUMAXDLY",
    499,
    "('*',9X,'MAXDAILY FILE OF DAILY MAXIMUM 1-HR VALUES',             "
    "' BY DAY FOR SOURCE GROUP: ',A8,                                  "
    "/'*',9X,'FOR A TOTAL OF ',I5,' RECEPTORS.',                       "
    "/'*',9X,'FORMAT: ',A:)",
    "('(''*'',8X,''X'',13X,''Y'',4X,',I1,'(2X,3A4),4X,''ZELEV'',   "
    "4X,''ZHILL'',4X,''ZFLAG'',4X,''AVE'',5X,''GRP'',5X,''JDAY'',      "
    "3X,''HR'',4X,''DATE'',5X,''NET ID'',                              "
    "/,''*'',',I1,'(1X,''____________ ''),1X,                         "
    "3('' ______  ''),''______  ________  ____  ___  ________'',        "
    "''  ________'')')",
    &Output::MXDAILY,
    &Output::IMXDLY,
    &Output::MAXDLY,
    &Output::IMDUNT,
};

const DailyKind MXDYBYYR{
    MXDYBYYR_KIND,
    "OUMXDLY_BYYR",
    599,
    "('*',9X,'MXDYBYYR FILE OF RANKED DAILY MAXIMUM 1-HR ',            "
    "' VALUES BY YEAR FOR SOURCE GROUP: ',A8,                          "
    "/'*',9X,'FOR A TOTAL OF ',I5,' RECEPTORS.',                       "
    "/'*',9X,'FORMAT: ',A:)",
    "('(''*'',8X,''X'',13X,''Y'',4X,',I1,'(2X,3A4),4X,''ZELEV'',   "
    "4X,''ZHILL'',4X,''ZFLAG'',4X,''RANK'',4X,''GRP'',5X,''JDAY'',     "
    "3X,''HR'',4X,''DATE'',5X,''NET ID'',                              "
    "/,''*'',',I1,'(1X,''____________ ''),1X,                         "
    "3('' ______  ''),''______  ________  ____  ___  ________'',        "
    "''  ________'')')",
    &Output::MXDAILY_BYYR,
    &Output::IMXDLY_BYYR,
    &Output::MAXDLY_BYYR,
    &Output::IMDUNT_BYYR,
};

// The header block of group g's file on unit.
void daily_header(State& s, const DailyKind& k, int g, int unit)
{
    const Options& o = s.opt;
    header_block(s, unit, false);
    setup_write(s, unit, k.kind_lines,
                {s.grp.GRPID(g).view(), s.rec.NUMREC, format_item(s.out.MXDFRM, false)});
    // The column heads: the label of each output type in turn.
    std::string heads;
    platform::ignore(platform::write_internal(s.io.formats, heads, 400, k.head_format, {o.NUMTYP, o.NUMTYP + 2}),
                     "a format of the program's own, fixed widths");
    std::vector<platform::Value> labels;
    for (int t = 1; t <= o.NUMTYP; ++t) {
        for (int w = 1; w <= 3; ++w) labels.emplace_back(o.CHIDEP(w, t).view());
    }
    setup_write(s, unit, heads, std::span<const platform::Value>(labels));
}

void daily_file(State& s, const DailyKind& k)
{
    Record r(s, k.modnam);
    Output& u = s.out;
    u.*k.seen = true;
    if (!r.fields(4, 5)) return;
    const int g = group_field(r, 3);
    if (g == 0) return;
    if (!r.require(++(u.*k.count)(g) == 1, "211")) return;

    Array<Text<200>>& names = u.*k.name;
    Array<int>& units = u.*k.unit;
    FileRequest q;
    q.name_field = 4;
    q.unit_field = r.count() == 5 ? 5 : 0;
    q.default_unit = 2 * g + k.unit_base;
    q.may_collide = g > 9;
    q.others = [&](FileCheck& c) {
        for (int og = 1; og <= s.grp.NUMGRP; ++og) {
            if (og != g && !c.against(names(og), units(og))) return;
        }
    };
    q.header = [&](int unit) { daily_header(s, k, g, unit); };
    result_file(r, k.file, q, names(g), units(g));
}

// The limit of the ranks that the THRESH form searches: E273 or W273 when
// the run's highest rank leaves too few to search.
void thresh_rank_limit(const Record& r)
{
    const State& s = r.s;
    const int n = s.out.NHIVAL;
    const bool so2 = s.opt.SO2AVE, no2_pm25 = s.opt.NO2AVE || s.opt.PM25AVE;
    const Text<12> hint = r.detail("('Max Rank =',I2)", {n});
    if ((so2 && n <= 8) || (no2_pm25 && n <= 12)) {
        r.error("273", hint);
    } else if ((so2 && n <= 24) || (no2_pm25 && n <= 28)) {
        r.warning("273", hint);
    }
}

// The E290 of a rank above the run's highest rank.
bool within_nhival(const Record& r, int rank)
{
    return r.require(rank <= r.s.out.NHIVAL, "290", r.detail("('NVAL=',I7)", {r.s.out.NHIVAL}));
}

}  // namespace

void oumaxdly(State& s) { daily_file(s, MAXDAILY); }
void oumxdly_byyr(State& s) { daily_file(s, MXDYBYYR); }

void oumaxd_cont(State& s)
{
    Record r(s, "OUMAXD_CONT");
    Output& u = s.out;
    u.L_MAXDCONT = true;
    // The pass replays the hours of one uninterrupted run.
    const Control& c = s.ctl;
    if (c.MULTYR || c.RSTSAV || c.RSTINP) {
        r.error("153", c.MULTYR ? "MULTYEAR" : c.RSTSAV ? "SAVEFILE" : "INITFILE");
        return;
    }
    if (!r.fields(6, 8)) return;
    const int g = group_field(r, 3);
    if (g == 0) return;
    if (!r.require(u.MAXDCONT(g) != 1, "161", s.grp.GRPID(g))) return;
    u.MAXDCONT(g) = 1;

    int& upper = u.MXD_RANK(g, 1);
    int& lower = u.MXD_RANK(g, 2);
    if (!r.integer(4, upper) || !within_nhival(r, upper)) return;
    // Ranks index the pass's tables from 1.
    if (!r.require(upper >= 1, "203", "MXD_RANK")) return;

    const bool thresh = r.is(5, "THRESH");
    FileRequest q;
    if (thresh) {
        // Group, upper rank, THRESH, threshold, file [, unit].
        if (!r.require(r.count() >= 7, "201")) return;
        if (!r.real(6, u.MAXD_THRESH(g))) return;
        lower = u.NHIVAL;
        q.name_field = 7;
        q.unit_field = r.count() == 8 ? 8 : 0;
    } else {
        // Group, upper rank, lower rank, file [, unit].
        if (!r.integer(5, lower) || !within_nhival(r, lower)) return;
        if (!r.require(lower >= upper, "272", r.detail("('U=',I3,2X,'L=',I3)", {upper, lower})))
            return;
        if (lower > 366) r.warning("290", r.detail("(' NVAL=',I6)", {lower}));
        u.MAXD_THRESH(g) = 0.0;
        q.name_field = 6;
        q.unit_field = r.count() == 7 ? 7 : 0;
    }
    q.default_unit = 2 * g + 701;
    q.may_collide = g > 9;
    q.others = [&](FileCheck& check) {
        // Once the unit is known, before the comparisons.
        if (thresh) thresh_rank_limit(r);
        for (int og = 1; og <= s.grp.NUMGRP; ++og) {
            if (og != g && !check.against(u.MAXDCONT_FILE(og), u.IMXDCUNT(og))) return;
        }
    };
    // No header here: the contribution pass writes it.
    result_file(r, MAXDCONT_KIND, q, u.MAXDCONT_FILE(g), u.IMXDCUNT(g));
}

}  // namespace plumex
