// The terrain-file corners and zones (cnrcnv) and the adjacency and
// resolution order (chkadj) on headers set by hand: the span and anchor
// tests, corner zones on the equator and on zone boundaries, the spheroid
// of a file without datum, default datums, feet to metres, the adjacency
// warnings and listing, and a file of no extent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tervue/program/phases.hpp"
#include "tests/tervue/geodesy/terrain_set.hpp"

namespace {

using tervue_test::has_line;
using tervue_test::has_text;
using tervue_test::TerrainSet;

using Messages = std::vector<std::string>;

// Runs cnrcnv, and after it chkadj where neighbours or resolution matter, on small terrain sets
// built in memory, and compares the outcome with hand-worked values. Each test adds files through
// geographic (longitude, latitude, width and height in degrees) or utm, adjusts header fields, and
// then makes the calls in that order, because chkadj works from the corners cnrcnv has stored.
// Results are read from four places: the state's arrays, the message list, the map-parameter
// listing and the report. SpanCase pairs two file positions and an anchor zone with the messages
// they should raise.
struct SpanCase {
    const char* name;
    double lon1, lon2;  // south-west longitudes of two one-degree files
    bool domain;
    int anchor;
    Messages expected;
};

TEST(Cnrcnv, ZoneSpanAndAnchorZone)
{
    // A zone is floor((lon + 180) / 6) + 1, so -99 gives 14 and -87 gives 16. Two zones apart is
    // an error without a domain and a warning with one, and with the domain even anchor 30 goes
    // unreported. Zones 60 and 1 count as neighbours, and no anchor is refused there. Files in a
    // single zone accept an anchor one zone to either side (16 to 18), but files spanning 17 and
    // 18 accept only those two. The sign of the anchor zone is ignored.
    const SpanCase cases[] = {
        {"zones 14 and 16", -99, -87, false, 14, {"E232 [     14   16]", "E233 [       Zones]"}},
        {"zones 14 and 16, domain", -99, -87, true, 30, {"W234 [     14   16]"}},
        {"zones 60 and 1", 178, -179, false, 1, {}},
        {"zones 60 and 1, anchor 60", 178, -179, false, 60, {}},
        {"zones 60 and 1, anchor 30", 178, -179, false, 30, {}},
        {"zone 17, anchor 16", -81, -80, false, 16, {}},
        {"zone 17, anchor 17", -81, -80, false, 17, {}},
        {"zone 17, anchor 18", -81, -80, false, 18, {}},
        {"zone 17, anchor 15", -81, -80, false, 15, {"E242 [          15]"}},
        {"zones 17 and 18, anchor 18", -81, -77, false, 18, {}},
        {"zones 17 and 18, anchor 19", -81, -77, false, 19, {"E242 [          19]"}},
        {"zones 17 and 18, anchor -17", -81, -77, false, -17, {}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainSet t("cnrcnv_span");
        t.geographic(c.lon1, 35, 0.5, 0.5);
        t.geographic(c.lon2, 35, 0.5, 0.5);
        t.s->dom.GOTDOMFLG = c.domain;
        t.s->anc.ZATERR = c.anchor;
        tervue::cnrcnv(*t.s);
        EXPECT_EQ(t.messages(), c.expected);
        // The two listing lines must appear exactly when E242 is raised, so their absence is
        // tested in the other cases too.
        const bool e242 = !c.expected.empty() && c.expected[0].starts_with("E242");
        const auto map = t.mapparams();
        EXPECT_EQ(has_line(map, "ERROR:  UTM Zone specified on ANCHORXY keyword is beyond "), e242);
        EXPECT_EQ(has_line(map, "        the domain range defined by the data files."), e242);
    }
}

TEST(Cnrcnv, CornerZonesAreTakenInsideTheFile)
{
    TerrainSet t("cnrcnv_zones", 4);
    const int equator = t.geographic(-81, 0, 1, 1);
    // This file reaches from 1 degree south up to the equator, while the one before starts on the
    // equator and goes north. They share the latitude 0 edge but must get zones of opposite sign.
    const int south = t.geographic(-81, -1, 1, 1);
    const int west_edge = t.geographic(-84, 35, 0.125, 0.125);  // on the 16/17 boundary
    const int east_edge = t.geographic(-85, 35, 1, 1);          // its east edge on it
    t.s->anc.ZATERR = 17;
    tervue::cnrcnv(*t.s);
    const tervue::Corners& c = t.s->cnr;
    const tervue::Terrain& d = t.s->dem;
    EXPECT_EQ(c.SW_UTMZ(equator), 17);
    EXPECT_EQ(c.SE_UTMZ(equator), 17);
    EXPECT_EQ(c.NW_UTMZ(equator), 17);
    EXPECT_EQ(d.IZO(south), -17);
    EXPECT_EQ(c.NW_UTMZ(south), -17);  // its north edge is the equator
    EXPECT_EQ(c.NE_UTMZ(south), -17);
    EXPECT_EQ(d.IZO(west_edge), 17);
    EXPECT_EQ(c.IZOND(west_edge), 17);
    EXPECT_EQ(d.IZO(east_edge), 16);
    // The edge at -84 would give (-84 + 180) / 6 + 1 = 17 by the plain formula. Since the file
    // lies west of it, its eastern corners must stay in 16.
    EXPECT_EQ(c.NE_UTMZ(east_edge), 16);
    EXPECT_EQ(c.SE_UTMZ(east_edge), 16);
}

TEST(Cnrcnv, CornersInEverySystemAndTheListing)
{
    TerrainSet t("cnrcnv_corners", 3);
    // On the central meridian of zone 17: the SW easting is 500 km, the
    // northing the meridian arc to 35 degrees times 0.9996.
    const int grs = t.geographic(-81, 35, 1, 1, 0);       // one degree, no datum: GRS80
    // Same south-west corner as the first file, so the two northings differ only through the
    // spheroid, by about 197.6 m. With no datum given, the file's height decides which spheroid is
    // used.
    const int clarke = t.geographic(-81, 35, 0.125, 0.125, 0);  // 7.5 minutes: Clarke 1866
    const int spans = t.geographic(-79, 35, 1.5, 1);       // east edge in zone 18
    t.s->anc.ZATERR = 17;
    tervue::cnrcnv(*t.s);
    const tervue::Corners& c = t.s->cnr;
    EXPECT_NEAR(c.SWE_MTRS(grs), 500000.0, 1e-3);
    EXPECT_NEAR(c.SWN_MTRS(grs), 3873043.064, 0.01);
    EXPECT_NEAR(c.SWN_MTRS(clarke), 3872845.500, 0.01);
    EXPECT_DOUBLE_EQ(c.NELAT_DEGS(grs), 36.0);
    EXPECT_DOUBLE_EQ(c.NELON_ARCS(grs), -80.0 * 3600);
    // The corner at -77.5 is 3.5 degrees east of zone 17's central meridian, more than 300 km at
    // 36 degrees north, hence an easting above 800 km. In its own zone 18 it would lie west of the
    // central meridian, below 500 km.
    EXPECT_GT(c.NEE_MTRS(spans), 800000.0);  // forced into the SW-corner zone
    EXPECT_EQ(c.NE_UTMZ(spans), 18);
    EXPECT_EQ(t.messages(), Messages{});

    const auto map = t.mapparams();
    EXPECT_TRUE(has_line(map, " MAP PARAMETERS"));
    EXPECT_TRUE(has_line(map, " TYPDAT:  DEM "));
    EXPECT_TRUE(has_line(map, " DEM File #:         1"));
    EXPECT_TRUE(has_line(map, " DEM File Name: file1.dem"));
    // The columns run SW, NW, NE, SE. Longitudes are matched here in degrees and latitudes in
    // arc-seconds: 35 x 3600 = 126000.
    EXPECT_TRUE(has_line(map, "   Lon:    -81.000000    -81.000000    -80.000000    -80.000000"));
    EXPECT_TRUE(has_line(map, "   Lat:    126000.000    129600.000    129600.000    126000.000"));
    EXPECT_TRUE(has_line(map, " Horizontal Datum: North American Datum of 1983            "));
    EXPECT_TRUE(has_line(map, "   UTM Zone:   17 based on SW corner"));
    // This row belongs to the third file, in the same corner order: the western corners are in 17,
    // the eastern ones past the boundary at -78 in 18.
    EXPECT_TRUE(has_line(map, "   UTM Zones:       17            17            18            18"));
    EXPECT_TRUE(has_line(map, "        Note:  UTM corner coordinates are referenced to SW corner zone."));
    EXPECT_FALSE(has_text(map, "multiple zones."));
}

TEST(Cnrcnv, UtmFileCornersComeBackInArcSeconds)
{
    TerrainSet t("cnrcnv_utm", 1);
    // The reverse of the previous test: its GRS80 northing for 35 degrees on the central meridian
    // is fed in and must come back as 126000 arc-seconds. The tolerance of 0.001 arc-second is
    // about 3 cm on the ground.
    t.utm(17, 500000.0, 3873043.064, 510000.0, 3883043.064, 4);
    t.s->anc.ZATERR = 17;
    tervue::cnrcnv(*t.s);
    EXPECT_NEAR(t.s->cnr.SWLAT_ARCS(1), 35.0 * 3600, 1e-3);
    EXPECT_NEAR(t.s->cnr.SWLON_ARCS(1), -81.0 * 3600, 1e-3);
    EXPECT_EQ(t.s->cnr.IZOND(1), 17);
}

TEST(Chkadj, ResolutionOrder)
{
    struct Case {
        const char* name;
        bool utm1;
        double dy1;
        bool utm2;
        double dy2;
        Messages expected;
    };
    // W325 names a file that is finer than the one before it. Spacings are in metres for UTM and
    // arc-seconds otherwise, so the bare numbers cannot be compared: 1 arc-second is roughly 31 m,
    // coarser than 10 m, and draws no warning, while 1/3 arc-second is roughly 10 m and does after
    // 30 m.
    const Case cases[] = {
        {"10 m after 30 m", true, 30, true, 10, {"W325 [           2]"}},
        {"30 m after 10 m", true, 10, true, 30, {}},
        {"1 arc-second after 10 m", true, 10, false, 1, {}},
        {"1/3 arc-second after 30 m", true, 30, false, 1.0 / 3.0, {"W325 [           2]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainSet t("chkadj_order", 2);
        // Side by side, so that no W340 comes in; a UTM file's planimetric
        // code is set after its corners are placed (chkadj reads only the
        // corners, the code and the spacing).
        t.geographic(-81, 35, 0.125, 0.125, 4, c.dy1);
        t.geographic(-80.875, 35, 0.125, 0.125, 4, c.dy2);
        tervue::cnrcnv(*t.s);
        // The code also tells chkadj the unit of the spacing: 1 for metres, 0 for arc-seconds.
        t.s->dem.IPLAN(1) = c.utm1 ? 1 : 0;
        t.s->dem.IPLAN(2) = c.utm2 ? 1 : 0;
        tervue::chkadj(*t.s);
        EXPECT_EQ(t.messages(), c.expected);
    }
}

TEST(Chkadj, AdjacencyOfFiles)
{
    {
        SCOPED_TRACE("one file");
        TerrainSet t("chkadj_one", 1);
        t.geographic(-81, 35, 0.125, 0.125);
        tervue::cnrcnv(*t.s);
        tervue::chkadj(*t.s);
        EXPECT_EQ(t.messages(), Messages{});
        const auto map = t.mapparams();
        EXPECT_FALSE(has_text(map, "MAP ADJACENCY"));
        EXPECT_FALSE(has_text(map, "MAPNAME ARRAY"));
        // The second index is laid out like a number pad with north at the top: 5 is the file
        // itself, 4 west, 6 east, 1 south-west, 9 north-east. A side without a neighbour holds the
        // number of files plus one, here 2.
        EXPECT_EQ(t.s->cnr.ADJMAP(1, 5), 1);
        EXPECT_EQ(t.s->cnr.ADJMAP(1, 6), 2);
        EXPECT_NE(t.report().find(" Exiting CHKADJ"), std::string::npos);
    }
    {
        SCOPED_TRACE("side by side");
        TerrainSet t("chkadj_side", 2);
        t.geographic(-81, 35, 0.125, 0.125);
        // -81 + 0.125 = -80.875, so this file starts exactly where the first ends. The 45
        // arc-second tolerance is a tenth of the 450 arc-second file width.
        t.geographic(-80.875, 35, 0.125, 0.125);
        tervue::cnrcnv(*t.s);
        tervue::chkadj(*t.s);
        EXPECT_EQ(t.messages(), Messages{});
        EXPECT_EQ(t.s->cnr.ADJMAP(1, 6), 2);
        EXPECT_EQ(t.s->cnr.ADJMAP(2, 4), 1);
        // Nothing lies west of file 1, so the entry is 2 + 1 = 3.
        EXPECT_EQ(t.s->cnr.ADJMAP(1, 4), 3);
        const auto map = t.mapparams();
        EXPECT_TRUE(has_line(map, "MAP ADJACENCY (Based on +/- 45 arc-seconds)"));
        // The grid: one row of two cells, west to east.
        const std::string pad(22, ' ');
        EXPECT_TRUE(has_line(map, std::string(" MAP 1").append(pad).append(" MAP 2").append(pad)));
        EXPECT_FALSE(has_text(map, "NOT ADJACENT"));
    }
    {
        SCOPED_TRACE("corner only");
        TerrainSet t("chkadj_corner", 2);
        t.geographic(-81, 35, 0.125, 0.125);
        t.geographic(-80.875, 35.125, 0.125, 0.125);
        tervue::cnrcnv(*t.s);
        tervue::chkadj(*t.s);
        // Touching at a corner is still recorded in ADJMAP, yet it does not count as adjacent, so
        // both files are warned about.
        EXPECT_EQ(t.messages(), (Messages{"W340 [           1]", "W340 [           2]"}));
        EXPECT_EQ(t.s->cnr.ADJMAP(1, 9), 2);
        EXPECT_EQ(t.s->cnr.ADJMAP(2, 1), 1);
        const auto map = t.mapparams();
        EXPECT_TRUE(has_line(map, " THE FOLLOWING DATA FILES ARE NOT ADJACENT TO ANY OTHER FILE:"));
        EXPECT_TRUE(has_text(map, "          1   MAP 1"));
    }
}

TEST(Chkadj, DatumsElevationsAndNames)
{
    TerrainSet t("chkadj_datums", 3);
    t.geographic(-81, 35, 1, 1, 0);          // one degree high, no datum
    t.geographic(-80, 35, 0.125, 0.125, 0);  // 7.5 minutes, no datum
    t.geographic(-79, 35, 0.125, 0.125);
    tervue::Terrain& d = t.s->dem;
    d.ELUNIT(3) = 1;
    d.ELEVMN(3) = 100.0;
    d.ELEVMX(3) = 1234.5;
    d.MAPN(3) = std::string(40, 'X');  // no double blank: the short file name
    tervue::cnrcnv(*t.s);
    tervue::chkadj(*t.s);
    // Files without a datum get a default by height: code 2 for the one-degree file, code 1 for
    // the 7.5-minute one. The third file has its own datum and keeps it.
    EXPECT_EQ(d.NADD(1), 2);
    EXPECT_EQ(d.NADD(2), 1);
    EXPECT_EQ(d.NADD(3), 4);
    // Feet are converted in place: 100 x 0.3048 = 30.48 and 1234.5 x 0.3048 = 376.2756. Code that
    // runs after chkadj therefore reads metres, while the listing shows the maximum in both units.
    EXPECT_NEAR(d.ELEVMN(3), 30.48, 1e-9);
    EXPECT_NEAR(d.ELEVMX(3), 376.2756, 1e-9);
    EXPECT_EQ(t.s->cnr.MAPNAME(1).view().substr(0, 7), "MAP 1  ");
    EXPECT_EQ(t.s->cnr.MAPNAME(3).trimmed(), "file3.dem");
    // Slot 4 is one past the three files, the index ADJMAP stores for a missing neighbour, so
    // looking up that name needs no special case.
    EXPECT_EQ(t.s->cnr.MAPNAME(4).trimmed(), "   No Map Present");
    EXPECT_EQ(t.s->cnr.TYPDEM.trimmed(), "LAT");
    const auto map = t.mapparams();
    EXPECT_TRUE(has_line(map, "   DEM NADA = 0. DEFAULT HORIZONTAL DATUM ASSIGNED:            2"));
    EXPECT_TRUE(has_line(map, "   Min & Max Elevations converted to meters:"));
    EXPECT_TRUE(has_line(map, "   Min. Elevation:     30.5 meters"));
    EXPECT_TRUE(has_line(map, "   Max. Elevation:    376.3 meters"));
    EXPECT_TRUE(has_line(map, "   Max. Elevation:   1234.5 feet  "));
}

TEST(Chkadj, FileOfNoExtentGivesNoGridAndTheRunGoesOn)
{
    TerrainSet t("chkadj_flat", 2);
    t.geographic(-81, 35, 0.125, 0.125);
    t.geographic(-80.875, 35, 0.125, 0.0);  // zero latitude extent
    tervue::cnrcnv(*t.s);
    tervue::chkadj(*t.s);
    const auto map = t.mapparams();
    EXPECT_TRUE(has_text(map, "MAPNAME ARRAY"));
    // The heading is written but the grid is never allocated, so a reader of MAPARRAY has to test
    // allocated() first.
    EXPECT_FALSE(t.s->cnr.MAPARRAY.allocated());
    EXPECT_NE(t.report().find(" Exiting CHKADJ"), std::string::npos);
}

}  // namespace
