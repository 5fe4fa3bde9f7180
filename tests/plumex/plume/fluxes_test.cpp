// Stack fluxes, stack-tip downwash and the building of the flow sector.
#include "plumex/plume/fluxes.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/input/srckind.hpp"

namespace {

using plumex_test::StateTest;
using V = std::vector<std::string>;

class FluxesTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        // Both sizes are set before allocate_setup, because the arrays filled below need room for
        // 3 sources and 36 sectors.
        s->sz.NSRC = 3;
        s->sz.NSEC = 36;
        allocate_setup();
        plumex::Sources& c = s->src;
        c.NUMSRC = 3;
        const char* types[] = {"POINT", "POINTCAP", "POINTHOR"};
        const char* ids[] = {"STACK1", "CAPPED", "HORIZ"};
        for (int i = 1; i <= 3; ++i) {
            c.SRCTYP(i) = types[i - 1];
            c.SRCID(i) = ids[i - 1];
        }
        // Runs after the loop, since the kinds come from the SRCTYP names filled there.
        plumex::set_source_kinds(*s);
        s->rs.PATH = "CN";
    }
    // Fresh for each test, but what one call leaves in it carries over to the next call within a
    // test.
    plumex::Work w;
};

TEST_F(FluxesTest, BuoyancyAndMomentumFluxesOfOpenCappedAndHorizontalStacks)
{
    const struct {
        int isrc;
        double ts, ta, vs, ds;
        double ts_out, fb, fm, vsrise;
    } cases[] = {
        {1, 420.0, 285.0, 12.0, 1.5, 420.0, 21.275865, 54.96428571428572, 12.0},
        {2, 420.0, 285.0, 12.0, 1.5, 420.0, 21.275865, 0.004580357142857143, 0.001},
        {3, 420.0, 285.0, 12.0, 1.5, 420.0, 21.275865, 0.004580357142857143, 0.001},
        {1, -15.0, 285.0, 12.0, 1.5, 300.0, 3.309579, 76.95, 12.0},  // excess over ambient
        {1, 280.0, 285.0, 12.0, 1.5, 285.0, 1e-10, 81.0, 12.0},      // below ambient
        {1, 420.0, 285.0, 0.0, 1.5, 420.0, 1e-10, 1e-10, 0.0},       // no exit velocity
        {2, 420.0, 285.0, 0.0, 1.5, 420.0, 1e-10, 1e-10, 0.001},
    };
    for (const auto& c : cases) {
        w.ISRC = c.isrc;
        // fluxes rewrites TS, so each row has to set it again: -15 becomes 285 + 15 = 300, and 280
        // is raised to the ambient 285.
        w.TS = c.ts;
        w.TA = c.ta;
        w.VS = c.vs;
        w.DS = c.ds;
        double vsrise = -1.0;
        plumex::fluxes(*s, w, vsrise);
        const std::string at = std::to_string(c.isrc) + " TS " + std::to_string(c.ts) + " VS " +
                               std::to_string(c.vs);
        EXPECT_EQ(w.TS, c.ts_out) << at;
        // The tolerance is relative because an absolute one would let 0 pass for the floor of
        // 1e-10.
        EXPECT_NEAR(w.FB, c.fb, 1e-12 * c.fb) << at;
        EXPECT_NEAR(w.FM, c.fm, 1e-12 * c.fm) << at;
        EXPECT_EQ(vsrise, c.vsrise) << at;
    }
}

