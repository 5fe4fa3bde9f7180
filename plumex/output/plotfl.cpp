// The plot files written at the end of the run: the short-term files of
// each averaging period, group and rank (plotfl) and the PERIOD/ANNUAL
// files of each group (pltann), every one a header block and a record
// per receptor.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "plumex/hourloop/postrec.hpp"
#include "plumex/hourloop/tables.hpp"
#include "plumex/output/oufiles.hpp"
#include "plumex/output/output.hpp"

namespace plumex {

namespace {

constexpr std::string_view TAG = "PLTFL";
constexpr int HEADING_WIDTH = 400;
constexpr int MOST_YEARS = 10;  // value/date pairs of a design-value record
constexpr std::array<std::string_view, MOST_YEARS> YEAR_LABELS = {
    "YR1", "YR2", "YR3", "YR4", "YR5", "YR6", "YR7", "YR8", "YR9", "Y10"};

// Column heads of a short-term file, written with the number of output
// types, the third word of the first type's label, and the types plus 2.
constexpr std::string_view SHORT_TERM_HEADS =
    "('(''*'',8X,''X'',13X,''Y'',4X,',I1,'(2X,3A4),4X,''ZELEV'',   4X,''ZHILL'',4X,''ZFLAG'',"
    "4X,''AVE'',5X,''GRP'',7X,''RANK'',5X,   ''NET ID'',3X,''DATE(',A4,')'',/,''*'',',I1,'(1X,"
    "                ''____________ ''),1X,3('' ______  ''),                           "
    "''______  ________  ________  ________  ________'')')";
// Column heads of a design-value file, written with the number of years
// twice, in the digits it needs.
constexpr std::string_view DESIGN_VALUE_HEADS =
    "('(''*'',8X,''X'',13X,''Y'',4X,(2X,3A4),4X,''ZELEV'',4X,    ''ZHILL'',4X,''ZFLAG'',4X,"
    "''AVE'',5X,''GRP'',7X,''RANK'',5X,      ''NET ID'',1X,',I0,'(2X,''AVER CONC '',A3,"
    "''  DATE '',A3),/,''*'',3(1X,''____________ ''),1X,3('' ______  ''),                      "
    "''______  ________  ________  ________'',',                       "
    "I0,'(''  _____________  ________''))')";
// Column heads of a PERIOD and of an ANNUAL file, written with the number
// of output types and the types plus 2.
constexpr std::string_view PERIOD_HEADS =
    "('(''*'',8X,''X'',13X,''Y'',4X,',I1,'(2X,3A4),4X,''ZELEV'',   4X,''ZHILL'',4X,''ZFLAG'',"
    "4X,''AVE'',5X,''GRP'',6X,''NUM HRS'',   3X,''NET ID'',/,''*'',',I1,'(1X,''____________ ''),"
    "1X,           3('' ______  ''),''______  ________  ________  ________'')')";
constexpr std::string_view ANNUAL_HEADS =
    "('(''*'',8X,''X'',13X,''Y'',4X,',I1,'(2X,3A4),4X,''ZELEV'',   4X,''ZHILL'',4X,''ZFLAG'',"
    "4X,''AVE'',5X,''GRP'',6X,''NUM YRS'',   3X,''NET ID'',/,''*'',',I1,'(1X,''____________ ''),"
    "1X,           3('' ______  ''),''______  ________  ________  ________'')')";

// Kind lines: rank label, period label, group id, receptors, format.
constexpr std::string_view SHORT_TERM_KIND =
    "('*',9X,'PLOT FILE OF  HIGH ',A5,' HIGH ',A5,                      "
    "' VALUES FOR SOURCE GROUP: ',A8,                                 "
    "/'*',9X,'FOR A TOTAL OF ',I5,' RECEPTORS.',                       /'*',9X,'FORMAT: ',A:)";
// Rank label, period label, years, group id, receptors, format.
constexpr std::string_view DESIGN_VALUE_KIND =
    "('*',9X,'PLOT FILE OF ',A5,'-HIGHEST MAX DAILY ',A5,               "
    "' VALUES AVERAGED OVER ',I3,' YEARS FOR SOURCE GROUP: ',A8,      "
    "/'*',9X,'FOR A TOTAL OF ',I5,' RECEPTORS.',                       /'*',9X,'FORMAT: ',A:)";
// PERIOD or ANNUAL, years, group id, receptors, format.
constexpr std::string_view LONG_TERM_KIND =
    "('*',9X,'PLOT FILE OF ',A6,' VALUES AVERAGED ACROSS ',             "
    "I3,' YEARS FOR SOURCE GROUP: ',A8,                               "
    "/'*',9X,'FOR A TOTAL OF ', I5,' RECEPTORS.',                      /'*',9X,'FORMAT: ',A:)";

// The column-heading format that the builder writes with the items.
std::string heading_format(State& s, std::string_view builder, std::initializer_list<platform::Value> items)
{
    std::string text;
    platform::ignore(platform::write_internal(s.io.formats, text, HEADING_WIDTH, builder, items),
                     "a format of the program's own, fixed widths");
    return std::string(common::trimr(text));
}

// The writes of one plot file: after the first failure E520 with the
// file's tag and unit, and nothing more.
class PlotWrites {
public:
    PlotWrites(State& s, std::string_view modnam) : s_(s), modnam_(modnam) {}

