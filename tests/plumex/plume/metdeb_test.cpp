// The METEOR debug file: the hour block once an hour, guarded by METHDR,
// with the grid from the top level down, and one receptor line for every
// plume evaluation in the variant of its plume class. The expected lines
// are read off the record formats (checked against a Fortran compiler).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../plume/source_fixture.hpp"
#include "plumex/plume/metdeb.hpp"
#include "plumex/sources/calc.hpp"

namespace {

using plumex_test::PhysicsTest;
using plumex_test::SourceTest;
using V = std::vector<std::string>;

const std::string RULE = " " + std::string(80, '-');  // the first line of an hour block

long count(const V& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

class MetdebTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        open(s->fil.DBMUNT, dir / "meteor.dbg", platform::FileStatus::replace);
        plumex::Met& m = s->met;
        m.IYR = 2021;
        m.IMONTH = 7;
        m.IDAY = 1;
        m.IHOUR = 12;
        m.ZI = 1200.0;
        m.USTAR = 0.3;
        m.WSTAR = 1.5;
        m.OBULEN = -40.0;
        m.SFCZ0 = 0.1;
        m.THSTAR = 0.0123;
        m.UAVG = 3.0;
        m.SVAVG = 0.5;
        m.SWAVG = 1.0;
        m.UATZI = 5.2;
        m.SVATZI = 0.61;
        m.SWATZI = 0.72;
        m.VPTGZI = 0.01;
        m.TA = 288.0;  // the surface value; the block shows the one at the release height
        w.TA = 295.37;
        for (int l = 1; l <= plumex::MXGLVL; ++l) {
            const auto i = static_cast<std::size_t>(l - 1);
            m.GRIDWD[i] = 180.0 + l;
            m.GRIDWS[i] = 0.1 * l;
            m.GRIDSV[i] = 0.01 * l;
            m.GRIDSW[i] = 0.02 * l;
            m.GRIDPT[i] = 280.0 + 0.1 * l;
            m.GRIDTG[i] = 0.0001 * l;
        }
        w.IREC = 3;
        w.X = 120.0;
        w.UEFF = 3.456;
        w.SVEFF = 0.789;
        w.SWEFF = 0.123;
        w.UEFFD = 4.1;
        w.SVEFFD = 0.42;
        w.SWEFFD = 0.43;
        w.UEFFN = 5.1;
        w.SVEFFN = 0.52;
        w.SWEFFN = 0.53;
        w.UEFF3 = 6.1;
        w.SVEFF3 = 0.62;
        w.SWEFF3 = 0.63;
    }
    // The file after the sink's records have been flushed to it.
    V file()
    {
        plumex::flush(*s, w.sink, w);
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBMUNT)));
        return plumex_test::read_lines(dir / "meteor.dbg");
    }
};

