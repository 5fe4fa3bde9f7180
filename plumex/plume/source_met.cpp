// The meteorology a source is computed with and where its receptor stands.
#include "plumex/plume/source_met.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace plumex {

namespace {

using Grid = std::array<double, MXGLVL>;

void copy_column(const Array<double>& from, int iurb, Grid& to)
{
    const std::span<const double> c = from.column(iurb);
    std::copy(c.begin(), c.end(), to.begin());
}

void rural_met(State& s)
{
    Met& m = s.met;
    m.URBSTAB = false;
    m.ZI = m.ZIRUR;
    m.GRIDSV = m.GRDSVR;
    m.GRIDSW = m.GRDSWR;
    m.GRIDTG = m.GRDTGR;
    m.GRIDPT = m.GRDPTR;
    m.OBULEN = m.RUROBULEN;
    m.USTAR = m.RURUSTR;
}

void urban_boundary_layer(State& s, int iurb)
{
    Met& m = s.met;
    const Urban& u = s.urb;
    m.URBSTAB = true;
    m.ZI = std::max(u.ZIURB(iurb), m.ZIMECH);
    copy_column(u.GRDSVU, iurb, m.GRIDSV);
    copy_column(u.GRDSWU, iurb, m.GRIDSW);
    copy_column(u.GRDTGU, iurb, m.GRIDTG);
    copy_column(u.GRDPTU, iurb, m.GRIDPT);
    m.OBULEN = std::abs(u.URBOBULEN(iurb));
    m.USTAR = u.URBUSTR(iurb);
}

}  // namespace

bool urban_met(State& s, Work& w, std::string_view modnam)
{
    const Urban& u = s.urb;
    // The hour's grids may change here: values the memo tables kept from
    // other grids are forgotten.
    if (u.URBAN) w.memo.clear();
    if (w.URBSRC_Y) {
        int iurb = 0;
        for (int i = 1; i <= u.NUMURB; ++i) {
            if (u.IURBGRP(w.ISRC, i) == 1) {
                iurb = i;
                break;
            }
        }
        if (iurb == 0) {
            // Without an area there are no urban values to take: the
            // source cannot be computed, and neither can the run.
            w.sink.message(s.rs.PATH.view(), modnam, 'E', "407", s.src.SRCID(w.ISRC).view());
            w.sink.runerr = true;
            return false;
        }
        w.IURB = iurb;
        if (s.met.STABLE || u.L_MORNINGTRANS(iurb)) {
            urban_boundary_layer(s, iurb);
        } else {
            rural_met(s);
        }
    } else if (u.URBAN) {
        rural_met(s);
    } else {
        s.met.URBSTAB = false;
    }
    return true;
}

int geometry_index(const State& s, int irec) { return s.sz.EVONLY ? s.ev.IEVENT : irec; }

}  // namespace plumex
