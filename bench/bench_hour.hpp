// The run and the hour of the plume benchmarks: a run of one stack, and a
// stable hour (mixing height 300 m) or a convective one (1200 m) with grids
// set from functions of height.
#pragma once

#include <cmath>
#include <cstddef>

#include "plumex/framework/allocate.hpp"
#include "plumex/framework/schemes.hpp"
#include "plumex/framework/state.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/met/grid.hpp"

namespace bench {

// A run of one stack, one group, one averaging period and concentration
// alone over nrec receptors, with nsec building sectors (0: no building
// arrays), the model options' defaults and no emission factors; false
// when the arrays cannot be allocated.
inline bool size_one_stack(plumex::State& s, int nrec, int nsec)
{
    plumex::varini(s);
    plumex::Sizes& z = s.sz;
    z.NSRC = 1;
    z.NREC = nrec;
    z.NGRP = 1;
    z.NAVE = 1;
    z.NTYP = 1;
    z.NSEC = nsec;
    plumex::allsetup(s);
    s.src.NUMSRC = 1;
    s.rec.NUMREC = nrec;
    s.grp.NUMGRP = 1;
    s.opt.NUMAVE = 1;
    s.opt.NUMTYP = 1;
    s.opt.KAVE(1) = 1;
    s.opt.CONC = true;
    s.opt.EMIFAC(1) = 1.0e6;
    plumex::allresult(s);
    if (z.ALLOC_ERR) return false;
    s.opt.SVMIN = 0.2;
    s.opt.WSMIN = 0.2828;
    s.opt.FRANMAX = 1.0;
    s.opt.SZCOEF = 2.15;
    s.calc.MAXDIST = 1.0e20;
    s.rs.PATH = "CN";
    plumex::decode_schemes(s);
    return true;
}

// The one stack of that run (60 m, 100 g/s, 15 m/s, 2.5 m across; its exit
// temperature and the rest are each benchmark's own) in group 1, and the
// receptors on an nx x nx grid of 100 m spacing centred on it.
inline void place_stack_and_grid(plumex::State& s, int nx)
{
    plumex::Sources& c = s.src;
    c.SRCKIND(1) = plumex::SourceKind::point;
    c.URBSRC(1) = "N";
    c.AHS(1) = 60.0;
    c.AQS(1) = 100.0;
    c.AVS(1) = 15.0;
    c.ADS(1) = 2.5;
    c.NDXSTK(1) = plumex::locate(s.met.GRIDHT, 1, plumex::MXGLVL, 60.0);
    s.grp.IGROUP(1, 1) = 1;
    const double corner = -50.0 * (nx - 1);
    for (int i = 0; i < nx * nx; ++i) {
        s.rec.AXR(i + 1) = corner + 100.0 * (i % nx);
        s.rec.AYR(i + 1) = corner + 100.0 * (i / nx);
    }
}

inline void set_hour(plumex::State& s, bool stable)
{
    plumex::Met& m = s.met;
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
    m.PTATZI = 295.0;
    m.UAVG = 3.0;
    m.SWAVG = stable ? 0.12 : 1.0;
    for (std::size_t i = 0; i < plumex::MXGLVL; ++i) {
        const double z = m.GRIDHT[i];
        m.GRIDWS[i] = 1.0 + 0.8 * std::log1p(z);
        m.GRIDWD[i] = 250.0 + 0.01 * z;
        m.GRIDSV[i] = 0.4 + 0.0002 * z;
        m.GRIDSW[i] = stable ? 0.1 + 0.0001 * z : 0.8;
        m.GRIDTG[i] = stable ? 0.02 : (z < m.ZI ? 0.0 : 0.01);
        m.GRIDPT[i] = 290.0 + m.GRIDTG[i] * z;
    }
}

}  // namespace bench
