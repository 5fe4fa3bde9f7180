// The area-source integral at a receptor: the clipped polygon, the
// receptor that cannot see the source, the sides integrated and skipped,
// the full-width segments, the debug blocks and the vertex-table failure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "area_fixture.hpp"
#include "plumex/plume/areain.hpp"
#include "plumex/sources/areain.hpp"

namespace {

using plumex_test::AreaTest;
using plumex_test::count_lines;
using plumex_test::TestPlume;

class AreainTest : public AreaTest {
protected:
    // The source polygon in the wind frame, closed.
    void polygon(std::vector<std::array<double, 2>> spa)
    {
        w.NVERT = static_cast<int>(spa.size());
        spa.push_back(spa.front());
        std::copy(spa.begin(), spa.end(), w.SPA.begin());
    }
    double integral(TestPlume& p)
    {
        EXPECT_TRUE(plumex::area_integral(*s, w, p));
        return w.HRVAL[0];
    }
};

TEST_F(AreainTest, ClippedTriangle)
{
    // A triangle about the receptor: the part 1.01 m upwind of it, with the
    // crossing points of the cut.
    polygon({{-5, 0}, {15, 10}, {25, -4}});
    TestPlume p{w};
    p.a = 0.2;
    p.g = [](double u) { return std::exp(-u / 20.0); };
    const double value = integral(p);
    const std::vector<std::string> lines = area_lines();
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " AREA Debug Sub_AREAIN:   YYMMDDHH = 00000000");
    EXPECT_EQ(lines[3], " AREA1        kside=   4");
    EXPECT_EQ(lines[5], "  I          UVERT           VVERT");
    EXPECT_EQ(lines[6], "  1         1.010000         3.005000");
    EXPECT_EQ(lines[7], "  2        15.000000        10.000000");
    EXPECT_EQ(lines[8], "  3        25.000000        -4.000000");
    EXPECT_EQ(lines[9], "  4         1.010000        -0.801333");
    EXPECT_EQ(count_lines(lines, "QGO=  T"), 1);
    // The closing side runs crosswind along the cut: three sides.
    EXPECT_EQ(count_lines(lines, "AREA Debug Sub_PSIDE: "), 3);
    EXPECT_EQ(count_lines(lines, "AREA Debug Sub_PSIDE2: "), 1);
    // The integral over the clipped triangle of g(u) times the crosswind
    // share of the plume (by the same table), 1e6 per unit rate.
    EXPECT_NEAR(value, 1e6 * 10.533484172664377, 1e6 * 10.533 * 2e-3);

    // Reversed (clockwise): the same value; quadrature and roots see the
    // same sides from their other ends.
    polygon({{25, -4}, {15, 10}, {-5, 0}});
    EXPECT_NEAR(integral(p), value, 1e-3 * value);

    // Wide: no side reaches an edge.
    p.a = 2.0;
    EXPECT_NEAR(integral(p), 1e6 * 2.683011353228983, 1e6 * 2.683 * 2e-3);
}

TEST_F(AreainTest, ReceptorThatSeesNothing)
{
    s->met.KURDAT = 21070324;
    TestPlume p{w};
    // Every vertex beyond +3.9: zero, without any side (the range starts
    // from +-3.9).
    polygon({{10, 50}, {10, 60}, {20, 60}, {20, 50}});
    w.HRVAL[0] = 7.0;
    EXPECT_EQ(integral(p), 0.0);
    std::vector<std::string> lines = area_lines();
    EXPECT_EQ(lines[1], " AREA Debug Sub_AREAIN:   YYMMDDHH = 21070324");
    EXPECT_EQ(count_lines(lines, " VNMIN=        3.900000; VNMAX=       60.000000; QGO=  F"), 1);
    EXPECT_EQ(count_lines(lines, "PSIDE"), 0);

    // Wholly downwind (1.0 m is not upwind enough): no vertex kept and no
    // widths taken.
    w.sink.clear();
    w.HRVAL[0] = 7.0;
    polygon({{1.0, -5}, {1.0, 5}, {-10, 5}});
    p.widths = 0;
    EXPECT_EQ(integral(p), 0.0);
    EXPECT_EQ(p.widths, 0);
    lines = area_lines();
    EXPECT_EQ(count_lines(lines, "kside=   0"), 1);
    EXPECT_EQ(count_lines(lines, "VNVERT"), 0);
}

