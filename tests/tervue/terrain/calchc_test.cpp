// The hill-height scale: the 10 % slope test of the nodes, the missing
// receptor elevation, flat terrain, the screens of further files, the
// ellipsoid distances of a geographic file and the debug file.
#include <gtest/gtest.h>

#include <cmath>

#include "tervue/geodesy/distll.hpp"
#include "tervue/geodesy/utmgeo.hpp"
#include "tervue/program/phases.hpp"
#include "tests/tervue/terrain/grid_set.hpp"

namespace tervue_test {
namespace {

// The receptor at 81 W 36 N, on the central meridian of zone 17: its UTM
// place on GRS80 (the datum of the test files), easting 500000 m.
struct Place {
    double x = 0, y = 0;
    Place()
    {
        int zone = 0;
        double lon = -81 * 3600.0, lat = 36 * 3600.0;
        tervue::utmgeo(tervue::GEO_TO_UTM, 17, zone, x, y, lon, lat, 4);
    }
};

// A UTM file of one-node profiles east of the receptor: (distance east,
// elevation) pairs, the first at the receptor itself.
int east_file(GridSet& t, const std::vector<std::pair<double, double>>& nodes)
{
    const Place r;
    EXPECT_EQ(r.x, 500000.0);  // so that the distances are exact
    std::vector<Profile> ps;
    for (const auto& [d, z] : nodes) ps.push_back({r.x + d, r.y, {z}});
    return t.add(ps, 50, 50);
}

void place_receptor(GridSet& t, int k, double elev, int file = 1)
{
    const Place r;
    t.receptor(k, r.x, r.y, file);
    t.s->rec.RLON(k) = -81 * 3600.0;
    t.s->rec.RLAT(k) = 36 * 3600.0;
    t.s->rec.AZELEV(k) = elev;
}

// A receptor at 100 m: 150 m at 400 m rises 50 >= 40, 190 m at 950 m
// rises 90 < 95, 180 m at 800 m rises 80 = 80.
TEST(Calchc, HighestNodeOfTenPercentSlope)
{
    struct Case {
        const char* name;
        double elev, want;
        std::vector<std::pair<double, double>> nodes;
    };
    const std::vector<std::pair<double, double>> hills = {{0, 100}, {400, 150}, {800, 180}, {950, 190}};
    const Case cases[] = {
        {"slope test", 100, 180, hills},
        {"missing elevation", -9999.0, -9999.0, hills},
        {"just above missing", -9998.999, 190, hills},
        {"flat terrain", 100, 100, {{0, 100}, {400, 100}, {800, 100}}},
        {"receptor above the terrain", 120, 120, {{0, 100}, {400, 100}}},
        {"receptor between nodes", 100, 100, {{50, 100}, {400, 100}}},
    };
    for (const Case& c : cases) {
        GridSet t("calchc", 1);
        east_file(t, c.nodes);
        place_receptor(t, 1, c.elev);
        tervue::calchc(*t.s, 1);
        EXPECT_DOUBLE_EQ(t.s->rec.AZHILL(1), c.want) << c.name;
        EXPECT_TRUE(t.messages().empty()) << c.name;
    }
}

// A second file: passed over unopened when its maximum does not beat the
// best so far or fails the slope test at its nearest corner-box point
// (its store removed, so that opening it would fail); scanned when the
// receptor lies inside its box.
TEST(Calchc, ScreensOfFurtherFiles)
{
    struct Case {
        const char* name;
        double second_max;
        double south, north;  // latitudes of the second file's box (degrees)
        double want;
        bool scanned;
    };
    const Case cases[] = {
        {"maximum equal to the best", 180, 35.9, 36.1, 180, false},
        {"far to the north", 1000, 37.0, 37.1, 180, false},
        {"receptor inside the box", 1000, 35.9, 36.1, 1000, true},
    };
    for (const Case& c : cases) {
        GridSet t("calchc_files", 2);
        east_file(t, {{0, 100}, {400, 150}, {800, 180}, {950, 190}});
        east_file(t, {{1000, c.second_max}});
        tervue::Corners& k = t.s->cnr;
        k.SWLAT_DEGS(2) = k.SELAT_DEGS(2) = c.south;
        k.NWLAT_DEGS(2) = k.NELAT_DEGS(2) = c.north;
        k.SWLON_DEGS(2) = k.NWLON_DEGS(2) = -81.1;
        k.SELON_DEGS(2) = k.NELON_DEGS(2) = -80.9;
        if (!c.scanned) fs::remove(t.dir / "t2.dir");
        place_receptor(t, 1, 100);
        tervue::calchc(*t.s, 1);
        EXPECT_DOUBLE_EQ(t.s->rec.AZHILL(1), c.want) << c.name;
        EXPECT_TRUE(t.messages().empty()) << c.name;
        EXPECT_EQ(t.s->prf.NODES_READ, c.scanned ? 4 : 3) << c.name;  // the node at 950 m is screened out
    }
}

// A geographic file: 10 and 20 arc-seconds north of 36 N lie 308.220 m
// and 616.439 m away on the WGS84 ellipsoid (the meridian arc), so a rise
// of 30.83 m qualifies and one of 61.63 m does not.
TEST(Calchc, GeographicFileMeasuresOnTheEllipsoid)
{
    GridSet t("calchc_geo", 1);
    std::vector<double> z(21, 0.0);
    z[0] = 100;
    z[10] = 130.83;
    z[20] = 161.63;
    t.add({{-81 * 3600.0 - 1, 36 * 3600.0, std::vector<double>(21, 0.0)}, {-81 * 3600.0, 36 * 3600.0, z}}, 1, 1,
          false);
    t.receptor(1, 0, 0);
    t.s->rec.RLON(1) = -81 * 3600.0;
    t.s->rec.RLAT(1) = 36 * 3600.0;
    t.s->rec.AZELEV(1) = 100;
    tervue::calchc(*t.s, 1);
    EXPECT_DOUBLE_EQ(t.s->rec.AZHILL(1), 130.83);
}

TEST(Calchc, DebugFile)
{
    GridSet t("calchc_debug", 1);
    east_file(t, {{0, 100}, {400, 150}, {800, 180}, {950, 190}});
    tervue::State& s = *t.s;
    s.opt.HILLDBG = true;
    s.fil.CALCHC_FILE = (t.dir / "calchc.out").string();
    place_receptor(t, 1, 100);
    place_receptor(t, 2, -9999.0);
    tervue::calchc(s, 1);
    tervue::calchc(s, 2);
    EXPECT_TRUE(platform::ok(s.io.units.flush(s.fil.HDBG)));
    const std::vector<std::string> l = read_lines(t.dir / "calchc.out");
    auto has = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) != l.end(); };
    ASSERT_GT(l.size(), 5u);
    EXPECT_EQ(l[0].substr(0, 25), "** TERVUE - VERSION 18081");
    EXPECT_TRUE(has(" Entering CALCHC for Receptor:            1"));
    EXPECT_TRUE(has(" Starting with Local DEM File:            1"));
    EXPECT_TRUE(has(" Checking DEM File     1 : t1.dem" + std::string(34, ' ') + ";  for Receptor No.:       1"));
    EXPECT_TRUE(has("            DEM    PROF   NODE       NODE-Y      NODE-X      DIST     ZNODE     RELEV    HEFMAX"));
    // The node of 180 m, profile 3, at 800 m.
    bool row = false;
    for (const std::string& x : l)
        row = row || (x.rfind(std::string(6, ' ') + "        1" + "       3" + "      1" + " ", 0) == 0 &&
                      x.find("    800.00    180.00    100.00    180.00") != std::string::npos);
    EXPECT_TRUE(row);
    EXPECT_TRUE(has("The Critical Hill Height for Receptor:     1 is   180.00 meters."));
    EXPECT_TRUE(has("Elevation missing (-9999.0) for receptor:        2 ; no Hill Height Scale calculation made!"));
    EXPECT_EQ(s.rec.AZHILL(2), -9999.0);
}


