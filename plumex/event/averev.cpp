// The averages of an event of an event-only run, by the rule of the normal
// run's short-term averages.
#include "plumex/event/evreport.hpp"

#include "plumex/results/sums.hpp"

namespace plumex {

namespace {

// The HR_AVERAGE line of the first NO2 debug file that is on.
void debug_average(State& s, int igrp)
{
    const Control& c = s.ctl;
    const Events& e = s.ev;
    const int iev = e.IEVENT;
    int unit = 0;
    std::string_view fmt;
    if (c.OLMDEBUG) {
        unit = s.fil.OLMDBG;
        fmt = "(1x,i8.8,i6,2x,a10,1x,i4,2x,a8,8x,i2.2,'HR_AVERAGE',122x,e12.5)";
    } else if (c.ARM2DEBUG) {
        unit = s.fil.ARM2DBG;
        fmt = "(1x,i8.8,i6,2x,a10,1x,i4,2x,a8,8x,i2.2,'HR_AVERAGE',55x,e12.5)";
    } else if (c.PVMRMDBG) {
        unit = s.fil.PVMDBG;
        fmt = "(21x,i8.8,i6,4x,a10,2x,i4,2x,a8,8x,i2.2,'HR_AVERAGE',175x,e12.5)";
    } else {
        return;
    }
    s.io.put(unit, fmt,
             {s.met.KURDAT, iev, e.EVNAME(iev).view(), e.EVAPER(iev), s.grp.GRPID(igrp).view(),
              e.EVAPER(iev), e.GRPAVE(igrp)});
}

}  // namespace

void averev(State& s)
{
    Events& e = s.ev;
    const int iev = e.IEVENT;
    if (!s.opt.CONC || e.EVAPER(iev) == 1) return;
    const int igrp = e.IDXEV(iev);
    const double divisor = average_divisor(e.EV_NUMHRS, e.EV_NUMCLM, e.EV_NUMMSG);
    for (int isrc = 1; isrc <= s.src.NUMSRC; ++isrc) {
        if (s.grp.IGROUP(isrc, igrp) == 1) e.EV_AVEVAL(isrc) /= divisor;
    }
    e.GRPAVE(igrp) /= divisor;
    if (s.grp.GRP_BACK(igrp)) s.res.BACKAVE(igrp) /= divisor;
    debug_average(s, igrp);
}

}  // namespace plumex
