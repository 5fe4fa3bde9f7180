// The high-value tables of one output type: the receptor tables of every
// selected rank, the highest value of each rank over all receptors (for the
// result summary) and, for the first output type, the EV block of the
// event file in the temporary event file: one event per averaging period,
// group and selected rank, at the receptor and date of that value.
#include <algorithm>
#include <string>
#include <vector>

#include "common/text_io.hpp"
#include "plumex/framework/errhdl.hpp"
#include "plumex/output/reports.hpp"
#include "plumex/hourloop/tables.hpp"

namespace plumex {

namespace {

constexpr int MAX_NAMED = 999;  // largest rank or group index an event name holds

// The maximum of each selected rank (position j of the list) over all
// receptors, the lower receptor on ties.
void rank_maxima(State& s, const std::vector<int>& ranks, int igrp, int iave, int ityp)
{
    Results& r = s.res;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        const int j = static_cast<int>(k) + 1, n = ranks[k];
        for (int irec = 1; irec <= s.rec.NUMREC; ++irec) {
            const double v = r.HIVALU(irec, n, igrp, iave, ityp);
            if (!(v > r.HMAX(j, igrp, iave, ityp))) continue;
            r.HMAX(j, igrp, iave, ityp) = v;
            r.HMDATE(j, igrp, iave, ityp) = r.NHIDAT(irec, n, igrp, iave, ityp);
            r.HMCLM(j, igrp, iave, ityp) = r.HCLMSG(irec, n, igrp, iave, ityp);
            r.HMLOC(j, igrp, iave, ityp) = irec;
        }
    }
}

// The EVENTPER and EVENTLOC records of position j (rank n).
void write_event(State& s, int n, int j, int igrp, int iave)
{
    const Results& r = s.res;
    const Receptors& rc = s.rec;
    const int unit = s.fil.ITEVUT;
    const int kave = s.opt.KAVE(iave);
    const int loc = r.HMLOC(j, igrp, iave, 1);
    int group = igrp;
    if (igrp > MAX_NAMED) {
        s.rs.DUMMY = igrp > 9999 ? common::write_text<12>(s.io.formats, "(I2.2,'hr',1X,'IG>9999')", {kave})
                                 : common::write_text<12>(s.io.formats, "(I2.2,'hr',1X,'IG=',I4)", {kave, igrp});
        errhdl(s, s.rs.PATH.view(), "PRTNHI", "W", "235", s.rs.DUMMY.view());
        group = MAX_NAMED;
    }
    const int period = kave <= 24 ? kave : kave / 10;
    const Text<10> name = common::write_text<10>(s.io.formats, "(A1,I3.3,A1,I2.2,I3.3)",
                                                 {"H", std::min(n, MAX_NAMED), "H", period, group});
    s.io.put(unit, "(3X,'EVENTPER',1X,A10,1X,I3,2X,A8,3X,I8.8,1X,F17.5)",
             {name.view(), kave, s.grp.GRPID(igrp).view(), r.HMDATE(j, igrp, iave, 1),
              r.HMAX(j, igrp, iave, 1)});
    const bool at = loc != 0;
    s.io.put(unit, "(3X,'EVENTLOC',1X,A10,1X,'XR= ',F15.6,' YR= ',F15.6,3(1X,F10.4))",
             {name.view(), at ? rc.AXR(loc) : 0.0, at ? rc.AYR(loc) : 0.0, at ? rc.AZELEV(loc) : 0.0,
              at ? rc.AZHILL(loc) : 0.0, at ? rc.AZFLAG(loc) : 0.0});
}

}  // namespace

void prtnhi(State& s)
{
    const int ityp = s.opt.ITYP;
    const bool events = ityp == 1;
    if (events) s.io.put(s.fil.ITEVUT, "('EV STARTING')");
    for (int iave = 1; iave <= s.opt.NUMAVE; ++iave) {
        const std::vector<int> iwhp = selected_ranks(s, iave);  // ascending
        if (iwhp.empty()) continue;
        for (int n : iwhp) sprtht(s, n, iave);
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) {
            rank_maxima(s, iwhp, igrp, iave, ityp);
            if (!events) continue;
            for (std::size_t k = 0; k < iwhp.size(); ++k) {
                write_event(s, iwhp[k], static_cast<int>(k) + 1, igrp, iave);
            }
        }
    }
    if (events) s.io.put(s.fil.ITEVUT, "('EV FINISHED')");
}

}  // namespace plumex