// The height drops by 2 D (1.5 - V/U): 50 - 4 * (1.5 - 1.2) = 48.8. The last row would reach -3
// and is held at 0.
TEST_F(FluxesTest, StackTipDownwashLowersTheReleaseHeightButNotBelowTheGround)
{
    const struct {
        double u, v, h, d, want;
    } cases[] = {
        {5.0, 6.0, 50.0, 2.0, 48.8},
        {5.0, 7.5, 50.0, 2.0, 50.0},  // exit velocity 1.5 times the wind: none
        {5.0, 9.0, 50.0, 2.0, 50.0},
        {5.0, 0.0, 10.0, 2.0, 4.0},   // H - 3 D
        {5.0, 0.0, 3.0, 2.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(plumex::hsprim(c.u, c.v, c.h, c.d), c.want, 1e-12)
            << c.u << " " << c.v << " " << c.h << " " << c.d;
    }
}

TEST_F(FluxesTest, WakeFollowsTheBuildingOfTheFlowSector)
{
    plumex::Sources& c = s->src;
    c.ADSBH(10, 1) = 20.0;
    c.ADSBW(10, 1) = 30.0;
    c.ADSBL(10, 1) = 40.0;
    c.ADSXADJ(10, 1) = -5.0;
    c.ADSYADJ(10, 1) = 7.0;
    c.ADSBH(11, 1) = 20.0;
    c.ADSBW(11, 1) = 1e-5;  // no building in this sector
    w.ISRC = 1;
    w.HS = 20.0;

    w.IFVSEC = 10;
    plumex::wakflg(*s, w);
    EXPECT_TRUE(w.WAKE);
    EXPECT_EQ(w.DSBL, 40.0);
    EXPECT_EQ(w.XADJ, -5.0);
    EXPECT_EQ(w.YADJ, 7.0);
    EXPECT_EQ(w.B_SUBS, 20.0);
    EXPECT_EQ(w.B_SUBL, 30.0);
    // The square of the shorter scale times the longer one, to the power 1/3: (400 * 30)^(1/3) =
    // 22.894.
    EXPECT_NEAR(w.RSCALE, 22.894284851066633, 1e-12);

    c.ADSBW(12, 1) = 400.0;  // a long building: the longer scale is at most 8 B_SUBS
    c.ADSBH(12, 1) = 10.0;
    w.IFVSEC = 12;
    plumex::wakflg(*s, w);
    EXPECT_EQ(w.B_SUBS, 10.0);
    EXPECT_EQ(w.B_SUBL, 80.0);

    w.IFVSEC = 11;
    plumex::wakflg(*s, w);
    EXPECT_FALSE(w.WAKE);

    // A run without building dimensions keeps what was chosen before.
    w.IFVSEC = 10;
    // Chooses sector 10 again so that there is a wake to keep; with NSEC 0 the empty sector 11
    // must not replace it.
    plumex::wakflg(*s, w);
    s->sz.NSEC = 0;
    w.IFVSEC = 11;
    plumex::wakflg(*s, w);
    EXPECT_TRUE(w.WAKE);
    EXPECT_EQ(w.DSBW, 30.0);
    // HS 20 is well below the formula height of 50, so no message is due.
    plumex::flush(*s, w.sink);
    EXPECT_EQ(message_keys(), V{});
}

// The message is due from the formula height upwards, so 50.0 and 60.0 report and 49.99 does not.
// L_WAKEMESSAGE remembers the report per source, which keeps hours 2 and 3 silent.
TEST_F(FluxesTest, StackAtTheFormulaHeightIsReportedOncePerSourceAndKeepsTheWake)
{
    plumex::Sources& c = s->src;
    for (int i = 1; i <= 3; ++i) {
        c.ADSBH(5, i) = 20.0;
        c.ADSBW(5, i) = 30.0;
    }
    const double hs[] = {50.0, 49.99, 60.0};  // the formula height is 20 + 1.5 * 20
    for (int hour = 1; hour <= 3; ++hour) {
        for (int i = 1; i <= 3; ++i) {
            w.ISRC = i;
            w.HS = hs[i - 1];
            w.IFVSEC = 5;
            plumex::wakflg(*s, w);
            EXPECT_TRUE(w.WAKE);
        }
    }
    plumex::flush(*s, w.sink);
    EXPECT_EQ(message_keys(), (V{"W305|WAKFLG|STACK1", "W305|WAKFLG|HORIZ"}));
    EXPECT_TRUE(c.L_WAKEMESSAGE(1));
    EXPECT_FALSE(c.L_WAKEMESSAGE(2));
}

}  // namespace
