// The hourly source loop.
#include "plumex/sources/calc.hpp"

namespace plumex {

void calc(State& s, Work& w, const SourceDrivers& d)
{
    s.rs.PATH = "CN";
    s.ctl.METHDR = true;
    // The release-height temperature of a source that no met routine has
    // seen yet is the hour's surface value.
    w.TA = s.met.TA;
    std::array<bool, NUM_SOURCE_TYPES> done{};  // by type: a source of it computed this hour
    for (w.ISRC = 1; w.ISRC <= s.src.NUMSRC; ++w.ISRC) {
        const SourceKind k = s.src.SRCKIND(w.ISRC);
        if (d.computes && !d.computes(s, w.ISRC)) continue;
        if (k != SourceKind::other) {
            const std::size_t i = type_index(k);
            if (!(SOURCE_TYPES[i].together && done[i])) d.by_kind[i](s, w);
            done[i] = true;
        }
        if (s.msg.RUNERR) break;
    }
    const Options& o = s.opt;
    if (s.bg.L_BACKGRND && !(o.ARM2 || o.OLM || o.PVMRM)) {
        for (int igrp = 1; igrp <= s.grp.NUMGRP; ++igrp) d.background(s, igrp);
    }
}

}  // namespace plumex
