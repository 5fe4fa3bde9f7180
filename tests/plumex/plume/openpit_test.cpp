// The open pit for the hour: the wind's angle to the pit, its along-wind
// length, relative depth and emitting fraction, the effective pit and its
// debug blocks, and the escaping emission.
#include <cmath>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "plumex/framework/varini.hpp"
#include "plumex/plume/pit_emission.hpp"
#include "plumex/plume/pit_geometry.hpp"

namespace {

using plumex_test::read_lines;
using plumex_test::StateTest;

struct Point {
    double x, y;
};

// Holds one work area that the pit routines read and overwrite in turn. A test describes the pit,
// then the wind, then runs the geometry, and reads the effective pit from the same vertex arrays
// that held the actual one.
class OpenPitTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        plumex::varini(*s);  // the constants and the debug formats
        s->sz.NVMAX = 8;
        s->sz.NPDMAX = 2;
        // Has to come after the limits above are set, because the work arrays are sized from the
        // state. The tests fill five vertices and two particle categories.
        plumex::size_work(*s, w);
    }

    // A pit of corners c (corner 5 repeats corner 1), side xinit along its
    // X direction and yinit along its Y direction, long axis palpha.
    void pit(const std::vector<Point>& c, double xinit, double yinit, double palpha)
    {
        // The fifth vertex repeats the first, through i % 4, to close the outline. The vertices
        // have to be set again before each geometry run, since piteff replaces them with those of
        // the effective pit.
        for (std::size_t i = 0; i < 5; ++i) {
            w.XVERT[i] = c[i % 4].x;
            w.YVERT[i] = c[i % 4].y;
        }
        w.NVERT = 4;
        w.XINIT = xinit;
        w.YINIT = yinit;
        w.ANGLE = 0.0;
        w.PALPHA = palpha;
        w.PITLEN = std::max(xinit, yinit);
        w.PITWID = std::min(xinit, yinit);
        // Depth less emission height is 15 - 3 = 12 m, which gives a relative depth of 0.12 for an
        // along-wind length of 100 m.
        w.PDEFF = 15.0;
        w.EMIHGT = 3.0;
        w.QS = 1.0;
    }

    // The wind from wdir degrees: the flow vector points the other way.
    void wind(double wdir)
    {
        const double a = wdir * s->cst.DTORAD;
        w.WDIR = wdir;
        w.WDSIN = std::sin(a);
        w.WDCOS = std::cos(a);
        w.AFV = std::fmod(wdir + 180.0, 360.0);
    }

    // The geometry routines in the driver's order.
    void geometry()
    {
        // Each routine needs the result of the one before: lwind gives THETA and PITL, pdepth
        // divides by PITL to get PDREL, ptfrac turns PDREL into PITFRA, and piteff shrinks the pit
        // by it.
        plumex::lwind(w);
        plumex::pdepth(w);
        plumex::ptfrac(w);
        plumex::piteff(*s, w);
        plumex::flush(*s, w.sink);
    }

    double xv(int i) const { return w.XVERT[static_cast<std::size_t>(i - 1)]; }
    double yv(int i) const { return w.YVERT[static_cast<std::size_t>(i - 1)]; }

    // The effective pit's corner 1 is the upwind corner c of the pit.
    void expect_upwind_corner(const std::vector<Point>& c, int corner)
    {
        EXPECT_NEAR(xv(1), c[static_cast<std::size_t>(corner - 1)].x, 1e-9) << "corner " << corner;
        EXPECT_NEAR(yv(1), c[static_cast<std::size_t>(corner - 1)].y, 1e-9) << "corner " << corner;
    }

    plumex::Work w;
};

// Corners run clockwise from the south-west one. The second pit is as large as the first but has
// its long side east-west, hence its axis of 90 degrees.
const std::vector<Point> TALL{{0, 0}, {0, 120}, {60, 120}, {60, 0}};   // 60 x 120
const std::vector<Point> WIDE{{0, 0}, {0, 60}, {120, 60}, {120, 0}};   // 120 x 60

