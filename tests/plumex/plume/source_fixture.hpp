// A run sized for the source drivers: the result arrays of the results
// fixture, the physics constants and the model options' defaults, the
// hour's meteorology (a stable or a convective hour with grids set from
// functions of height, wind from the west), and point, volume and
// area-type sources, receptors and groups set directly.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../physics_fixture.hpp"
#include "../results/results_fixture.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/met/grid.hpp"

namespace plumex_test {

// The corners of a polygon, in order.
using Corners = std::vector<std::array<double, 2>>;

class SourceTest : public ResultsTest {
protected:
    // Sizes the run; the NO2 method (OLM, PVMRM) is chosen first because
    // it decides which stores exist. Every source is in group 1.
    void size_run(const RunSize& r, bool olm = false, bool pvmrm = false)
    {
        s->opt.OLM = olm;
        s->opt.PVMRM = pvmrm;
        plumex::varini(*s);  // constants and switches; the arrays come next
        size(r);
        plumex::Options& o = s->opt;
        o.SVMIN = 0.2;
        o.WSMIN = 0.2828;
        o.FRANMAX = 1.0;
        o.SZCOEF = 2.15;
        o.POLLUT = "OTHER";
        s->calc.MAXDIST = 1.0e20;
        s->rs.PATH = "CN";
        types(true, false, false, false);
        for (int i = 1; i <= r.src; ++i) {
            s->grp.IGROUP(i, 1) = 1;
            s->src.URBSRC(i) = "N";
            char id[12];
            std::snprintf(id, sizeof id, "S%d", i);
            s->src.SRCID(i) = id;
        }
        plumex::decode_schemes(*s);  // no emission factors
        s->met.KURDAT = 21070112;
        s->met.IMONTH = 7;
        s->met.IDAY = 1;
        s->met.IHOUR = 12;
    }

    void types(bool conc, bool depos, bool ddep, bool wdep)
    {
        output_types(s->opt, conc, depos, ddep, wdep);
    }

    // The hour: stable (mixing height 300 m) or convective (1200 m), with
    // the wind from wd degrees.
    void hour(bool stable, double wd = 270.0)
    {
        plumex::Met& m = s->met;
        m.STABLE = stable;
        m.UNSTAB = !stable;
        m.ZI = stable ? 300.0 : 1200.0;
        m.ZIMECH = 300.0;
        m.USTAR = 0.3;
        m.WSTAR = stable ? 0.0 : 1.5;
        m.OBULEN = stable ? 80.0 : -40.0;
        m.SFCZ0 = 0.1;
        m.TA = 288.0;
        m.VPTGZI = 0.01;
        m.PTATZI = 290.0 + (stable ? 0.02 : 0.0) * m.ZI;
        m.UAVG = 3.0;
        m.SWAVG = stable ? 0.12 : 1.0;
        m.SVAVG = 0.5;
        for (std::size_t i = 0; i < plumex::MXGLVL; ++i) {
            const double z = m.GRIDHT[i];
            m.GRIDWS[i] = 1.0 + 0.8 * std::log1p(z);
            m.GRIDWD[i] = wd;
            m.GRIDSV[i] = 0.4 + 0.0002 * z;
            m.GRIDSW[i] = stable ? 0.1 + 0.0001 * z : 0.8;
            m.GRIDTG[i] = stable ? 0.02 : (z < m.ZI ? 0.0 : 0.01);
            m.GRIDPT[i] = 290.0 + m.GRIDTG[i] * z;
            m.GRIDEPS[i] = 0.001;
        }
        m.GRDSVR = m.GRIDSV;
        m.GRDSWR = m.GRIDSW;
        m.GRDTGR = m.GRIDTG;
        m.GRDPTR = m.GRIDPT;
        m.ZIRUR = m.ZI;
        m.RURUSTR = m.USTAR;
        m.RUROBULEN = m.OBULEN;
    }

    // Source i: a stack of type kind at (x, y) with release height hs,
    // rate qs (g/s), exit temperature ts (K), velocity vs and diameter ds.
    void point(int i, plumex::SourceKind kind, double x, double y, double hs, double qs = 100.0,
               double ts = 400.0, double vs = 15.0, double ds = 2.0)
    {
        place(i, kind, x, y, hs, qs);
        plumex::Sources& c = s->src;
        c.ATS(i) = ts;
        c.AVS(i) = vs;
        c.ADS(i) = ds;
        c.ADSFACT(i) = 1.0;
    }

    // Source i: a volume source with release height hs and initial sizes.
    void volume(int i, double x, double y, double hs, double syinit, double szinit, double qs = 10.0)
    {
        place(i, plumex::SourceKind::volume, x, y, hs, qs);
        s->src.ASYINI(i) = syinit;
        s->src.ASZINI(i) = szinit;
    }

    // Source i of type kind at (x, y), release height hs, rate qs.
    void place(int i, plumex::SourceKind kind, double x, double y, double hs, double qs)
    {
        plumex::Sources& c = s->src;
        c.SRCKIND(i) = kind;
        c.AXS(i) = x;
        c.AYS(i) = y;
        c.AHS(i) = hs;
        c.AQS(i) = qs;
        c.NDXSTK(i) = plumex::locate(s->met.GRIDHT, 1, plumex::MXGLVL, hs);
    }

    // Source i of type kind with the corners c (closed here), the side
    // lengths xinit, yinit, release height 2 m and rate q per unit area.
    void area(int i, plumex::SourceKind kind, const Corners& c, double xinit, double yinit, double q = 1.0e-3)
    {
        place(i, kind, c[0][0], c[0][1], 2.0, q);
        plumex::Sources& src = s->src;
        const int n = static_cast<int>(c.size());
        double cx = 0.0, cy = 0.0;
        for (int j = 1; j <= n + 1; ++j) {
            const auto& p = c[static_cast<std::size_t>((j - 1) % n)];
            src.AXVERT(j, i) = p[0];
            src.AYVERT(j, i) = p[1];
            if (j <= n) {
                cx += p[0] / n;
                cy += p[1] / n;
            }
        }
        src.NVERTS(i) = n;
        src.AXCNTR(i) = cx;
        src.AYCNTR(i) = cy;
        src.AXINIT(i) = xinit;
        src.AYINIT(i) = yinit;
        src.ASZINI(i) = 1.0;
    }

    void receptor(int i, double x, double y, double zflag = 0.0)
    {
        s->rec.AXR(i) = x;
        s->rec.AYR(i) = y;
        s->rec.AZFLAG(i) = zflag;
    }

    // The sum of group g, first averaging period, output type t at
    // receptor i.
    double sum(int i, int t = 1, int g = 1) const { return s->res.AVEVAL(i, g, 1, t); }
};

}  // namespace plumex_test
