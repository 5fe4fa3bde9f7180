// OU SEASONHR: the season-by-hour file of one source group. The handler
// opens the file during setup; at the end of the run shave turns the sums
// of the first output type into averages and shout writes the files.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"
#include "plumex/output/output.hpp"
#include "plumex/output/reports.hpp"

namespace plumex {

namespace {

constexpr int NOHEADER_SEASONHR = 4;
constexpr ResultKind SEASONHR_KIND{"SEAHR", "SEASONHR", platform::Form::formatted, false,
                                   NOHEADER_SEASONHR};

// The record format, with the number of output types written into it.
constexpr std::size_t SEAFRM_LENGTH = 80;
constexpr std::string_view SEAFRM_FIX =
    "('(2(1X,F13.5),',I1,'(1X,F13.8),3(1X,F7.2),2X,A8,2X,',             '3(I4,2X),A8)')";
constexpr std::string_view SEAFRM_EXP =
    "('(2(1X,F13.5),',I1,'(1X,E13.6),3(1X,F7.2),2X,A8,2X,',             '3(I4,2X),A8)')";

// The column heads, with the number of output types and of value columns
// written into them.
constexpr std::size_t HEADS_LENGTH = 250;
constexpr std::string_view HEADS_TEMPLATE =
    "('(''*'',8X,''X'',13X,''Y'',4X,',I1,'(2X,3A4),3X,''ZELEV'',   3X,''ZHILL'',3X,''ZFLAG'',"
    "4X,''GRP'',5X,''NHRS'',2X,''SEAS'',     2X,''HOUR'',3X,''NET ID'',/,''*'',',I1,"
    "'(1X,''____________ ''),   3('' ______ ''),'' ________  ____  ____  ____  ________'')')";

constexpr std::string_view KIND_LINES =
    "('*',9X,'FILE OF SEASON/HOUR VALUES FOR ',                         'SOURCE GROUP: ',A8,"
    "                                             /'*',9X,'FOR A TOTAL OF ', I5,' RECEPTORS.',"
    "                      /'*',9X,'FORMAT: ',A:)";

// The formats of one run's files, built once.
struct SeasonFormats {
    std::string record;  // SEAFRM, at its full 80 characters
    const platform::Format* values = nullptr;
    const platform::Format* heads = nullptr;
};

// The header lines of a group's file; false after a failed write.
bool season_header(State& s, const SeasonFormats& f, int g, int unit)
{
    const int ntyp = s.opt.NUMTYP;
    if (!header_block(s, unit, false)) return false;
    if (!platform::ok(s.io.write(unit, KIND_LINES,
                                 {s.grp.GRPID(g).view(), s.rec.NUMREC, std::string_view(f.record)})))
        return false;
    std::vector<platform::Value> labels;
    for (int t = 1; t <= ntyp; ++t) {
        for (int k = 1; k <= 3; ++k) labels.emplace_back(s.opt.CHIDEP(k, t).view());
    }
    return platform::ok(s.io.write(unit, *f.heads, labels));
}

// A group's file: its header lines unless NOHEADER names the kind, then a
// record for each season, hour and receptor. False after a failed write.
bool season_file(State& s, const SeasonFormats& f, int g)
{
    const int unit = s.out.ISHUNT(g);
    const int ntyp = s.opt.NUMTYP;
    const Receptors& rec = s.rec;
    const Results& res = s.res;
    if (!s.out.L_NOHEADER[NOHEADER_SEASONHR - 1] && !season_header(s, f, g, unit)) return false;

    std::vector<std::span<const double>> values(static_cast<std::size_t>(ntyp));
    std::vector<platform::Value> items;
    const auto nrec = std::min(static_cast<std::size_t>(std::max(rec.NUMREC, 0)),
                               static_cast<std::size_t>(res.SHVALS.extent(1)));
    for (int seas = 1; seas <= 4; ++seas) {
        for (int hour = 1; hour <= 24; ++hour) {
            const int hours = res.NSEAHR[seas - 1][hour - 1] - res.NSEACM[seas - 1][hour - 1];
            for (int t = 1; t <= ntyp; ++t)
                values[static_cast<std::size_t>(t - 1)] = res.SHVALS.column(g, seas, hour, t);
            for (std::size_t i = 0; i < nrec; ++i) {
                const int irec = static_cast<int>(i) + 1;
                items.clear();
                items.emplace_back(rec.AXR(irec));
                items.emplace_back(rec.AYR(irec));
                for (const std::span<const double>& v : values) items.emplace_back(v[i]);
                items.emplace_back(rec.AZELEV(irec));
                items.emplace_back(rec.AZHILL(irec));
                items.emplace_back(rec.AZFLAG(irec));
                items.emplace_back(s.grp.GRPID(g).view());
                items.emplace_back(hours);
                items.emplace_back(seas);
                items.emplace_back(hour);
                items.emplace_back(rec.NETID(irec).view());
                if (!platform::ok(s.io.write(unit, *f.values, items))) return false;
            }
        }
    }
    return platform::ok(s.io.units.flush(unit));
}

}  // namespace

void ouseas(State& s)
{
    Record r(s, "OUSEAS");
    Output& u = s.out;
    u.SEASONHR = true;
    if (!r.fields(4, 5)) return;

    const int g = group_field(r, 3);
    if (g == 0) return;
    if (!r.require(++u.ISEAHR(g) == 1, "211")) return;

    FileRequest q;
    q.name_field = 4;
    q.unit_field = r.count() == 5 ? 5 : 0;
    q.default_unit = 302 + 10 * g;
    q.may_collide = g > 9;
    q.others = [&](FileCheck& c) { against_groups(s, c, u.SEAHRS, u.ISHUNT, g); };
    // The writer heads the file at the end of the run.
    result_file(r, SEASONHR_KIND, q, u.SEAHRS(g), u.ISHUNT(g));
}

void shave(State& s)
{
    Results& r = s.res;
    if (r.SHVALS.size() == 0) return;
    const auto nrec = static_cast<std::size_t>(std::max(s.rec.NUMREC, 0));
    for (int seas = 1; seas <= 4; ++seas) {
        for (int hour = 1; hour <= 24; ++hour) {
            const int hours = r.NSEAHR[seas - 1][hour - 1] - r.NSEACM[seas - 1][hour - 1];
            // A cell without a valid hour has no average: it keeps its sum,
            // which is 0 (calm and missing hours are counted, not summed).
            if (hours == 0) continue;
            const double divisor = hours;
            for (int g = 1; g <= s.grp.NUMGRP; ++g) {
                const std::span<double> v = r.SHVALS.column(g, seas, hour, 1);
                const std::size_t n = std::min(v.size(), nrec);
                for (std::size_t i = 0; i < n; ++i) v[i] /= divisor;
            }
        }
    }
}

void shout(State& s)
{
    const Record r(s, "SHOUT");
    const int ntyp = s.opt.NUMTYP;
    SeasonFormats f;
    std::string heads;
    const std::string_view form = s.out.FILE_FORMAT == "EXP" ? SEAFRM_EXP : SEAFRM_FIX;
    // Up to four output types: the counts fit their one digit.
    platform::ignore(platform::write_internal(s.io.formats, f.record, SEAFRM_LENGTH, form, {ntyp}),
                     "a format of the program's own, fixed widths");
    platform::ignore(platform::write_internal(s.io.formats, heads, HEADS_LENGTH, HEADS_TEMPLATE, {ntyp, ntyp + 2}),
                     "a format of the program's own, fixed widths");
    f.values = s.io.format(f.record);
    f.heads = s.io.format(heads);
    if (f.values == nullptr || f.heads == nullptr) return;

    for (int g = 1; g <= s.grp.NUMGRP; ++g) {
        if (s.out.ISEAHR(g) != 1) continue;
        if (!season_file(s, f, g)) {
            r.error("520", file_hint(r, "SHFIL", s.out.ISHUNT(g)));
            return;
        }
    }
}

}  // namespace plumex