// THETA is the angle between the flow and the axis, whichever way either points, so it stays
// within 0 to 90. For an axis of 170 and a flow of 5 the difference of -165 becomes 15. PITL then
// slides linearly from the long side at 0 degrees to the short side at 90.
TEST_F(OpenPitTest, LwindFoldsTheFlowVectorToWithinAQuarterTurnOfTheAxis)
{
    const struct {
        double palpha, afv, theta;
    } cases[] = {
        {0, 30, 30}, {0, 200, 20}, {100, 10, 90}, {170, 5, 15},
        {10, 310, 60},  // 300 degrees apart: two folds
        {350, 10, 20},  // -340: two folds the other way
    };
    w.PITLEN = 120.0;
    w.PITWID = 60.0;
    for (const auto& c : cases) {
        w.PALPHA = c.palpha;
        w.AFV = c.afv;
        plumex::lwind(w);
        EXPECT_NEAR(w.THETA, c.theta, 1e-12) << c.palpha << " " << c.afv;
        // The long side along the axis, the short one across it.
        EXPECT_NEAR(w.PITL, 120.0 - 60.0 * c.theta / 90.0, 1e-9) << c.palpha << " " << c.afv;
    }
}

TEST_F(OpenPitTest, PtfracTakesTheConstantFromARelativeDepthOfAFifth)
{
    // The zero tolerance demands exactly 0.08 from a relative depth of 0.2 upwards. Just below
    // that the formula gives 0.0764, so the fraction makes a small step at the limit.
    const struct {
        double pdrel, pitfra, tol;
    } cases[] = {{0.2, 0.08, 0.0}, {0.5, 0.08, 0.0}, {0.199999, 0.07639127, 1e-8}, {0.1, 0.45927105, 1e-8}};
    for (const auto& c : cases) {
        w.PDREL = c.pdrel;
        plumex::ptfrac(w);
        EXPECT_NEAR(w.PITFRA, c.pitfra, c.tol) << c.pdrel;
    }
    w.PDEFF = 15.0;
    w.EMIHGT = 3.0;
    w.PITL = 100.0;
    plumex::pdepth(w);
    EXPECT_DOUBLE_EQ(w.PDREL, 0.12);
}

TEST_F(OpenPitTest, EffectivePitSitsAtTheUpwindCornerWithThePitsFractionOfItsArea)
{
    pit(TALL, 60.0, 120.0, 0.0);
    wind(210.0);  // AFV 30
    geometry();
    // The sides fit 120 * PITFRA^0.75 and 60 * PITFRA^0.25, where the exponents are the squared
    // cosine and sine of THETA. They add up to 1, so the area shrinks by exactly PITFRA.
    const double L = 60.56668, W = 47.77149;
    EXPECT_NEAR(w.THETA, 30.0, 1e-9);
    EXPECT_NEAR(w.PITL, 100.0, 1e-9);
    EXPECT_NEAR(w.PDREL, 0.12, 1e-12);
    EXPECT_NEAR(w.PITFRA, 0.4018556, 1e-7);
    EXPECT_NEAR(w.XEFF, W, 1e-5);
    EXPECT_NEAR(w.YEFF, L, 1e-5);
    EXPECT_NEAR(w.XEFF * w.YEFF, w.PITFRA * 60.0 * 120.0, 1e-9);
    const Point eff[] = {{0, 0}, {0, L}, {W, L}, {W, 0}, {0, 0}};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(xv(i), eff[i - 1].x, 1e-5) << i;
        EXPECT_NEAR(yv(i), eff[i - 1].y, 1e-5) << i;
    }
    EXPECT_NEAR(w.XCNTR, 23.88574, 1e-5);
    EXPECT_NEAR(w.YCNTR, 30.28334, 1e-5);
    plumex::pitemi(w, w.QS);
    // The emission rate per area rises by 1 / PITFRA, 1 / 0.4018556 = 2.488, to make up for the
    // smaller area.
    EXPECT_NEAR(w.QEFF / w.QS, 2.488456, 1e-6);
    // The effective pit emits what the pit lets out.
    EXPECT_NEAR(w.QEFF * w.XEFF * w.YEFF, w.QS * 60.0 * 120.0, 1e-9);
}

