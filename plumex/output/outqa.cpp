// The checks of the OU pathway as a whole, at its FINISHED record. Every
// check runs, in this order; none stops the others.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "plumex/framework/slots.hpp"
#include "plumex/output/oufiles.hpp"
#include "plumex/output/ouset.hpp"

namespace plumex {

namespace {

using enum OuSlot;

// Some table or file keyword, or the PERIOD/ANNUAL tables.
void something_to_report(Record& r)
{
    const State& s = r.s;
    if (s.opt.PERIOD || s.opt.ANNUAL) return;
    for (int k = static_cast<int>(RECTABLE); k <= static_cast<int>(SUMMFILE); ++k) {
        if (given(s, static_cast<OuSlot>(k))) return;
    }
    r.error("189", " ");
}

// A table for every short-term averaging period.
void tables_of_every_period(Record& r)
{
    const State& s = r.s;
    const Output& u = s.out;
    for (int p = 1; p <= s.opt.NUMAVE; ++p) {
        bool ranked = false;
        for (int n = 1; n <= s.sz.NVAL && !ranked; ++n) ranked = u.NHIAVE(n, p) == 1;
        if (!ranked && u.MAXAVE(p) == 0 && u.IDYTAB(p) == 0) {
            r.warning("540", r.detail("(I3.3,A3)", {s.opt.KAVE(p), "-HR"}));
        }
    }
}

// Options that a restart, the design values or the receptors exclude.
void excluded_options(Record& r)
{
    State& s = r.s;
    const Output& u = s.out;
    const bool restart = s.ctl.RSTSAV || s.ctl.RSTINP;
    if (u.DAYTAB && restart) r.warning("190", "DAYTABLE");
    if (u.QXFILE && restart) r.error("190", "QRNXFILE");
    if (restart) {
        for (int k = 1; k <= s.src.NUMSRC; ++k) {
            if (!s.src.EVAL(k)) continue;
            r.warning("190", "EVALFILE");
            break;
        }
    }
    if ((s.opt.NO2AVE || s.opt.SO2AVE || s.opt.PM25AVE) && s.ctl.EVENTS && !u.MXFILE) {
        r.warning("191", "EVENTFIL Opt");
        s.ctl.EVENTS = false;
    }
    if (given(s, EVALFILE) && s.rec.NUMARC == 0) r.error("256", "NUMARC=0");
}

// Exponential values asked for without a result file to take them.
void exponential_values(Record& r)
{
    const State& s = r.s;
    const Output& u = s.out;
    const bool files = u.MXFILE || u.PPFILE || u.PLFILE || u.RKFILE || u.ANPOST || u.ANPLOT ||
                       u.SEASONHR || u.MXDAILY || u.MXDAILY_BYYR || u.L_MAXDCONT;
    if (given(s, FILEFORM) && u.FILE_FORMAT == "EXP" && !files) r.warning("399", "FILEFORM");
}

// A header switched off for a file kind that no keyword asked for.
void headers_of_absent_files(Record& r)
{
    const State& s = r.s;
    static constexpr std::array<std::pair<OuSlot, std::string_view>, 8> KINDS = {{
        {MAXIFILE, "MAXIFILE"}, {POSTFILE, "POSTFILE"}, {PLOTFILE, "PLOTFILE"},
        {SEASONHR, "SEASONHR"}, {RANKFILE, "RANKFILE"}, {MAXDAILY, "MAXDAILY"},
        {MXDYBYYR, "MXDYBYYR"}, {MAXDCONT, "MAXDCONT"},
    }};
    int set = 0;
    for (bool off : s.out.L_NOHEADER) set += off ? 1 : 0;
    if (set > 6) return;
    for (std::size_t k = 0; k < KINDS.size(); ++k) {
        if (s.out.L_NOHEADER[k] && !given(s, KINDS[k].first)) r.error("164", KINDS[k].second);
    }
}

// Names and units of the short-term plot files against those of the
// other options, for every group and period. The outcome of an entry
// depends on its name and unit alone, so it is worked out once for each
// distinct pair: the list of (group, period) whose comparisons conflict.
void plot_files_across_options(Record& r)
{
    const State& s = r.s;
    const Output& u = s.out;
    const int ngrp = s.grp.NUMGRP, nave = s.opt.NUMAVE;
    auto conflicts_of = [&](const Text<200>& name, int unit) {
        std::vector<std::pair<int, int>> found;
        for (int g = 1; g <= ngrp; ++g) {
            for (int p = 1; p <= nave; ++p) {
                FileCheck c(name, unit);
                if (c.against(u.PSTFIL(g, p), u.IPSUNT(g, p)) &&
                    c.against(u.THRFIL(g, p), u.IMXUNT(g, p)) &&
                    c.against(u.ANNPST(g), u.IAPUNT(g)) && c.against(u.ANNPLT(g), u.IPPUNT(g)))
                    continue;
                found.emplace_back(g, p);
            }
        }
        return found;
    };
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> known;
    for (int n = 1; n <= u.NHIVAL; ++n) {
        for (int pg = 1; pg <= ngrp; ++pg) {
            for (int pp = 1; pp <= nave; ++pp) {
                const Text<200>& name = u.PLTFIL(n, pg, pp);
                const int unit = u.IPLUNT(n, pg, pp);
                const std::string key = std::string(name.view()) + std::to_string(unit);
                auto it = known.find(key);
                if (it == known.end()) it = known.emplace(key, conflicts_of(name, unit)).first;
                for (const auto& [g, p] : it->second) {
                    const int hours = s.opt.KAVE(p);
                    r.error("555", g > 999 ? r.detail("(\"999+ \",I3)", {hours})
                                           : r.detail("(I4,1X,I3)", {g, hours}));
                }
            }
        }
    }
}

}  // namespace

void outqa(State& s)
{
    Record r(s, "OUTQA");
    if (!given(s, STARTING)) r.error("130", "STARTING");
    something_to_report(r);
    tables_of_every_period(r);
    excluded_options(r);
    exponential_values(r);
    headers_of_absent_files(r);
    plot_files_across_options(r);
}

}  // namespace plumex
