// A state for the plume and plume-layer routines: the shared state fixture
// with the starting values and the model options' defaults, the source
// arrays of a few sources (source 1 current, a POINT source), the hour's
// grids set from functions of height, and a Work sized for the run.
#pragma once

#include <array>
#include <string>

#include "fixture.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/plume/work.hpp"

namespace plumex_test {

// The output types of the run, in their order, with their default factors
// (1e6 for the concentration, 3600 for the deposition types); EMIFAC must
// be allocated.
inline void output_types(plumex::Options& o, bool conc, bool depos, bool ddep, bool wdep)
{
    o.CONC = conc;
    o.DEPOS = depos;
    o.DDEP = ddep;
    o.WDEP = wdep;
    o.NUMTYP = 0;
    if (conc) o.EMIFAC(++o.NUMTYP) = 1.0e6;
    for (bool on : {depos, ddep, wdep}) {
        if (on) o.EMIFAC(++o.NUMTYP) = 3600.0;
    }
}

class PhysicsTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        plumex::Sources& c = s->src;
        plumex::Deposition& d = s->dep;
        const int nsrc = 3;
        const int npd = 4;
        s->sz.NSRC = nsrc;
        s->sz.NPDMAX = npd;
        for (plumex::Array<double>* a : {&c.AXS, &c.AYS, &c.AZS, &c.AHS, &d.PDIFF, &d.PDIFFW,
                                         &d.RCLI, &d.HENRY, &d.FINEMASS}) {
            ASSERT_TRUE(a->allocate({nsrc}));
        }
        ASSERT_TRUE(c.SRCTYP.allocate({nsrc}));
        ASSERT_TRUE(c.SRCKIND.allocate({nsrc}));
        ASSERT_TRUE(c.SRCID.allocate({nsrc}));
        ASSERT_TRUE(c.NDXSTK.allocate({nsrc}));
        ASSERT_TRUE(c.L_FLATSRC.allocate({nsrc}));
        ASSERT_TRUE(d.L_METHOD2.allocate({nsrc}));
        ASSERT_TRUE(d.INPD.allocate({nsrc}));
        plumex::varini(*s);
        s->opt.SVMIN = 0.2;
        s->opt.WSMIN = 0.2828;
        s->opt.FRANMAX = 1.0;
        s->opt.SZCOEF = 2.15;
        s->rs.PATH = "CN";
        for (int i = 1; i <= nsrc; ++i) {
            c.SRCTYP(i) = "POINT";
            c.SRCKIND(i) = plumex::SourceKind::point;
        }
        plumex::size_work(*s, w);
        w.ISRC = 1;
    }

    // Sets every level of the grid g to f(height).
    template <class F>
    void grid(std::array<double, plumex::MXGLVL>& g, F f)
    {
        for (std::size_t i = 0; i < g.size(); ++i) g[i] = f(s->met.GRIDHT[i]);
    }

    // Hour flags: a stable hour, a convective hour with mixing height zi,
    // or an hour that is neither.
    void stable_hour(double zi)
    {
        s->met.STABLE = true;
        s->met.UNSTAB = false;
        s->met.ZI = zi;
    }
    void convective_hour(double zi)
    {
        s->met.STABLE = false;
        s->met.UNSTAB = true;
        s->met.ZI = zi;
    }
    void neither_hour()
    {
        s->met.STABLE = false;
        s->met.UNSTAB = false;
    }

    // Opens the model debug file, and reads it back after the Work's
    // records have been flushed to it.
    void open_debug()
    {
        open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
    }
    std::vector<std::string> debug_lines()
    {
        plumex::flush(*s, w.sink);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));
        return read_lines(dir / "debug.out");
    }

    plumex::Work w;
};

}  // namespace plumex_test