TEST_F(OpenPitTest, EffectiveSidesFollowTheUpwindCornerAndThePitsLongSide)
{
    const double L1 = 60.56668, W1 = 47.77149;  // the 60 x 120 pit, THETA 30
    const double L2 = 89.61529, W2 = 24.98929;  // the 120 x 60 pit, THETA 60
    // XEFF and YEFF are measured from the upwind corner, where the numbering of the effective pit
    // starts, so they swap when that corner is 2 or 4. The pit on the ground keeps its long side
    // parallel to the actual one: from corner 2 the centre is at 120 - 60.56668 / 2 = 89.71666.
    const struct {
        bool tall;
        double wdir;
        int corner;
        double xeff, yeff, xc, yc;
    } cases[] = {
        {true, 210, 1, W1, L1, 23.88574, 30.28334},
        {true, 330, 2, L1, W1, 23.88574, 89.71666},
        {true, 30, 3, W1, L1, 36.11426, 89.71666},
        {true, 150, 4, L1, W1, 36.11426, 30.28334},
        {false, 210, 1, L2, W2, 44.80765, 12.49464},
        {false, 330, 2, W2, L2, 44.80765, 47.50536},
        {false, 30, 3, L2, W2, 75.19235, 47.50536},
        {false, 150, 4, W2, L2, 75.19235, 12.49464},
    };
    for (const auto& c : cases) {
        const std::vector<Point>& corners = c.tall ? TALL : WIDE;
        if (c.tall) {
            pit(TALL, 60.0, 120.0, 0.0);
        } else {
            pit(WIDE, 120.0, 60.0, 90.0);
        }
        wind(c.wdir);
        geometry();
        SCOPED_TRACE(std::string(c.tall ? "60 x 120" : "120 x 60") + " from " + std::to_string(c.wdir));
        // For the second pit a flow of 30 degrees against an axis of 90 gives 60, so PITL = 120 /
        // 3 + 60 * 2 / 3 = 80.
        EXPECT_NEAR(w.THETA, c.tall ? 30.0 : 60.0, 1e-9);
        EXPECT_NEAR(w.PITL, c.tall ? 100.0 : 80.0, 1e-9);
        EXPECT_NEAR(w.PITFRA, c.tall ? 0.4018556 : 0.3110309, 1e-7);
        expect_upwind_corner(corners, c.corner);
        EXPECT_NEAR(w.XEFF, c.xeff, 1e-5);
        EXPECT_NEAR(w.YEFF, c.yeff, 1e-5);
        EXPECT_NEAR(w.XCNTR, c.xc, 1e-5);
        EXPECT_NEAR(w.YCNTR, c.yc, 1e-5);
        // The effective pit lies inside the pit.
        for (int i = 1; i <= 5; ++i) {
            EXPECT_GE(xv(i), -1e-9);
            EXPECT_LE(xv(i), (c.tall ? 60.0 : 120.0) + 1e-9);
            EXPECT_GE(yv(i), -1e-9);
            EXPECT_LE(yv(i), (c.tall ? 120.0 : 60.0) + 1e-9);
        }
        EXPECT_EQ(xv(5), xv(1));
        EXPECT_EQ(yv(5), yv(1));
    }
}

TEST_F(OpenPitTest, ATieForTheUpwindCornerGoesToTheLowerNumberedCorner)
{
    // From the south the along-wind coordinate is y: corners 1 and 4 lie
    // furthest upwind.
    const struct {
        double y4;
        int corner;
    } cases[] = {{0.0, 1}, {-0.5e-5, 1}, {-2e-5, 4}};
    // A later corner has to lie further upwind by more than a small tolerance to win: 0.5e-5 m is
    // not enough, 2e-5 m is. This keeps rounding in the sine and cosine from deciding between
    // corners that are level.
    for (const auto& c : cases) {
        std::vector<Point> corners = TALL;
        corners[3].y = c.y4;
        pit(corners, 60.0, 120.0, 0.0);
        wind(180.0);
        geometry();
        expect_upwind_corner(corners, c.corner);
    }
    // From the north: corners 2 and 3.
    pit(TALL, 60.0, 120.0, 0.0);
    wind(0.0);
    geometry();
    expect_upwind_corner(TALL, 2);
}

