// The plume edges and side integrals of an area source: the lateral
// fraction table, the edge crossing, the nine cases of a side and the
// combination of the full-width segments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "area_fixture.hpp"
#include "plumex/plume/pside.hpp"
#include "plumex/plume/pwidth.hpp"

namespace {

using plumex::lateral_fraction;
using plumex_test::AreaTest;
using plumex_test::TestPlume;

TEST(LateralFraction, TableAndEdges)
{
    const struct {
        double vn, w;
    } cases[] = {
        {-2.0, 0.0227}, {-0.55, 0.29135}, {0.45, 0.6735}, {-3.85, 0.00005}, {3.81, 0.99991}, {-3.91, 0.0},
        {0.0, 0.5},     {3.9, 1.0},       {-3.9, 0.0},    {50.0, 1.0},      {-50.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(lateral_fraction(c.vn), c.w, 1e-12) << c.vn;
    // The table's own entries, the mirrored ones included.
    const auto& ga = plumex::GA;
    EXPECT_EQ(ga[19], 0.0227);
    EXPECT_NEAR(ga[59], 0.9773, 1e-15);
    EXPECT_EQ(ga[33], 0.2742);
    EXPECT_NEAR(ga[45], 0.7258, 1e-15);
    EXPECT_EQ(ga[35], 0.3445);
    EXPECT_NEAR(ga[43], 0.6555, 1e-15);
    EXPECT_EQ(ga[0], 0.0);
    EXPECT_EQ(ga[78], 1.0);
    EXPECT_EQ(lateral_fraction(std::nan("")), 0.0);
}

class SideTest : public AreaTest {
protected:
    // Side 1 of the clipped polygon from (u1, v1) to (u2, v2), the normalised
    // distances those of plume p.
    void side(TestPlume& p, double u1, double v1, double u2, double v2)
    {
        w.UVERT[0] = u1;
        w.UVERT[1] = u2;
        w.VVERT[0] = v1;
        w.VVERT[1] = v2;
        double wl = 0.0;
        p.width(u1, v1, w.VNVERT[0], wl);
        p.width(u2, v2, w.VNVERT[1], wl);
        w.IVERT = 1;
        w.NSEGS = 0;
        w.LSEG = false;
    }
};

// A plume whose edge is a step at x = 1234.5: Brent's method crawls.
struct StepPlume {
    int widths = 0;
    void width(double x, double, double& vn, double& wl)
    {
        ++widths;
        vn = x < 1234.5 ? 4.9 : 2.9;
        wl = 1.0;
    }
};

TEST_F(SideTest, EdgeCrossing)
{
    TestPlume p{w};
    // V = u - 100 on 100..200 and sigma-y = 0.1 u cross +3.9 near 163.93;
    // the method as the model has it stops at 164.03797192 after four
    // evaluations.
    side(p, 100.0, 0.0, 200.0, 100.0);
    p.widths = 0;
    double root = -1.0;
    plumex::zbrent(w, p, +1, 100.0, 200.0, w.VNVERT[0], w.VNVERT[1], 0.001, root);
    EXPECT_NEAR(root, 164.03797192, 1e-6);
    EXPECT_EQ(p.widths, 4);
    // No crossing: the root is left as it was, nothing evaluated.
    root = -1.0;
    plumex::zbrent(w, p, -1, 100.0, 200.0, w.VNVERT[0], w.VNVERT[1], 0.001, root);
    EXPECT_EQ(root, -1.0);
    EXPECT_EQ(p.widths, 4);
    // Not converged after 10 evaluations: the last point.
    StepPlume step;
    side(p, 100.0, 0.0, 10000.0, 0.0);
    root = -1.0;
    plumex::zbrent(w, step, +1, 100.0, 10000.0, 4.9, 2.9, 0.001, root);
    EXPECT_EQ(step.widths, 10);
    EXPECT_NEAR(root, 1231.15234375, 1e-6);
}

TEST_F(SideTest, TheNineCases)
{
    // Sides from u 100 to 200 with sigma-y 0.1 u; the integrand 1, so that
    // a side's value is the length it integrates. up, um: where V / sigma-y
    // is +3.9 and -3.9 on the side.
    const auto edge = [](double v1, double v2, double e) {
        const double k = (v2 - v1) / 100.0;
        return (v1 - 100.0 * k) / (0.1 * e - k);
    };
    enum Lim { U1, U2, UP, UM, NONE };
    struct Case {
        double v1, v2;
        int iplus, iminus, icase;
        Lim seg_a, seg_b, int_a, int_b;
    } cases[] = {
        {0, 10, 0, 0, 1, NONE, NONE, U1, U2},      {-50, -100, 0, 3, 2, NONE, NONE, NONE, NONE},
        {50, 100, 3, 0, 3, U1, U2, NONE, NONE},    {-50, 0, 0, 1, 4, NONE, NONE, UM, U2},
        {0, -100, 0, 2, 5, NONE, NONE, U1, UM},    {0, 100, 2, 0, 6, UP, U2, U1, UP},
        {50, 0, 1, 0, 7, U1, UP, UP, U2},          {-50, 100, 2, 1, 8, UP, U2, UM, UP},
        {50, -100, 1, 2, 9, U1, UP, UP, UM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icase);
        w.sink.clear();
        TestPlume p{w};
        p.lateral = false;
        side(p, 100.0, c.v1, 200.0, c.v2);
        const double at[] = {100.0, 200.0, edge(c.v1, c.v2, 3.9), edge(c.v1, c.v2, -3.9), 0.0};
        const double dval = plumex::side_integral(*s, w, p, 100.0, 200.0, false);

        const std::vector<std::string> lines = area_lines();
        char row[32];
        std::snprintf(row, sizeof row, "%5d%7d%6d", c.iplus, c.iminus, c.icase);
        EXPECT_EQ(plumex_test::count_lines(lines, row), 1);
        EXPECT_EQ(plumex_test::count_lines(lines, "AREA Debug Sub_PSIDE: "), 1);
        if (c.seg_a == NONE) {
            EXPECT_EQ(w.NSEGS, 0);
        } else {
            ASSERT_EQ(w.NSEGS, 1);
            // A root is within the method's tolerance of the crossing.
            EXPECT_NEAR(w.UASEGS[0], at[c.seg_a], 0.5);
            EXPECT_NEAR(w.UBSEGS[0], at[c.seg_b], 0.5);
        }
        if (c.int_a == NONE) {
            EXPECT_EQ(dval, 0.0);
        } else {
            EXPECT_NEAR(dval, at[c.int_b] - at[c.int_a], 0.5);
        }
        // The integral and the segment meet at the same root.
        if (c.icase == 6 || c.icase == 7) {
            const double up = c.seg_a == UP ? w.UASEGS[0] : w.UBSEGS[0];
            const double other = c.int_a == UP ? at[c.int_b] : at[c.int_a];
            EXPECT_NEAR(std::abs(dval), std::abs(other - up), 1e-9);
        }
    }
}

TEST_F(SideTest, FastSideTakesTheTwoPointRule)
{
    s->opt.FASTAREA = true;
    TestPlume p{w};
    p.lateral = false;
    p.g = [](double x) { return x * x; };
    side(p, 300.0, 0.0, 400.0, 1.0);
    p.values = 0;
    EXPECT_NEAR(plumex::side_integral(*s, w, p, 300.0, 400.0, true), 12333333.3134, 5e-5);
    EXPECT_EQ(p.values, 2);
    EXPECT_EQ(plumex_test::count_lines(area_lines(), "AREA Debug Sub_PSIDE_TOX: "), 1);
}

TEST_F(SideTest, NetSegments)
{
    resize(3);  // four sides at most: four segments, seven net ones
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> segs;
        int nsegs;
        double last_a, last_b, dval;
    } cases[] = {
        // Opposite directions cancel where they overlap.
        {"cancel", {{30, 80}, {100, 40}}, 2, 80, 100, 350.0 - 1800.0},
        // Touching segments of one direction merge.
        {"merge", {{20, 35}, {35, 60}}, 2, 20, 60, 1600.0},
        // Identical segments of opposite direction leave none.
        {"none", {{50, 70}, {70, 50}}, 0, 0, 0, 0.0},
        // Nested segments: seven net ones, merged into one (which keeps
        // the last multiplicity only: no value).
        {"nested", {{0, 80}, {10, 70}, {20, 60}, {30, 50}}, 7, 0, 80, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.sink.clear();
        TestPlume p{w};
        p.g = [](double x) { return x; };
        w.NSEGS = static_cast<int>(c.segs.size());
        for (std::size_t i = 0; i < c.segs.size(); ++i) {
            w.UASEGS[i] = c.segs[i][0];
            w.UBSEGS[i] = c.segs[i][1];
        }
        w.LSEG = true;
        const double dval = plumex::segment_integral(*s, w, p, false);
        EXPECT_EQ(w.NSEGS, c.nsegs);
        if (!std::isnan(c.dval)) {
            EXPECT_NEAR(dval, c.dval, 1e-6);
        }
        const std::vector<std::string> lines = area_lines();
        EXPECT_EQ(plumex_test::count_lines(lines, "AREA Debug Sub_PSIDE2: "), 1);
        if (c.nsegs > 0) {
            const auto k = static_cast<std::size_t>(c.nsegs - 1);
            EXPECT_EQ(w.UASEGS[k], c.last_a);
            EXPECT_EQ(w.UBSEGS[k], c.last_b);
            for (std::size_t j = 1; j < k + 1; ++j) {
                EXPECT_LE(w.UASEGS[j - 1], w.UASEGS[j]);
            }
        } else {
            EXPECT_EQ(plumex_test::count_lines(lines, "  UASEGS = NA"), 1);
            EXPECT_EQ(plumex_test::count_lines(lines, "  UBSEGS = NA"), 1);
        }
    }
}

}  // namespace