TEST_F(AreainTest, SidesAndSegments)
{
    TestPlume p{w};
    // Aligned with the wind: the two crosswind sides are skipped.
    polygon({{5, -5}, {5, 5}, {25, 5}, {25, -5}});
    integral(p);
    EXPECT_EQ(count_lines(area_lines(), "AREA Debug Sub_PSIDE: "), 2);

    // Wider than the plume, the receptor downwind inside it: one side a
    // full-width segment, the other beyond the minus edge; the value is
    // the crosswind-integrated plume from 10 to 110 m.
    w.sink.clear();
    p.values = 0;
    polygon({{10, -1e4}, {10, 1e4}, {110, 1e4}, {110, -1e4}});
    EXPECT_NEAR(integral(p), 1e6 * 100.0, 1e-6);
    EXPECT_EQ(w.NSEGS, 1);
    EXPECT_TRUE(w.LSEG);
    EXPECT_EQ(count_lines(area_lines(), "AREA Debug Sub_PSIDE2: "), 1);

    // The rate and the output type's factor.
    w.QTK = 0.5;
    w.ITYP = 2;
    s->opt.EMIFAC(2) = 3600.0;
    EXPECT_EQ(plumex::area_integral(*s, w, p), true);
    EXPECT_NEAR(w.HRVAL[1], 0.5 * 3600.0 * 100.0, 1e-6);

    // The fast option's side routines.
    w.sink.clear();
    s->opt.FASTAREA = true;
    w.ITYP = 1;
    integral(p);
    EXPECT_EQ(count_lines(area_lines(), "AREA Debug Sub_PSIDE_TOX: "), 2);
    EXPECT_EQ(count_lines(area_lines(), "AREA Debug Sub_PSIDE2_TOX: "), 1);
}

TEST_F(AreainTest, EventOnlyRunNamesTheEvent)
{
    ASSERT_TRUE(s->ev.EVDATE.allocate({3}));
    s->sz.EVONLY = true;
    s->ev.IEVENT = 2;
    s->ev.EVDATE(2) = 21070324;
    s->met.KURDAT = 21070101;
    TestPlume p{w};
    polygon({{5, -5}, {5, 5}, {25, 5}, {25, -5}});
    integral(p);
    const std::vector<std::string> lines = area_lines();
    EXPECT_EQ(lines[1], " AREA Debug Sub_AREAIN:   YYMMDDHH = 21070324");
    // Two blocks of each of the two sides and that of the segments.
    EXPECT_EQ(count_lines(lines, "  IEVT   = "), 5);
    EXPECT_EQ(count_lines(lines, "  IREC   = "), 0);
}

TEST_F(AreainTest, TooManyClippedVertices)
{
    // A concave quadrilateral whose vertices lie in turn up- and downwind
    // of the cut: six clipped vertices, one more than the table holds.
    resize(4);
    s->ctl.DEBUG = true;
    TestPlume p{w};
    polygon({{10, 0}, {0, 5}, {10, 10}, {-10, 5}});
    w.HRVAL[0] = 7.0;
    EXPECT_FALSE(plumex::area_integral(*s, w, p));
    EXPECT_EQ(w.HRVAL[0], 7.0);
    EXPECT_TRUE(w.sink.runerr);
    ASSERT_EQ(w.sink.entries().size(), 1u);
    const plumex::Sink::Entry& e = w.sink.entries()[0];
    EXPECT_EQ(e.kind, plumex::Sink::Entry::Kind::message);
    EXPECT_EQ(e.code.view(), "406");
    EXPECT_EQ(e.modnam.view(), "AREAIN      ");
    EXPECT_EQ(e.detail.view(), "AREA1       ");
    EXPECT_EQ(e.type, 'E');

    // Room for five when the polygon is closed: the same failure there.
    w.sink.clear();
    resize(3);
    polygon({{10, 0}, {20, 5}, {30, 0}});  // three vertices, closed: four
    EXPECT_TRUE(plumex::area_integral(*s, w, p));
    w.sink.clear();
    polygon({{10, 0}, {20, 5}, {-30, 0}});  // four clipped, closed: five > four
    EXPECT_FALSE(plumex::area_integral(*s, w, p));
    EXPECT_TRUE(w.sink.runerr);

    // Through the model's entry point, and the message on flushing.
    w.sink.clear();
    resize(4);
    polygon({{10, 0}, {0, 5}, {10, 10}, {-10, 5}});
    EXPECT_FALSE(plumex::areain(*s, w));
    plumex::flush(*s, w.sink);
    EXPECT_TRUE(s->msg.RUNERR);
}

}  // namespace