// The value after the "=" of a free-format debug line.
double value_of(const std::string& line)
{
    // std::stod stops after the number, so trailing blanks do no harm. A line without "=" is read
    // from its start, and a label there makes stod throw.
    return std::stod(line.substr(line.find('=') + 1));
}

TEST_F(OpenPitTest, DebugBlocksGoToTheAreaAndTheModelDebugFiles)
{
    s->ctl.AREADBG = true;
    s->ctl.DEBUG = true;
    open(s->fil.AREADBUNT, dir / "area.dbg", platform::FileStatus::replace);
    open(s->fil.DBGUNT, dir / "model.dbg", platform::FileStatus::replace);
    pit(TALL, 60.0, 120.0, 0.0);
    wind(210.0);
    geometry();
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.AREADBUNT)));
    EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBGUNT)));

    const std::string head = " SYSTEM        X1        Y1        X2        Y2        X3        Y3        X4        Y4";
    const std::string rule = " ---------  -------- ---------  -------- ---------  -------- ---------  -------- ---------";
    // Trailing blanks are dropped before the coordinate rows are compared. For an all-blank string
    // find_last_not_of gives npos, which wraps to 0 when 1 is added, so the result is empty.
    const auto rstrip = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
    for (const bool area : {true, false}) {
        SCOPED_TRACE(area ? "area debug file" : "model debug file");
        const std::vector<std::string> l = read_lines(dir / (area ? "area.dbg" : "model.dbg"));
        // Stops before the indexing below if lines are missing. The area file has two more than
        // the model file: an empty line after the first block and the fraction line.
        ASSERT_EQ(l.size(), area ? 28u : 26u);
        // The actual pit.
        EXPECT_EQ(l[0], "");
        EXPECT_EQ(l[1], " ACTUAL PIT COORDINATES:");
        EXPECT_EQ(l[2], " ----------------------");
        EXPECT_EQ(l[3], head);
        EXPECT_EQ(l[4], rule);
        EXPECT_EQ(rstrip(l[5]),
                  " User             0.        0.        0.      120.       60.      120.       60.        0.");
        EXPECT_EQ(rstrip(l[6]).substr(0, 11), " Wind-Dir  ");
        EXPECT_EQ(l[7], "");
        EXPECT_EQ(l[8].find("  UPWIND VERTEX OF THE PIT        = "), 0u);
        EXPECT_EQ(value_of(l[8]), 1.0);
        EXPECT_EQ(l[9].find("  WIND DIR W.R.T. PIT LONG AXIS   = "), 0u);
        EXPECT_NEAR(value_of(l[9]), 30.0, 1e-9);
        EXPECT_EQ(l[10].find("  ALONGWIND LENGTH OF THE PIT     = "), 0u);
        EXPECT_NEAR(value_of(l[10]), 100.0, 1e-9);
        EXPECT_EQ(l[11].find("  RELATIVE DEPTH OF THE PIT       = "), 0u);
        EXPECT_NEAR(value_of(l[11]), 0.12, 1e-12);
        // The effective pit: the area file closes the first block with an
        // empty line and names the emitting fraction.
        const std::size_t e = area ? 13 : 12;
        if (area) {
            EXPECT_EQ(l[12], "");
        }
        EXPECT_EQ(l[e], "");
        EXPECT_EQ(l[e + 1], " EFFECTIVE PIT COORDINATES:");
        EXPECT_EQ(l[e + 2], " -------------------------");
        EXPECT_EQ(l[e + 3], head);
        EXPECT_EQ(l[e + 4], rule);
        // The table rounds to whole metres, 60.57 to 61 and 47.77 to 48; the full sides are
        // checked from the labelled lines further down.
        EXPECT_EQ(rstrip(l[e + 5]),
                  " User             0.        0.        0.       61.       48.       61.       48.        0.");
        EXPECT_EQ(rstrip(l[e + 6]).substr(0, 11), " Wind-Dir  ");
        EXPECT_EQ(l[e + 7], "");
        EXPECT_EQ(l[e + 8].find("  EFFECTIVE PIT LENGTH            = "), 0u);
        EXPECT_NEAR(value_of(l[e + 8]), 60.56668, 1e-5);
        EXPECT_EQ(l[e + 9].find("  EFFECTIVE PIT WIDTH             = "), 0u);
        EXPECT_NEAR(value_of(l[e + 9]), 47.77149, 1e-5);
        EXPECT_EQ(l[e + 10].find("  ORIENTATION RELATIVE TO NORTH   = "), 0u);
        EXPECT_EQ(value_of(l[e + 10]), 0.0);
        std::size_t c = e + 11;
        if (area) {
            EXPECT_EQ(l[c].find("  FRACTIONAL SIZE OF EFF PIT AREA = "), 0u);
            EXPECT_NEAR(value_of(l[c]), 0.4018556, 1e-7);
            ++c;
        }
        // The centre.
        EXPECT_EQ(l[c], "");
        EXPECT_EQ(l[c + 1].find("  X-COORD FOR CENTER OF EFF PIT   = "), 0u);
        EXPECT_NEAR(value_of(l[c + 1]), 23.88574, 1e-5);
        EXPECT_EQ(l[c + 2].find("  Y-COORD FOR CENTER OF EFF PIT   = "), 0u);
        EXPECT_NEAR(value_of(l[c + 2]), 30.28334, 1e-5);
    }
}