    bool ok() const { return ok_; }
    void header(int unit, bool title2) { check(unit, ok_ && header_block(s_, unit, title2)); }
    void write(int unit, std::string_view fmt, std::initializer_list<platform::Value> items)
    {
        if (ok_) check(unit, platform::ok(s_.io.write(unit, fmt, items)));
    }
    void write(int unit, const platform::Format* fmt, std::span<const platform::Value> items)
    {
        if (ok_) check(unit, fmt != nullptr && platform::ok(s_.io.write(unit, *fmt, items)));
    }
    // The end of a file's block: what it holds goes to the file.
    void flush(int unit) { check(unit, ok_ && platform::ok(s_.io.units.flush(unit))); }

private:
    void check(int unit, bool written)
    {
        if (written || !ok_) return;
        Record r(s_, modnam_);
        r.error("520", file_hint(r, TAG, unit));
        ok_ = false;
    }

    State& s_;
    std::string_view modnam_;
    bool ok_ = true;
};

// The column heads: the first three words of the label of each type.
void type_heads(const State& s, Items& items)
{
    for (int t = 1; t <= s.opt.NUMTYP; ++t) {
        for (int w = 1; w <= 3; ++w) items.emplace_back(s.opt.CHIDEP(w, t).view());
    }
}

// The columns of the values of a record, by receptor.
using Columns = std::vector<std::span<const double>>;

// The first items of receptor irec's record: x, y, its value in each
// column, its elevation, hill height and flagpole height.
void receptor_items(const Receptors& r, int irec, const Columns& values, Items& items)
{
    items = {r.AXR(irec), r.AYR(irec)};
    for (const auto& v : values) items.emplace_back(v[static_cast<std::size_t>(irec - 1)]);
    items.insert(items.end(), {r.AZELEV(irec), r.AZHILL(irec), r.AZFLAG(irec)});
}

// The block of rank n, group g and period p of a short-term file.
void short_term_block(State& s, PlotWrites& w, int n, int g, int p, const platform::Format* heads)
{
    const Options& o = s.opt;
    const Receptors& rec = s.rec;
    const Results& res = s.res;
    const int unit = s.out.IPLUNT(n, g, p);
    const bool design = o.PM25AVE || o.NO2AVE || o.SO2AVE;
    const int years = std::min(s.hr.NUMYRS, MOST_YEARS);
    const Text<5> rank = rank_label(s, n);
    const std::string_view ave = o.CHRAVE(p).view(), grp = s.grp.GRPID(g).view();
    if (!s.out.L_NOHEADER[2]) {
        w.header(unit, true);
        if (design) {
            w.write(unit, DESIGN_VALUE_KIND,
                    {rank.view(), ave, s.hr.NUMYRS, grp, rec.NUMREC, s.out.PLTFRM.view()});
        } else {
            w.write(unit, SHORT_TERM_KIND, {rank.view(), ave, grp, rec.NUMREC, s.out.PLTFRM.view()});
        }
        Items items;
        if (design) {
            for (int k = 1; k <= 3; ++k) items.emplace_back(o.CHIDEP(k, 1).view());
            for (int y = 0; y < years; ++y) {
                items.insert(items.end(), 2, YEAR_LABELS[static_cast<std::size_t>(y)]);
            }
        } else {
            type_heads(s, items);
        }
        w.write(unit, heads, items);
    }

    const platform::Format* fmt = s.io.format(s.out.PLTFRM.view());
    Items items;
    if (design) {
        const Columns value = {res.SUMHNH.column(g, n)};
        Columns year_value;
        std::vector<std::span<const int>> year_date;
        for (int y = 1; y <= std::min<long long>(years, res.HIMXDLY_BYYR.extent(4)); ++y) {
            year_value.push_back(res.HIMXDLY_BYYR.column(g, n, y));
            year_date.push_back(res.NHIDATMXD_BYYR.column(g, n, y));
        }
        for (int i = 1; i <= rec.NUMREC && w.ok(); ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            receptor_items(rec, i, value, items);
            items.insert(items.end(), {ave, grp, rank.view(), rec.NETID(i).view()});
            for (std::size_t y = 0; y < year_value.size(); ++y) {
                items.emplace_back(year_value[y][k]);
                items.emplace_back(year_date[y][k]);
            }
            w.write(unit, fmt, items);
        }
    } else {
        Columns value;
        for (int t = 1; t <= o.NUMTYP; ++t) value.push_back(res.HIVALU.column(n, g, p, t));
        const std::span<const int> date = res.NHIDAT.column(n, g, p, 1);
        for (int i = 1; i <= rec.NUMREC && w.ok(); ++i) {
            receptor_items(rec, i, value, items);
            const int when = date[static_cast<std::size_t>(i - 1)];
            items.insert(items.end(), {ave, grp, rank.view(), rec.NETID(i).view(), when});
            w.write(unit, fmt, items);
        }
    }
    w.flush(unit);
}

}  // namespace

void pltann(State& s)
{
    const Record r(s, "PLTANN");
    const Options& o = s.opt;
    const std::string heads =
        heading_format(s, o.PERIOD ? PERIOD_HEADS : ANNUAL_HEADS, {o.NUMTYP, o.NUMTYP + 2});
    const platform::Format* heads_format = s.io.format(heads);
    Items head_items;
    type_heads(s, head_items);
    const std::string_view label = o.PERIOD ? "PERIOD" : "ANNUAL";
    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (s.out.IANPLT(g) != 1) continue;
        PostBlock b;
        b.unit = s.out.IPPUNT(g);
        b.text = true;
        b.label = label;
        b.group = s.grp.GRPID(g).view();
        b.field = o.PERIOD ? s.res.IANHRS : s.hr.NUMYRS;
        b.values = [&](int t) { return s.res.ANNVAL.column(g, t); };
        b.tag = TAG;
        // Always headed, whatever NOHEADER says.
        const bool written =
            header_block(s, b.unit, false) &&
            platform::ok(s.io.write(b.unit, LONG_TERM_KIND,
                                    {label, s.hr.NUMYRS, b.group, s.rec.NUMREC, s.out.PSTFRM.view()})) &&
            heads_format != nullptr && platform::ok(s.io.write(b.unit, *heads_format, head_items));
        if (!post_block(r, b, false, written)) return;
    }
}

void plotfl(State& s)
{
    const Options& o = s.opt;
    const Output& u = s.out;
    const bool design = o.PM25AVE || o.NO2AVE || o.SO2AVE;
    const int years = std::min(s.hr.NUMYRS, MOST_YEARS);
    const std::string heads =
        design ? heading_format(s, DESIGN_VALUE_HEADS, {years, years})
               : heading_format(s, SHORT_TERM_HEADS, {o.NUMTYP, o.CHIDEP(3, 1).view(), o.NUMTYP + 2});
    const platform::Format* heads_format = s.io.format(heads);
    PlotWrites w(s, "PLOTFL");
    for (int p = 1; p <= o.NUMAVE; ++p) {
        for (int g = 1; g <= s.grp.NUMGRP; ++g) {
            for (int n = 1; n <= u.NHIVAL; ++n) {
                if (u.IPLTFL(n, g, p) != 1) continue;
                short_term_block(s, w, n, g, p, heads_format);
                if (!w.ok()) return;
            }
        }
    }
}

}  // namespace plumex
