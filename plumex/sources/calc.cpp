// The hourly source loop.
#include "plumex/sources/calc.hpp"

#include "plumex/results/sums.hpp"
#include "plumex/sources/pcalc.hpp"
#include "plumex/sources/sources.hpp"
#include "plumex/sources/vcalc.hpp"

namespace plumex {

const SourceDrivers& source_drivers()
{
    static const SourceDrivers drivers{pcalc, vcalc, acalc, ocalc, bl_calc, sumback};
    return drivers;
}

void calc(State& s, Work& w, const SourceDrivers& d)
{
    s.rs.PATH = "CN";
    s.ctl.METHDR = true;
    // The release-height temperature of a source that no met routine has
    // seen yet is the hour's surface value.
    w.TA = s.met.TA;
    bool blines_done = false;
    for (w.ISRC = 1; w.ISRC <= s.src.NUMSRC; ++w.ISRC) {
        switch (s.src.SRCKIND(w.ISRC)) {
        case SourceKind::point:
        case SourceKind::pointcap:
        case SourceKind::pointhor: d.point(s, w); break;
        case SourceKind::volume: d.volume(s, w); break;
        case SourceKind::area:
        case SourceKind::areapoly:
        case SourceKind::areacirc:
        case SourceKind::line: d.area(s, w); break;
        case SourceKind::openpit: d.openpit(s, w); break;
        case SourceKind::buoyline:
            if (!blines_done) {
                d.buoyline(s, w);
                blines_done = true;
            }
            break;
        case SourceKind::other: break;
        }
        if (s.msg.RUNERR) break;
    }
    const Options& o = s.opt;
    if (s.bg.L_BACKGRND && !(o.ARM2 || o.OLM || o.PVMRM)) {
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) d.background(s, igrp);
    }
}

}  // namespace plumex
