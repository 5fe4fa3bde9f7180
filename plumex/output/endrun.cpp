// End of a normal run: the PERIOD/ANNUAL averages, their ten highest
// values by group, and the report driver that prints the result tables and
// writes the end-of-run files in their fixed order.
#include <algorithm>

#include "plumex/output/output.hpp"
#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

bool design_values(const State& s)
{
    const Options& o = s.opt;
    return (o.PM25AVE && o.NUMAVE == 1) || (o.NO2AVE && o.NUMAVE >= 1) || (o.SO2AVE && o.NUMAVE >= 1);
}

// Calls the writer once for each output type, ITYP = 1 .. NUMTYP.
template <class F>
void each_type(State& s, F&& writer)
{
    for (s.opt.ITYP = 1; s.opt.ITYP <= s.opt.NUMTYP; ++s.opt.ITYP) writer();
}

// A writer that may also write the summary file: the report first, then,
// with SUMMFILE, the summary file, type by type.
void report_and_summary(State& s, void (*writer)(State&, int))
{
    each_type(s, [&] {
        writer(s, s.fil.IOUNIT);
        if (s.out.SUMMFILE) writer(s, s.fil.ISUMUNT);
    });
}

}  // namespace

void perave(State& s)
{
    Options& o = s.opt;
    const Results& r = s.res;
    // The hours that carry values; under SCIM the deposition totals of the
    // sampled hours are scaled up to every hour read.
    const double valid = static_cast<double>(r.IANHRS - r.IANCLM - r.IANMSG);
    const double read = o.SCIM ? r.NSKIPTOT : r.IANHRS;
    for (o.ITYP = 1; o.ITYP <= o.NUMTYP; ++o.ITYP) {
        // With no valid hour the sums are zero as well: nothing to divide.
        if (valid == 0.0) continue;
        const bool conc = o.OUTTYP(o.ITYP) == "CONC";
        if (!conc && !o.SCIM) continue;
        const double scale = read / valid;
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
            const auto v = s.res.ANNVAL.column(igrp, o.ITYP);
            const std::size_t n = std::min(v.size(), static_cast<std::size_t>(std::max(s.rec.NUMREC, 0)));
            for (std::size_t i = 0; i < n; ++i) {
                if (conc) v[i] /= valid;
                else v[i] *= scale;
            }
        }
    }
}

void hiper(State& s)
{
    Results& r = s.res;
    const int ityp = s.opt.ITYP;
    for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
        enter_top_ten(r.AMXVAL.column(igrp, ityp), r.IMXLOC.column(igrp, ityp),
                      receptor_values(s, r.ANNVAL.column(igrp, ityp)));
    }
}

void output(State& s)
{
    const Options& o = s.opt;
    const Output& u = s.out;
    s.rs.PATH = "OU";
    if (o.PERIOD || o.ANNUAL) each_type(s, [&] { prtann(s); });

    if (design_values(s)) {
        each_type(s, [&] { prtpm25(s); });
        maxpm25(s);
    } else if (u.NHIVAL > 0) {
        each_type(s, [&] { prtnhi(s); });
    } else if (s.ctl.EVENTS) {
        // An empty EV pathway for the event file.
        s.io.put(s.fil.ITEVUT, "('EV STARTING')");
        s.io.put(s.fil.ITEVUT, "('EV FINISHED')");
    }

    if (s.sz.NMXVAL > 0) each_type(s, [&] { prtmax(s); });
    if (o.PERIOD || o.ANNUAL || u.NHIVAL > 0) report_and_summary(s, prtsum);
    if ((o.PM25AVE || o.NO2AVE || o.SO2AVE) && u.NHIVAL > 0) report_and_summary(s, prtpm25sum);
    if (u.SEASONHR) shout(s);
    if (u.RKFILE) each_type(s, [&] { rankfl(s); });
}

}  // namespace plumex