TEST_F(OpenPitTest, WithoutDebugOptionsNothingIsWritten)
{
    pit(TALL, 60.0, 120.0, 0.0);
    wind(210.0);
    // The routines are called one by one because geometry() flushes the sink, and records written
    // by mistake would then no longer be seen in it.
    plumex::lwind(w);
    plumex::pdepth(w);
    plumex::ptfrac(w);
    plumex::piteff(*s, w);
    EXPECT_TRUE(w.sink.entries().empty());
}

TEST_F(OpenPitTest, ParticlesEscapeBySettlingVelocityAndTheirFractionsAreRenormalised)
{
    w.NPD = 2;
    w.UREF10 = 4.0;
    w.QS = 10.0;
    w.PHI = {0.5, 0.5};
    w.VGRAV = {0.0116, 0.116};
    // qt gathers the escaping emission over the categories, so it has to start at zero, and escape
    // must set a category's EFRAC before adjemi adds it: 10 * (0.5 * 0.909 + 0.5 * 0.5) = 7.045.
    double qt = 0.0;
    for (int i = 1; i <= 2; ++i) {
        plumex::escape(w, i);
        plumex::adjemi(w, i, qt);
    }
    // The fraction is 1 / (1 + VGRAV / (0.029 * UREF10)). At 4 m/s the divisor is 0.116, so the
    // ratios are 0.1 and 1 and the fractions 1 / 1.1 and 1 / 2.
    EXPECT_NEAR(w.EFRAC[0], 0.9090909, 1e-7);
    EXPECT_DOUBLE_EQ(w.EFRAC[1], 0.5);
    EXPECT_NEAR(qt, 7.0454545, 1e-7);
    // Needs the complete total, so it runs after the loop. Each share is divided by what escaped,
    // 4.545 / 7.045 = 0.645, and the shares add up to 1 again.
    plumex::amfrac(w, qt);
    EXPECT_NEAR(w.PHI[0], 0.6451613, 1e-7);
    EXPECT_NEAR(w.PHI[1], 0.3548387, 1e-7);
    EXPECT_DOUBLE_EQ(w.PHI[0] + w.PHI[1], 1.0);

    // A category that does not settle escapes whole, also in a still hour.
    w.VGRAV = {0.0, 0.0};
    // With both the wind and the settling velocity at zero the ratio would be 0 / 0; the result
    // must still be exactly 1.
    for (const double u : {4.0, 0.0}) {
        w.UREF10 = u;
        plumex::escape(w, 1);
        EXPECT_EQ(w.EFRAC[0], 1.0) << u;
    }
}

}  // namespace