// A rough geographic file of 150 x 150 nodes (blocks of nodes, profiles
// and nodes passed over unread or without a distance) gives every
// receptor the highest node of the 10 % test over all nodes, by a scan
// of every node on the ellipsoid.
TEST(Calchc, RoughGeographicFileAgainstEveryNode)
{
    const int n = 150;
    GridSet t("calchc_rough", 1, 40, 3, n);
    const double w = -81 * 3600.0, south = 36 * 3600.0;
    auto height = [](int j, int k) {
        const double a = std::sin(0.21 * j) * std::cos(0.17 * k), b = std::sin(0.037 * (j * k % 97));
        return std::round(10 * (300 + 60 * a + 25 * b + ((j - 90) * (j - 90) + (k - 40) * (k - 40) < 30 ? 90 : 0))) / 10;
    };
    std::vector<Profile> ps;
    for (int j = 0; j < n; ++j) {
        Profile p{w + j, south, {}};
        for (int k = 0; k < n; ++k) p.z.push_back(height(j, k));
        ps.push_back(p);
    }
    t.add(ps, 1, 1, false);
    for (int r = 1; r <= 40; ++r) {
        t.receptor(r, 0, 0);
        t.s->rec.RLON(r) = w + 3.5 + (r * 37 % 143);
        t.s->rec.RLAT(r) = south + 2.25 + (r * 53 % 145);
        t.s->rec.AZELEV(r) = 280 + r % 7 * 10;
        tervue::calchc(*t.s, r);
        const double d2r = tervue::DTORAD / 3600;
        double best = t.s->rec.AZELEV(r);
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const double z = height(j, k);
                if (z <= best) continue;
                const double d = tervue::distll({t.s->rec.RLAT(r) * d2r, (south + k) * d2r},
                                                {t.s->rec.RLON(r) * d2r, (w + j) * d2r});
                if (z - t.s->rec.AZELEV(r) >= 0.1 * d) best = z;
            }
        EXPECT_EQ(t.s->rec.AZHILL(r), best) << r;
    }
    EXPECT_LT(t.s->prf.NODES_READ, 40 * n * n / 4);
}

}  // namespace
}  // namespace tervue_test
