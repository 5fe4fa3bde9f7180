// A state whose result arrays are allocated as a run's would be, through
// the setup and result allocation, for the tests of the group sums, the
// ranked tables and the evaluation file.
#pragma once

#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/allocate.hpp"
#include "plumex/plume/work.hpp"

namespace plumex_test {

struct RunSize {
    int rec = 1, grp = 1, typ = 1, src = 1;
    std::vector<int> kave{1};  // the averaging periods, in hours
    int nhival = 0, nmxval = 0, narc = 0, nqf = 0, nbf = 0, nurb = 0;
    bool period = false, annual = false, seasonhr = false, background = false;
};

class ResultsTest : public StateTest {
protected:
    void size(const RunSize& r)
    {
        plumex::Sizes& z = s->sz;
        z.NSRC = r.src;
        z.NREC = r.rec;
        z.NGRP = r.grp;
        z.NAVE = static_cast<int>(r.kave.size());
        z.NTYP = r.typ;
        z.NARC = r.narc;
        z.NQF = r.nqf;
        z.NBF = r.nbf;
        z.NURB = r.nurb;
        s->bg.L_BACKGRND = r.background;
        plumex::allsetup(*s);
        ASSERT_FALSE(z.ALLOC_ERR);
        s->src.NUMSRC = r.src;
        s->rec.NUMREC = r.rec;
        s->rec.NUMARC = r.narc;
        s->grp.NUMGRP = r.grp;
        s->opt.NUMAVE = z.NAVE;
        s->opt.NUMTYP = r.typ;
        for (int a = 1; a <= z.NAVE; ++a) {
            s->opt.KAVE(a) = r.kave[static_cast<std::size_t>(a - 1)];
            s->out.IMXVAL(a) = r.nmxval;
        }
        for (int t = 1; t <= r.typ; ++t) s->opt.EMIFAC(t) = 1.0;
        s->out.NHIVAL = r.nhival;
        s->opt.PERIOD = r.period;
        s->opt.ANNUAL = r.annual;
        s->out.SEASONHR = r.seasonhr;
        plumex::allresult(*s);
        ASSERT_FALSE(z.ALLOC_ERR);
        plumex::size_work(*s, w);
    }

    plumex::Work w;
};

}  // namespace plumex_test
