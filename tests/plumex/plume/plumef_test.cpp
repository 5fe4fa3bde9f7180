// The integrand of the area integrals: the depletion it takes or
// recomputes, the lid and settled height of each plume class, the sizes it
// sums and the lateral fraction it applies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plumex/plume/iblval.hpp"
#include "plumex/plume/heff.hpp"
#include "plumex/plume/plumef.hpp"
#include "plumex/plume/pwidth.hpp"
#include "source_fixture.hpp"

namespace {

using plumex::SourceKind;
using plumex::State;
using plumex::Work;

// What the integrand handed the plume value, call by call.
struct Call {
    double x, adj, vdep, wl, hsbl, hesetl, lid, sy, xdist;
    int ipd;
};
std::vector<Call> calls;

double record(const State& s, Work& w, double x, double adj, double vdep, int ipd, double wl)
{
    double lid = -1.0;
    if (s.met.STABLE) plumex::refl_ht(s, w, w, w.sink, ipd == 0 ? w.HE : w.HESETL, x, 0.0, w.VSIGZ, lid);
    calls.push_back({x, adj, vdep, wl, w.HSBL, w.HESETL, lid, w.SY, w.XDIST, ipd});
    return 2.0 * adj;
}

class PlumefTest : public plumex_test::SourceTest {
protected:
    // A ground-level area source of the hour (no rise), its clipped polygon
    // a side from (100, 20) to (300, -20).
    void SetUp() override
    {
        SourceTest::SetUp();
        s->sz.NVMAX = 4;
        s->sz.NPDMAX = 2;
        size_run({.rec = 1, .src = 1});
    }

    void set_up(bool stable, int npd = 0)
    {
        hour(stable);
        place(1, SourceKind::area, 0.0, 0.0, 2.0, 1.0);
        w.ISRC = 1;
        w.HS = 2.0;
        w.SZINIT = 1.5;
        w.NPD = npd;
        plumex::metini(*s, w);
        w.HSP = w.HS;
        w.DHP = w.DHP1 = w.DHP2 = w.DHP3 = w.PPF = w.DHCRIT = w.XFINAL = 0.0;
        w.XMIXED = s->met.UAVG * s->met.ZI / s->met.SWAVG;
        w.ZMIDMX = 0.5 * s->met.ZI;
        w.UVERT[0] = 100.0;
        w.UVERT[1] = 300.0;
        w.VVERT[0] = 20.0;
        w.VVERT[1] = -20.0;
        w.IVERT = 1;
        w.LSEG = false;
        w.VDEPG = 0.01;
        calls.clear();
    }
};

TEST_F(PlumefTest, DepletionOfTheDriverOrAtEachPoint)
{
    set_up(true);
    s->dep.LWGAS = true;
    s->opt.WDPLETE = true;
    w.GSCVRT = 2.0e-4;
    // With AREADPLT the driver's factors, unchanged.
    s->opt.ARDPLETE = true;
    w.DQCORG = 0.25;
    w.WQCORG = 0.5;
    EXPECT_DOUBLE_EQ(plumex::plumef(*s, w, 150.0, record), 2.0 * 0.125);
    // Without it, the factors at each point.
    s->opt.ARDPLETE = false;
    for (double x : {150.0, 250.0}) plumex::plumef(*s, w, x, record);
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(calls[i].adj, std::exp(-2.0e-4 * calls[i].x / w.US));
        EXPECT_EQ(calls[i].xdist, calls[i].x);
        EXPECT_EQ(calls[i].vdep, 0.01);
        EXPECT_EQ(calls[i].ipd, 0);
    }
    // No gas deposition: no depletion.
    s->dep.LWGAS = false;
    w.DQCORG = 0.25;
    plumex::plumef(*s, w, 150.0, record);
    EXPECT_EQ(calls.back().adj, 1.0);
}

TEST_F(PlumefTest, LidOfEachPlumeClassAndLateralFraction)
{
    // A stable hour: the lid of the plume height; the lateral fraction of
    // the side at x (V 10 at x 150).
    set_up(true);
    plumex::plumef(*s, w, 150.0, record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].hsbl, calls[0].lid);
    EXPECT_GE(calls[0].hsbl, s->met.ZI);
    EXPECT_DOUBLE_EQ(calls[0].wl, plumex::lateral_fraction(10.0 / calls[0].sy));
    EXPECT_GT(calls[0].wl, 0.5);
    EXPECT_LT(calls[0].wl, 1.0);
    // On a full-width segment W = 1.
    w.LSEG = true;
    plumex::plumef(*s, w, 150.0, record);
    EXPECT_EQ(calls[1].wl, 1.0);

    // A convective hour with the release below the mixing height: no lid.
    set_up(false);
    w.HSBL = 99.0;
    plumex::plumef(*s, w, 150.0, record);
    EXPECT_EQ(calls[0].hsbl, 0.0);
}

TEST_F(PlumefTest, ParticleSizesSum)
{
    for (bool stable : {true, false}) {
        SCOPED_TRACE(stable);
        set_up(stable, 2);
        w.PHI[0] = 0.3;
        w.PHI[1] = 0.7;
        w.VGRAV[0] = 0.001;
        w.VGRAV[1] = 0.5;
        w.VDEP[0] = 0.01;
        w.VDEP[1] = 0.02;
        w.DQCOR[0] = w.WQCOR[1] = 0.5;  // without particle deposition: reset to 1
        EXPECT_DOUBLE_EQ(plumex::plumef(*s, w, 200.0, record), 2.0);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].ipd, 1);
        EXPECT_EQ(calls[1].ipd, 2);
        EXPECT_EQ(calls[0].adj, 0.3);
        EXPECT_EQ(calls[1].adj, 0.7);
        EXPECT_EQ(calls[1].vdep, 0.02);
        // The heavy size settles 200 / US * 0.5 m: to the ground, not below.
        EXPECT_GT(calls[0].hesetl, 0.0);
        EXPECT_EQ(calls[1].hesetl, 0.0);
        EXPECT_EQ(w.HV, 200.0 / w.US * 0.5);
        if (!stable) {
            EXPECT_EQ(calls[0].hsbl, 0.0);
        } else {
            EXPECT_EQ(calls[1].hsbl, calls[1].lid);
        }
    }
}

}  // namespace
