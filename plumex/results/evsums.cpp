// The sums of an event-only run.
#include "plumex/results/evsums.hpp"

namespace plumex {

void ev_sumval(State& s, const Work& w)
{
    Events& ev = s.ev;
    const int g = ev.IDXEV(ev.IEVENT), hour = s.met.IHOUR, isrc = w.ISRC;
    const double v = w.HRVAL[0];
    // Assigned where the sums below add: a second delivery for the same hour and source would
    // replace this value but count twice in the sums.
    ev.HRVALS(hour, isrc) = v;
    ev.EV_AVEVAL(isrc) += v;
    ev.GRPAVE(g) += v;
    ev.GRPVAL(g, hour) += v;
}

void ev_sumback(State& s)
{
    Events& ev = s.ev;
    const int g = ev.IDXEV(ev.IEVENT), hour = s.met.IHOUR;
    if (!s.grp.GRP_BACK(g)) return;
    // EV_BGCONC is indexed from 0, so IHOUR 24 reads element 23.
    const double b = ev.EV_BGCONC.at(static_cast<std::size_t>(hour - 1));
    ev.GRPVAL(g, hour) += b;
    ev.BACKHR(g, hour) += b;
    ev.GRPAVE(g) += b;
    s.res.BACKAVE(g) += b;
}

}  // namespace plumex
