// The receptor pages and the source-receptor proximity check, on a state
// sized and fed from a small runstream; expected lines are laid out from
// the record formats of the pages.
#include <cstdio>
#include <string>
#include <vector>

#include "../fixture.hpp"
#include "common/text.hpp"
#include "page_lines.hpp"
#include "plumex/framework/setup.hpp"
#include "plumex/summary/pages.hpp"

namespace {

using plumex_test::StateTest;
using summary_test::blanks;
using summary_test::body;
using summary_test::pages;
using summary_test::V;

// The pages under test have their trailing blanks removed, so expected lines that end in blanks
// must lose them too.
std::string trim(const std::string& t) { return std::string(common::trimr(t)); }

// A real under Fw.d.
std::string fixed(double v, int w, int d)
{
    // The width is a minimum: fixed(104, 12, 2) gives six blanks and 104.00, while a number too
    // wide for its field would come out longer instead of failing.
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return b;
}

std::string network_line(const std::string& id, const std::string& type)
{
    return blanks(34) + "*** NETWORK ID: " + common::fit(id, 8) + " ;  NETWORK TYPE: " + type + " ***";
}

class ReceptorPageTest : public StateTest {
protected:
    // A runstream of the sources so and the receptors re, sized and fed;
    // MAXDIST as the end of setup leaves it.
    void setup(const V& so, const V& re, const std::string& modelopt = "CONC FLAT")
    {
        // The sources and receptors are put into fixed pathways, so the callers pass only the
        // lines between STARTING and the closing keywords.
        V lines = {"CO STARTING", "CO TITLEONE Receptor pages", "CO MODELOPT " + modelopt,
                   "CO AVERTIME 1", "CO POLLUTID OTHER", "CO RUNORNOT NOT", "CO FINISHED", "SO STARTING"};
        lines.insert(lines.end(), so.begin(), so.end());
        lines.insert(lines.end(), {"SO SRCGROUP ALL", "SO FINISHED", "RE STARTING"});
        lines.insert(lines.end(), re.begin(), re.end());
        lines.emplace_back("RE FINISHED");
        size_and_feed(lines);
        // Comes after the feed because the result depends on the model options, which the feed has
        // to set first.
        plumex::max_distance(*s);
    }
    std::vector<V> receptor_pages()
    {
        plumex::prtrec(*s);
        return pages(report());
    }
    std::vector<V> pair_pages()
    {
        plumex::chkrec(*s);
        return pages(report());
    }
};

// The receptor-page tests just need some source to make the runstream complete. The paging test of
// the proximity list puts its receptors right on this point.
const V FAR_SOURCE = {"SO LOCATION S1 POINT 5 5 0", "SO SRCPARAM S1 1 10 400 10 1"};

TEST_F(ReceptorPageTest, CartesianGridValuePagesAreTheGridAsAMap)
{
    // 20 x points 0..190, 50 y points 0..490.
    setup(FAR_SOURCE, {"RE GRIDCART G1 STA", "RE GRIDCART G1 XYINC 0 20 10 0 50 10", "RE GRIDCART G1 END"});
    // Both switches are set by hand on a FLAT runstream. Elevation brings the elevation and hill
    // tables, and the flagpole switch adds the third.
    s->opt.ELEV = true;
    s->ctl.FLGPOL = true;
    const int nx = 20, ny = 50;
    // Each table's value at x point i, y point k: 100 i + k plus the
    // table's offset, at the receptor the network numbering gives.
    const double offset[3] = {0.0, 10000.0, 20000.0};
    plumex::Receptors& r = s->rec;
    ASSERT_EQ(r.NETSTA(1), 1);
    for (int k = 1; k <= ny; ++k) {
        for (int i = 1; i <= nx; ++i) {
            // The x points run fastest: i = 3 and k = 2 give 1 + 20 + 2 = 23 for a network that
            // starts at receptor 1.
            const int rec = r.NETSTA(1) + (k - 1) * nx + i - 1;
            r.AZELEV(rec) = 100.0 * i + k;
            r.AZHILL(rec) = offset[1] + 100.0 * i + k;
            r.AZFLAG(rec) = offset[2] + 100.0 * i + k;
        }
    }
    const std::vector<V> got = receptor_pages();
    // One summary page, then six pages for each table: 20 columns in groups of 9, 9 and 2, by 50
    // rows in groups of 40 and 10.
    ASSERT_EQ(got.size(), 1u + 3 * 6);
    const std::string titles[3] = {blanks(48) + "* ELEVATION HEIGHTS IN METERS *",
                                   blanks(48) + "* HILL HEIGHT SCALES IN METERS *",
                                   blanks(44) + "* RECEPTOR FLAGPOLE HEIGHTS IN METERS *"};
    std::string rule;
    for (int k = 0; k < 66; ++k) rule += " -";
    // Page 0 is the network summary. The counter moves with the inner loop, since the rows of one
    // column group are finished before the next group starts.
    std::size_t page = 1;
    for (int t = 0; t < 3; ++t) {
        for (int across = 1; across <= 3; ++across) {
            // The last group is cut at the end of the grid: it starts at 19 and stops at 20 rather
            // than 27.
            const int i1 = 9 * (across - 1) + 1, i2 = std::min(9 * across, nx);
            for (int down = 1; down <= 2; ++down, ++page) {
                V want = {"", network_line("G1", "GRIDCART"), "", titles[t], "",
                          "    Y-COORD  |" + blanks(48) + "X-COORD (METERS)"};
                std::string head = "    (METERS) | ";
                for (int i = i1; i <= i2; ++i) head.append(" ").append(fixed(10.0 * (i - 1), 12, 2));
                want.insert(want.end(), {head, rule, ""});
                for (int m = 40 * (down - 1) + 1; m <= std::min(40 * down, ny); ++m) {
                    const int k = ny - m + 1;
                    std::string row = "  ";
                    row.append(fixed(10.0 * (k - 1), 10, 2)).append(" | ");
                    for (int i = i1; i <= i2; ++i) row.append(" ").append(fixed(offset[t] + 100.0 * i + k, 12, 2));
                    want.push_back(row);
                }
                EXPECT_EQ(body(got[page]), want) << "table " << t << " page " << across << "," << down;
            }
        }
    }
}

TEST_F(ReceptorPageTest, PolarGridRowsAreTheDirectionsInOrder)
{
    setup(FAR_SOURCE, {"RE GRIDPOLR P1 STA", "RE GRIDPOLR P1 ORIG 10 20", "RE GRIDPOLR P1 DIST 100 200",
                       "RE GRIDPOLR P1 GDIR 4 90 90", "RE GRIDPOLR P1 END"});
    // Flagpoles stay off, so two tables follow the summary and not three.
    s->opt.ELEV = true;
    plumex::Receptors& r = s->rec;
    for (int k = 1; k <= 4; ++k) {
        // Distances run fastest, directions slowest: the second distance in the first direction is
        // receptor 2 of the network.
        for (int i = 1; i <= 2; ++i) r.AZELEV(r.NETSTA(1) + (k - 1) * 2 + i - 1) = 100.0 * i + k;
    }
    const std::vector<V> got = receptor_pages();
    ASSERT_EQ(got.size(), 3u);  // summary, elevations, hill heights
    const V summary = {"",
                       blanks(40) + "*** GRIDDED RECEPTOR NETWORK SUMMARY ***",
                       "",
                       network_line("P1", "GRIDPOLR"),
                       "",
                       blanks(42) + "*** ORIGIN FOR POLAR NETWORK ***",
                       blanks(32) + "X-ORIG =     10.00 ;   Y-ORIG =      20.00  (METERS)",
                       "",
                       blanks(42) + "*** DISTANCE RANGES OF NETWORK ***",
                       blanks(52) + "(METERS)",
                       "",
                       "          100.0,     200.0,",
                       "",
                       blanks(42) + "*** DIRECTION RADIALS OF NETWORK ***",
                       blanks(52) + "(DEGREES)",
                       "",
                       "           90.0,     180.0,     270.0,     360.0,"};
    EXPECT_EQ(body(got[0]), summary);
    const V elev = body(got[1]);
    // Nine lines of heading and one row for each of the four directions.
    ASSERT_EQ(elev.size(), 9u + 4);
    EXPECT_EQ(elev[5], "   DIRECTION |" + blanks(48) + "DISTANCE (METERS)");
    EXPECT_EQ(elev[6], "   (DEGREES) |        100.00       200.00");
    // The first direction stands in the first row, unlike the Cartesian tables, which start with
    // the highest y. Its values are 100 i + k with k = 1.
    EXPECT_EQ(elev[9], "       90.00 |        101.00       201.00");
    EXPECT_EQ(elev[12], "      360.00 |        104.00       204.00");
}

TEST_F(ReceptorPageTest, FlatGridWithoutFlagpolesPrintsItsSummaryOnly)
{
    setup(FAR_SOURCE, {"RE GRIDCART G1 STA", "RE GRIDCART G1 XYINC 0 3 10 0 2 10", "RE GRIDCART G1 END"});
    const std::vector<V> got = receptor_pages();
    // The grid alone does not bring out the tables; with neither elevation nor flagpoles in use
    // the summary is the only page.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(body(got[0]).back(), "            0.0,      10.0,");
}

std::string cart_entry(double x, double y, double z, double h, double f)
{
    // An entry is 62 characters long: six in front, five fields of nine, four separators of two
    // and three at the end.
    return "     (" + fixed(x, 9, 1) + ", " + fixed(y, 9, 1) + ", " + fixed(z, 9, 1) + ", " + fixed(h, 9, 1) +
           ", " + fixed(f, 9, 1) + "); ";
}

// The lines above the first receptor on each page of this kind. Its size is also used to work out
// how many lines a page has.
const V CART_TITLE = {"", blanks(45) + "*** DISCRETE CARTESIAN RECEPTORS ***",
                      blanks(43) + "(X-COORD, Y-COORD, ZELEV, ZHILL, ZFLAG)", blanks(59) + "(METERS)", ""};

TEST_F(ReceptorPageTest, DiscreteCartesianReceptorsTwoToALine)
{
    V re = {"RE DISCCART 100 200"};
    // Four more receptors make five, an odd number, so the last line holds one entry instead of
    // two.
    for (int k = 2; k <= 5; ++k) re.push_back("RE DISCCART " + std::to_string(100 * k) + " -50");
    setup(FAR_SOURCE, re);
    s->rec.AZELEV(1) = 10.0;
    s->rec.AZFLAG(3) = 1.5;  // printed without flagpoles in use
    const std::vector<V> got = receptor_pages();
    ASSERT_EQ(got.size(), 1u);
    const std::string first = cart_entry(100, 200, 10, 0, 0);
    ASSERT_EQ(first, "     (    100.0,     200.0,      10.0,       0.0,       0.0); ");
    V want = CART_TITLE;
    // The first entry is padded from 62 to 65 characters, where the second entry of the line
    // starts.
    want.push_back(common::fit(first, 65) + trim(cart_entry(200, -50, 0, 0, 0)));
    want.push_back(common::fit(cart_entry(300, -50, 0, 0, 1.5), 65) + trim(cart_entry(400, -50, 0, 0, 0)));
    want.push_back(trim(cart_entry(500, -50, 0, 0, 0)));
    EXPECT_EQ(body(got[0]), want);
}

TEST_F(ReceptorPageTest, NinetyFirstDiscreteReceptorOpensAPage)
{
    V re;
    for (int k = 1; k <= 91; ++k) re.push_back("RE DISCCART " + std::to_string(k) + " 100");
    setup(FAR_SOURCE, re);
    const std::vector<V> got = receptor_pages();
    ASSERT_EQ(got.size(), 2u);
    // At two receptors to a line, 45 lines hold 90, and the 91st goes to a new page under the
    // title again.
    EXPECT_EQ(body(got[0]).size(), CART_TITLE.size() + 45);
    V want = CART_TITLE;
    want.push_back(trim(cart_entry(91, 100, 0, 0, 0)));
    EXPECT_EQ(body(got[1]), want);
}

TEST_F(ReceptorPageTest, EvaluationReceptorsAloneGetTheDiscretePage)
{
    setup(FAR_SOURCE, {"RE EVALCART 100 200 10 0 0 ARC1"});
    const std::vector<V> got = receptor_pages();
    ASSERT_EQ(got.size(), 1u);
    V want = CART_TITLE;
    // The elevation of 10 given on the EVALCART line is listed like that of a discrete receptor,
    // and the arc name does not appear.
    want.push_back(trim(cart_entry(100, 200, 10, 0, 0)));
    EXPECT_EQ(body(got[0]), want);
}

TEST_F(ReceptorPageTest, DiscretePolarReceptorsByDistanceAndDirectionFromTheirSource)
{
    // The source is away from the origin on purpose: the page must give distance and direction
    // from STK1, not coordinates. North is listed as 360, and the receptors keep the order of the
    // input.
    setup({"SO LOCATION STK1 POINT 1000 2000 0", "SO SRCPARAM STK1 1 10 400 10 1"},
          {"RE DISCPOLR STK1 100 360", "RE DISCPOLR STK1 100 90", "RE DISCPOLR STK1 100 180"});
    const std::vector<V> got = receptor_pages();
    ASSERT_EQ(got.size(), 1u);
    auto entry = [](const std::string& dir) {
        return " STK1        : (    100.0, " + dir + ",     0.0,     0.0,     0.0); ";
    };
    ASSERT_EQ(entry("  360.0"), " STK1        : (    100.0,   360.0,     0.0,     0.0,     0.0); ");
    const V want = {"",
                    blanks(43) + "      *** DISCRETE POLAR RECEPTORS ***",
                    blanks(43) + " ORIGIN:    (DIST, DIR, ZELEV, ZHILL, ZFLAG)",
                    blanks(43) + " SRCID:    (METERS,DEG,METERS,METERS,METERS)",
                    "",
                    common::fit(entry("  360.0"), 65) + trim(entry("   90.0")),
                    trim(entry("  180.0"))};
    EXPECT_EQ(body(got[0]), want);
}

// Nine lines, repeated on each page of the list.
const V PAIR_TITLE = {"",
                      blanks(22) + "* SOURCE-RECEPTOR COMBINATIONS FOR WHICH CALCULATIONS MAY NOT BE PERFORMED *",
                      blanks(24) + "LESS THAN 1.0 METER; WITHIN OPENPIT; OR BEYOND 80KM FOR FASTAREA/FASTALL",
                      "",
                      "",
                      blanks(30) + "SOURCE          - - RECEPTOR LOCATION - -         DISTANCE",
                      blanks(30) + "  ID            XR (METERS)   YR (METERS)         (METERS)",
                      blanks(28) + "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -",
                      ""};

// The distance d is passed in, not worked out, since it can be negative or measured from an edge
// rather than from the centre.
std::string pair(const std::string& id, double x, double y, double d)
{
    return blanks(29) + common::fit(id, 12) + "   " + fixed(x, 13, 1) + " " + fixed(y, 13, 1) + "     " +
           fixed(d, 12, 2);
}

TEST_F(ReceptorPageTest, ProximityRulesBySourceType)
{
    // V2 has a sigma-y of 4, and 2.15 times 4 makes a radius of 8.6. At x = 59 the receptor is 9 m
    // from the centre, so 0.4 is listed; at 55 it is inside, so -3.6; at 59.6 exactly 1.0 remains,
    // which is not less than a metre. The receptor at the middle of AREA1 is not listed at all.
    setup({"SO LOCATION STK1 POINT 0 0 0", "SO SRCPARAM STK1 1 10 400 10 1",
           "SO LOCATION V2 VOLUME 50 50 0", "SO SRCPARAM V2 1 10 4 2",
           "SO LOCATION PIT1 OPENPIT 200 0 0", "SO SRCPARAM PIT1 1 5 20 20 2000",
           "SO LOCATION AREA1 AREA 1000 1000 0", "SO SRCPARAM AREA1 0.001 2 10 10"},
          {"RE DISCCART 0 0", "RE DISCCART 59 50", "RE DISCCART 55 50", "RE DISCCART 59.6 50",
           "RE DISCCART 210 10", "RE DISCCART 200 10", "RE DISCCART 1005 1005"});
    const std::vector<V> got = pair_pages();
    ASSERT_EQ(got.size(), 1u);
    // Checks the helper against a line typed out in full, so that an error in its widths does not
    // go unseen.
    ASSERT_EQ(pair("V2", 59, 50, 0.4),
              blanks(29) + "V2                      59.0          50.0             0.40");
    V want = PAIR_TITLE;
    // The pit covers 200 to 220 by 0 to 20. The receptor at (210, 10) lies inside and gets the
    // word OPENPIT in place of a distance; the one at (200, 10) on its edge is not listed.
    want.insert(want.end(), {pair("STK1", 0, 0, 0), pair("V2", 59, 50, 0.4), pair("V2", 55, 50, -3.6),
                             blanks(29) + common::fit("PIT1", 12) + "   " + fixed(210, 13, 1) + " " + fixed(10, 13, 1) + "     " +
                                 "     OPENPIT"});
    EXPECT_EQ(body(got[0]), want);
}

TEST_F(ReceptorPageTest, NoPairNoListing)
{
    setup(FAR_SOURCE, {"RE DISCCART 100 100"});
    EXPECT_TRUE(pair_pages().empty());
    // The raw report must be empty as well, so not even a page heading is written when there is
    // nothing to list.
    EXPECT_TRUE(report().empty());
}

TEST_F(ReceptorPageTest, FortyFirstPairOpensPageTwo)
{
    V re;
    // All the receptors share the point of the source, so each makes a pair at distance 0 and the
    // number of receptors is the number of pairs.
    for (int k = 1; k <= 41; ++k) re.emplace_back("RE DISCCART 5 5");
    setup(FAR_SOURCE, re);
    const std::vector<V> got = pair_pages();
    ASSERT_EQ(got.size(), 2u);
    // A page takes 40 pairs; the next one repeats the title and goes on with the pair left over.
    EXPECT_EQ(body(got[0]).size(), PAIR_TITLE.size() + 40);
    V want = PAIR_TITLE;
    want.push_back(pair("S1", 5, 5, 0));
    EXPECT_EQ(body(got[1]), want);
}

TEST_F(ReceptorPageTest, BuoyantLineSourcesAreNotChecked)
{
    // The stack stands on the receptor so that the list is printed at all. That makes the missing
    // row for BL1 visible.
    setup({"SO LOCATION STK1 POINT 0 0 0", "SO SRCPARAM STK1 1 10 400 10 1",
           "SO LOCATION BL1 BUOYLINE 100 0 200 0 0", "SO SRCPARAM BL1 1 5"},
          {"RE DISCCART 0 0"});
    const std::vector<V> got = pair_pages();
    ASSERT_EQ(got.size(), 1u);
    V want = PAIR_TITLE;
    want.push_back(blanks(29) + "STK1                     0.0           0.0             0.00");
    EXPECT_EQ(body(got[0]), want);
}

TEST_F(ReceptorPageTest, DistanceLimitOfTheFastOptions)
{
    // The area's centre is (5, 5); the first receptor lies 79999.5 m east
    // of it, the second exactly 80000 m from the stack.
    const V so = {"SO LOCATION AREA1 AREA 0 0 0", "SO SRCPARAM AREA1 0.001 2 10 10",
                  "SO LOCATION STK1 POINT 0 0 0", "SO SRCPARAM STK1 1 10 400 10 1"};
    const V re = {"RE DISCCART 80004.5 5", "RE DISCCART 80000 0"};
    setup(so, re, "CONC FLAT FASTAREA");
    const std::vector<V> got = pair_pages();
    ASSERT_EQ(got.size(), 1u);
    V want = PAIR_TITLE;
    // The limit is 80000 m and must be exceeded. AREA1 is listed at 80000.5, one metre above the
    // distance to its centre. STK1 comes to 80004.50016, printed as 80004.50. The second receptor
    // gives no row, as exactly 80000 m does not count as beyond.
    want.insert(want.end(), {pair("AREA1", 80004.5, 5, 80000.5), pair("STK1", 80004.5, 5, 80004.50016)});
    EXPECT_EQ(body(got[0]), want);

    fresh();
    // The same layout without FASTAREA: the distance limit no longer applies and nothing is closer
    // than a metre, so the list stays empty.
    setup(so, re);
    EXPECT_TRUE(pair_pages().empty());
}

}  // namespace