TEST_F(MetdebTest, HourBlockOnceAnHourThenOneLinePerCall)
{
    stable_hour(1200.0);
    s->ctl.METHDR = true;
    plumex::met_hour_block(*s, w);  // at the source's set-up
    plumex::metdeb(*s, w, w, w.sink);
    w.X = 130.0;
    plumex::metdeb(*s, w, w, w.sink);  // the same hour: its receptor line only
    EXPECT_TRUE(s->ctl.METHDR);  // until the records are written
    const V lines = file();
    EXPECT_FALSE(s->ctl.METHDR);
    const V block = {
        RULE,
        "",
        "  SURFACE AND PROFILE MET DATA:",
        "                                               MONIN-     SFC",
        "                MIXING   TEMP                  OBUKHOV   ROUGH.",
        "                HEIGHT   @ HS    U*      W*    LENGTH    LENGTH    THSTAR",
        "  YR  MO DA HR    (M)    (K)   (M/S)   (M/S)    (M)       (M)",
        "",
        " 2021  7  1 12  1200.0  295.4  0.300   1.500    -40.0     0.100    0.0123",
        "",
        "",
        " <--AVG: SFC TO ZI---> <--------VALUE AT ZI-------->",
        "   U    SIG-V  SIG-W      U    SIG-V  SIG-W   VPTG",
        " (M/S)  (M/S)  (M/S)    (M/S)  (M/S)  (M/S)   (K/M)",
        "",
        "  3.00   0.50   1.00    5.20   0.61   0.72  0.0100",
        "",
        "",
        "      GRID     WIND    WIND                    POT.",
        "     HEIGHT    DIR.    SPEED   SIG-V   SIG-W   TEMP.  VPTG",
        "      (M)     (DEG)    (M/S)   (M/S)   (M/S)    (K)   (K/M)",
        "",
    };
    const V tail = {
        "",
        "",
        "             <-STABLE/DIRECT EFF. VALUES-> <-INDIRECT EFF. VALUES-> <-PENETRATED EFF. VALUES->",
        " RECEPT  DIST.    U    SIG-V  SIG-W          U    SIG-V  SIG-W          U    SIG-V  SIG-W",
        "",
        "    3     120    3.46   0.79   0.12",
        "    3     130    3.46   0.79   0.12",
    };
    const std::size_t grid = block.size(), levels = plumex::MXGLVL;
    ASSERT_EQ(lines.size(), grid + levels + tail.size());
    EXPECT_EQ(V(lines.begin(), lines.begin() + static_cast<long>(grid)), block);
    EXPECT_EQ(V(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // The grid from level 87 (5000 m) down to level 1 (the ground).
    EXPECT_EQ(lines[grid], "  87 5000.0   267.0     8.70    0.87    1.74 288.70  0.008700");
    EXPECT_EQ(lines[grid + levels - 1], "   1    0.0   181.0     0.10    0.01    0.02 280.10  0.000100");
    for (std::size_t k = 0; k < levels; ++k) {
        EXPECT_EQ(std::stoi(lines[grid + k].substr(0, 4)), static_cast<int>(levels - k));
    }

    // Another call in the hour: its line; the next hour: its block again.
    plumex::metdeb(*s, w, w, w.sink);
    s->ctl.METHDR = true;
    plumex::metdeb(*s, w, w, w.sink);
    const V more = file();
    EXPECT_EQ(count(more, RULE), 2);
    EXPECT_EQ(more[lines.size()], "    3     130    3.46   0.79   0.12");
    EXPECT_EQ(more[lines.size() + 1], RULE);
}

TEST_F(MetdebTest, ReceptorLineByPlumeClassAndDistance)
{
    struct Case {
        bool stable;
        double hs, ppf, x;
        std::string line;
    };
    const std::string gap(54, ' ');
    const Case cases[] = {
        // A stable hour, or a release at or above the mixing height: one plume.
        {true, 50.0, 0.3, 1234567.6, "    3  999999    3.46   0.79   0.12"},
        {false, 1200.0, 0.3, 120.0, "    3     120    3.46   0.79   0.12"},
        // Below the mixing height, by penetration.
        {false, 50.0, 1.0, -2.5, "    3      -3 " + gap + "   6.10   0.62   0.63"},
        {false, 50.0, 0.0, 999999.4, "    3  999999    4.10   0.42   0.43         5.10   0.52   0.53"},
        {false, 50.0, 0.5, -1234567.0,
         "    3 -999999    4.10   0.42   0.43         5.10   0.52   0.53         6.10   0.62   0.63"},
    };
    for (const Case& c : cases) {
        if (c.stable) {
            stable_hour(1200.0);
        } else {
            convective_hour(1200.0);
        }
        w.HS = c.hs;
        w.PPF = c.ppf;
        w.X = c.x;
        s->ctl.METHDR = false;
        plumex::metdeb(*s, w, w, w.sink);
        ASSERT_EQ(w.sink.entries().size(), 1u);
        EXPECT_EQ(w.sink.entries()[0].text, c.line + "\n") << c.x;
        w.sink.clear();
    }
}

// The point and volume drivers write the records at every plume
// evaluation (the coherent plume and the meander component of each
// receptor), behind one hour block for the hour.
class MetdebDriverTest : public SourceTest {};

TEST_F(MetdebDriverTest, EveryEvaluationOfTheHourBehindOneBlock)
{
    size_run({.rec = 2, .src = 2});
    hour(true);
    point(1, plumex::SourceKind::point, 0.0, 0.0, 50.0);
    volume(2, 0.0, 0.0, 10.0, 5.0, 3.0);
    receptor(1, 1000.0, 0.0);
    receptor(2, 2000.0, 0.0);
    open(s->fil.DBMUNT, dir / "meteor.dbg", platform::FileStatus::replace);
    const auto lines = [&] {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DBMUNT)));
        return plumex_test::read_lines(dir / "meteor.dbg");
    };
    plumex::calc(*s, w);
    EXPECT_TRUE(lines().empty());  // without the METEOR option

    s->ctl.METEORDBG = true;
    plumex::calc(*s, w);
    EXPECT_FALSE(s->ctl.METHDR);
    V l = lines();
    EXPECT_EQ(count(l, RULE), 1);
    // The receptor column of the lines after the heads: source 1, then 2.
    const auto first = std::find(l.begin(), l.end(), " RECEPT  DIST.    U    SIG-V  SIG-W          U    SIG-V  SIG-W"
                                                     "          U    SIG-V  SIG-W") + 2;
    ASSERT_LT(first, l.end());
    V receptors;
    for (auto i = first; i != l.end(); ++i) receptors.push_back(i->substr(0, 13));
    const V expected = {"    1    1000", "    1    1000", "    2    2000", "    2    2000",
                        "    1    1000", "    1    1000", "    2    2000", "    2    2000"};
    EXPECT_EQ(receptors, expected);

    plumex::calc(*s, w);  // the next hour
    EXPECT_EQ(count(lines(), RULE), 2);
}

}  // namespace
