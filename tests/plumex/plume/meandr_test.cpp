// The meander weight, its cap and message, and its debug trace.
#include "plumex/plume/meandr.hpp"

#include <string>
#include <vector>

#include "../fixture.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;
using V = std::vector<std::string>;

// Fixes the cap, the path and the hour that appear in the message keys, so that a test varies only
// the wind, the distance and the cap settings.
class MeandrTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        s->opt.FRANMAX = 1.0;
        s->rs.PATH = "CN";
        s->met.IMONTH = 7;
        s->met.IDAY = 4;
        s->met.IHOUR = 13;
        w.ISRC = 2;
    }
    double fran(double ueff, double sveff, double distr)
    {
        w.DISTR = distr;
        double f = -1.0;
        plumex::meandr(*s, w, w, w.sink, ueff, sveff, f);
        // Messages and trace lines wait in the sink, so they must be flushed before a test reads
        // the files.
        plumex::flush(*s, w.sink);
        return f;
    }
    plumex::Work w;
};

// The weight is (2 sv^2 + UMEAN^2 * (1 - exp(-TTRAV / TRAN))) / UEFF^2, then capped. In the first
// row 2 sv^2 = 0.72, UMEAN^2 = 8.28 and TTRAV = 2000 / 3 s against 86400 s, so (0.72 + 0.0636) / 9
// = 0.0871.
TEST_F(MeandrTest, WeightGrowsFromTheTurbulentShareWithTravelTime)
{
    const struct {
        double ueff, sveff, distr, franmax, fran;
    } cases[] = {
        {3.0, 0.6, 2000.0, 1.0, 0.08707144852447356},
        {3.0, 0.6, 0.0, 1.0, 0.08},                // 2 SVEFF^2 / UEFF^2
        {1.0, 1.0, 2000.0, 5.0, 2.0002288228513},  // UMEAN 0.1 when the mean part is below 0.01
        {1.0, 1.0, 2000.0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        s->opt.FRANMAX = c.franmax;
        s->sz.L_USERFRANMAX = c.franmax != 1.0;
        EXPECT_NEAR(fran(c.ueff, c.sveff, c.distr), c.fran, 1e-12)
            << c.ueff << " " << c.sveff << " " << c.distr;
    }
    EXPECT_EQ(message_keys(), V{});
}

TEST_F(MeandrTest, OnlyAUserCapThatAppliesIsReported)
{
    s->opt.FRANMAX = 0.05;
    s->sz.L_USERFRANMAX = true;
    EXPECT_EQ(fran(3.0, 0.6, 2000.0), 0.05);
    // A source number too wide for the three-character field appears as 999 in the message key.
    w.ISRC = 1234;
    EXPECT_EQ(fran(3.0, 0.6, 2000.0), 0.05);
    EXPECT_NEAR(fran(3.0, 0.1, 0.0), 0.0022222222222222222, 1e-15);  // below the cap: silent

    s->opt.FRANMAX = 1.0;  // the default cap caps silently
    s->sz.L_USERFRANMAX = false;
    EXPECT_EQ(fran(1.0, 1.0, 2000.0), 1.0);

    EXPECT_EQ(message_keys(), (V{"I494|MEANDR|07 04 13   2", "I494|MEANDR|07 04 13 999"}));
}

TEST_F(MeandrTest, DebugTraceListsTheTermsAfterTheCap)
{
    s->ctl.DEBUG = true;
    open(s->fil.DBGUNT, dir / "debug.out", platform::FileStatus::replace);
    // The values traced are those of the first row of the weight test; the default cap of 1 leaves
    // FRAN unchanged.
    fran(3.0, 0.6, 2000.0);
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));
    // As a Fortran list-directed write of the same values gives it.
    EXPECT_EQ(read_lines(dir / "debug.out"),
              (V{"",
                 " SVEF, UEF, UMEAN:",
                 "  0.59999999999999998        3.0000000000000000        2.8774989139876315     ",
                 "",
                 " DISTR, TTRAV, TRAN:",
                 "   2000.0000000000000        666.66666666666663        86400.000000000000     ",
                 "",
                 " TOTKIN, SIGRAN, FRAN:",
                 "   9.0000000000000000       0.78364303672026203        8.7071448524473558E-002",
                 "  "}));
}

}  // namespace
