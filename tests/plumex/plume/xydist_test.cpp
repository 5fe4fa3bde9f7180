// Receptor geometry in the wind-aligned frame of the current source.
#include "plumex/plume/xydist.hpp"

#include <cmath>

#include "../fixture.hpp"

namespace {

using plumex_test::StateTest;

class XydistTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        s->sz.NSRC = 1;
        s->sz.NREC = 1;
        allocate_setup();
        w.ISRC = 1;
        w.XS = 1000.0;
        w.YS = 2000.0;
        w.ZS = 10.0;
    }
    // The wind blowing from wdir degrees, as the release-height met sets it.
    void wind_from(double wdir)
    {
        w.WDSIN = std::sin(wdir * s->cst.DTORAD);
        w.WDCOS = std::cos(wdir * s->cst.DTORAD);
    }
    void at(double dx, double dy, double zelev = 25.0, double zflag = 1.5)
    {
        plumex::Receptors& r = s->rec;
        r.AXR(1) = w.XS + dx;
        r.AYR(1) = w.YS + dy;
        r.AZELEV(1) = zelev;
        r.AZHILL(1) = 80.0;
        r.AZFLAG(1) = zflag;
        plumex::xydist(*s, w, w, w.sink, 1);
    }
    plumex::Work w;
};

TEST_F(XydistTest, DownwindAndCrosswindDistancesFollowTheWind)
{
    const struct {
        double wdir, dx, dy, x, y;
    } cases[] = {
        {270.0, 100.0, 0.0, 100.0, 0.0},   // east of the source, wind from the west
        {270.0, 0.0, 50.0, 0.0, 50.0},     // north: on the left of the plume
        {270.0, -100.0, 0.0, -100.0, 0.0}, // upwind
        {360.0, 0.0, -100.0, 100.0, 0.0},  // south, wind from the north
        {360.0, 30.0, 40.0, -40.0, 30.0},
    };
    for (const auto& c : cases) {
        wind_from(c.wdir);
        at(c.dx, c.dy);
        EXPECT_NEAR(w.X, c.x, 1e-9) << c.wdir << " " << c.dx << " " << c.dy;
        EXPECT_NEAR(w.Y, c.y, 1e-9) << c.wdir << " " << c.dx << " " << c.dy;
        EXPECT_NEAR(w.DISTR, std::hypot(c.dx, c.dy), 1e-9);
    }
    EXPECT_EQ(w.XR, 1030.0);
    EXPECT_EQ(w.YR, 2040.0);
    EXPECT_EQ(w.ZELEV, 25.0);
    EXPECT_EQ(w.ZHILL, 80.0);
    EXPECT_EQ(w.ZFLAG, 1.5);
}

TEST_F(XydistTest, ReceptorHeightIsAboveTheSourceBaseUnlessTheSourceIsFlat)
{
    wind_from(360.0);
    at(0.0, -100.0, 25.0, 1.5);
    EXPECT_EQ(w.ZRT, 16.5);
    s->src.L_FLATSRC(1) = true;
    at(0.0, -100.0, 25.0, 1.5);
    EXPECT_EQ(w.ZRT, 1.5);
}

TEST_F(XydistTest, ScreeningPutsEveryReceptorOnTheCentreline)
{
    s->opt.SCREEN = true;
    wind_from(360.0);
    at(30.0, 40.0);
    EXPECT_NEAR(w.X, 50.0, 1e-9);
    EXPECT_EQ(w.Y, 0.0);
    EXPECT_NEAR(w.DISTR, 50.0, 1e-9);
}

}  // namespace
