// The METEOR debug file.
#include "plumex/plume/metdeb.hpp"

#include <cmath>
#include <cstddef>

#include "common/nint.hpp"
#include "plumex/plume/debug_record.hpp"
#include "plumex/plume/plume_class.hpp"

namespace plumex {

namespace {

using F = DebugFormat;

constexpr double WIDEST_DISTANCE = 999999.0;  // the distance column's largest magnitude

void hour_block(const State& s, Work& w, int unit)
{
    const Met& m = s.met;
    dbg_rec(s, w.sink, unit, F::met_hour,
            {m.IYR, m.IMONTH, m.IDAY, m.IHOUR, m.ZI, w.TA, m.USTAR, m.WSTAR, m.OBULEN, m.SFCZ0,
             m.THSTAR, m.UAVG, m.SVAVG, m.SWAVG, m.UATZI, m.SVATZI, m.SWATZI, m.VPTGZI});
    dbg_rec(s, w.sink, unit, F::met_grid_head);
    // Levels count from 1 but the grid arrays from 0, so level 1 reads element 0.
    for (int level = MXGLVL; level >= 1; --level) {
        const auto i = static_cast<std::size_t>(level - 1);
        dbg_rec(s, w.sink, unit, F::met_grid_row,
                {level, m.GRIDHT[i], m.GRIDWD[i], m.GRIDWS[i], m.GRIDSV[i], m.GRIDSW[i], m.GRIDPT[i],
                 m.GRIDTG[i]});
    }
    dbg_rec(s, w.sink, unit, F::met_effective_head);
    // The state is const here, so METHDR stays set; this flag in the sink stops the next
    // evaluation from writing the block again.
    w.sink.methdr_written = true;
}

// The distance column: X to the nearest metre, held to its seven columns.
int distance_column(double x)
{
    // Checked before rounding, so a huge distance does not reach the conversion to int: 1250.4
    // gives 1250, 2.5e7 gives 999999 and -2.5e7 gives -999999, whose sign takes the seventh
    // column.
    if (std::abs(x) > WIDEST_DISTANCE) return x >= 0.0 ? 999999 : -999999;
    return common::nint(x);
}

}  // namespace

void metdeb(const State& s, Work& w)
{
    const int unit = s.fil.DBMUNT;
    // Comes before the evaluation line, so that the column heads stand above the first values.
    if (s.ctl.METHDR && !w.sink.methdr_written) hour_block(s, w, unit);
    const int rec = w.IREC;
    const int dist = distance_column(w.X);
    // PPF matters only for a plume that is not stable: 1 or more leaves just the penetrated
    // values, 0 or less the direct and indirect ones, while 0.3 reaches the last branch and writes
    // all nine.
    if (plume_class(s, w) == PlumeClass::stable) {
        dbg_rec(s, w.sink, unit, F::met_stable, {rec, dist, w.UEFF, w.SVEFF, w.SWEFF});
    } else if (w.PPF >= 1.0) {
        dbg_rec(s, w.sink, unit, F::met_penetrated, {rec, dist, w.UEFF3, w.SVEFF3, w.SWEFF3});
    } else if (w.PPF <= 0.0) {
        dbg_rec(s, w.sink, unit, F::met_direct,
                {rec, dist, w.UEFFD, w.SVEFFD, w.SWEFFD, w.UEFFN, w.SVEFFN, w.SWEFFN});
    } else {
        dbg_rec(s, w.sink, unit, F::met_all,
                {rec, dist, w.UEFFD, w.SVEFFD, w.SWEFFD, w.UEFFN, w.SVEFFN, w.SWEFFN, w.UEFF3,
                 w.SVEFF3, w.SWEFF3});
    }
}

}  // namespace plumex
