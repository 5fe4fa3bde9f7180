// The georeferencing of NED files: model type, datum and zone from the
// GeoKeys, horizontal units, the elevation units against the user's word,
// the corner nodes of pixel-is-area and pixel-is-point rasters, the
// resolution and zone limits and the need for datum shifts.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tervue/terrain/ned_set.hpp"

namespace tervue_test {
namespace {

// Runs the NED check on one GeoTIFF at a time and reads back the datum, zone, units, corner nodes
// and spacing that it derives from the keys and tags. Most tests edit a valid file, pass it to
// check and compare the result; the test of elevation units builds its set by hand, since the
// user's word must be in the State before nedchk runs. A Checked owns its set, so the terrain data
// and the listing stay readable after check returns. Corners are read as DMCNR(file, axis,
// corner), with axis 1 for x and 2 for y, and corners 1 to 4 running south-west, north-west,
// north-east, south-east.
struct Checked {
    std::vector<std::string> codes;
    std::unique_ptr<NedSet> set;
    const tervue::Terrain& d() const { return set->s->dem; }
};

// The NED check of one file; nada is the user datum.
Checked check(const Tiff& g, int nada = 4, void (*user)(tervue::Terrain&) = nullptr)
{
    Checked c;
    c.set = std::make_unique<NedSet>("geo");
    c.set->add(g);
    // The user datum must be set before the check, which weighs it against the datum of the file.
    c.set->s->anc.NADA = nada;
    if (user) user(c.set->s->dem);
    ::testing::internal::CaptureStdout();
    // The screen output is captured and dropped to keep the test log short; the results are read
    // from the set.
    tervue::nedchk(*c.set->s);
    ::testing::internal::GetCapturedStdout();
    c.codes = c.set->codes();
    return c;
}

using Codes = std::vector<std::string>;

TEST(Nedgeo, ProjectedCodesGiveDatumAndZone)
{
    // In the listed codes the last two digits are the zone and the digits before them the datum:
    // 26915 is NAD83 zone 15, and 32717 is WGS84 zone 17 south, stored as -17. Code 3857 is not a
    // UTM code, so the zone stays 0 and E486 follows. Its missing datum is an error against user
    // datum 4, but with user datum 0 it becomes 4 with the warning W471.
    struct Case {
        std::int64_t pcs;
        int nada, nadd, zone;
        Codes codes;
    } cases[] = {
        {26915, 4, 4, 15, {}},
        {26917, 4, 4, 17, {}},
        {32717, 4, 3, -17, {"W470 WGS84"}},
        {26703, 4, 1, 3, {"W470 NAD27"}},
        {32301, 4, 2, -1, {"W470 WGS72"}},
        {3857, 0, 4, 0, {"W465 3072", "W471 1", "E486 1"}},
        {3857, 4, 0, 0, {"W465 3072", "E472 1", "E486 1"}},
    };
    for (const Case& c : cases) {
        Tiff g = standin_tiff();
        // Only the code changes while the coordinates stay the same, so the zone must come from
        // the code and not from the position.
        g.key(3072, c.pcs);
        const Checked r = check(g, c.nada);
        EXPECT_EQ(r.codes, c.codes) << c.pcs;
        EXPECT_EQ(r.d().NADD(1), c.nadd) << c.pcs;
        EXPECT_EQ(r.d().IZO(1), c.zone) << c.pcs;
        // The zone is kept in two places, and both must agree.
        EXPECT_EQ(r.set->s->cnr.IZOND(1), c.zone) << c.pcs;
        EXPECT_EQ(r.d().IPLAN(1), 1);
        EXPECT_EQ(r.set->s->cnr.TYPDEM, "UTM");
    }
    const Checked r = check(standin_tiff());
    EXPECT_TRUE(r.set->listed(" Horizontal Datum: North American Datum of 1983"));
    EXPECT_TRUE(r.set->listed(" Coordinate Type:  Projection Coordinate System (UTM)"));
    EXPECT_TRUE(r.set->listed(" Reference UTM Zone (SW corner):  17"));
}

TEST(Nedgeo, GeographicDatumFromTheFirstKeySeen)
{
    // The keys are tried in the order 2048, 2050, 2056, and the first one present decides. With
    // 2048 still in the file, 6326 in key 2050 changes nothing and gives no message. An unlisted
    // value in 2048 leaves datum 0, and a file with none of the three gets an error for each key.
    struct Case {
        const char* name;
        void (*change)(Tiff&);
        int nadd;
        Codes codes;
    } cases[] = {
        {"NAD83", [](Tiff&) {}, 4, {}},
        {"GeographicType 4326", [](Tiff& g) { g.key(2048, 4326); }, 3, {"W470 WGS84"}},
        {"GeographicType 4019 (ellipsoid)", [](Tiff& g) { g.key(2048, 4019); }, 4, {}},
        {"GeogGeodeticDatum 6326", [](Tiff& g) { g.drop_key(2048).key(2050, 6326); }, 3, {"W470 WGS84"}},
        {"GeogEllipsoid 7030 only", [](Tiff& g) { g.drop_key(2048).key(2056, 7030); }, 3, {"W470 WGS84"}},
        {"GeogEllipsoid 7008 only", [](Tiff& g) { g.drop_key(2048).key(2056, 7008); }, 1, {"W470 NAD27"}},
        {"GeographicType first", [](Tiff& g) { g.key(2050, 6326); }, 4, {}},
        {"unlisted GeographicType", [](Tiff& g) { g.key(2048, 4283); }, 0, {"W465 2048", "E472 1"}},
        {"no datum key", [](Tiff& g) { g.drop_key(2048); }, 0, {"E460 2048", "E460 2050", "E460 2056"}},
    };
    for (const Case& c : cases) {
        Tiff g = ned_tiff();
        c.change(g);
        const Checked r = check(g);
        EXPECT_EQ(r.codes, c.codes) << c.name;
        EXPECT_EQ(r.d().NADD(1), c.nadd) << c.name;
        EXPECT_EQ(r.set->s->cnr.TYPDEM, "LAT") << c.name;
    }
}

TEST(Nedgeo, ModelAndRasterTypes)
{
    // The projected cases replace the whole file by standin_tiff before their change. The expected
    // TYPDEM shows how far the check came: it is empty without a model type, but is already set
    // when a later key is refused.
    struct Case {
        const char* name;
        void (*change)(Tiff&);
        Codes codes;
        const char* typdem;
    } cases[] = {
        {"no model type", [](Tiff& g) { g.drop_key(1024); }, {"E460 1024"}, ""},
        {"geocentric", [](Tiff& g) { g.key(1024, 3); }, {"E465 1024"}, "GEO"},
        {"model type 7", [](Tiff& g) { g.key(1024, 7); }, {"E465 1024"}, "UNK"},
        {"no raster type", [](Tiff& g) { g.drop_key(1025); }, {"E460 1025"}, "LAT"},
        {"raster type 3", [](Tiff& g) { g.key(1025, 3); }, {"E465 1025"}, "LAT"},
        {"angular units absent", [](Tiff& g) { g.drop_key(2054); }, {"W479 1"}, "LAT"},
        {"angular units 9105", [](Tiff& g) { g.key(2054, 9105); }, {"W465 2054", "W479 1"}, "LAT"},
        {"vertical units 9003", [](Tiff& g) { g.key(4099, 9003); }, {"E465 4099", "W473 1"}, "LAT"},
        {"no vertical units", [](Tiff& g) { g.drop_key(4099); }, {"W473 1"}, "LAT"},
        {"projected: no linear units", [](Tiff& g) { g = standin_tiff(); g.drop_key(3076); }, {"W478 1"}, "UTM"},
        {"projected: no code", [](Tiff& g) { g = standin_tiff(); g.drop_key(3072); }, {"E460 3072", "E486 1"}, "UTM"},
        {"projected: bad angular units", [](Tiff& g) { g = standin_tiff(); g.key(2054, 1); },
         {"W465 2054", "E465 3076", "E466 1   9"}, "UTM"},
        {"projected: feet", [](Tiff& g) { g = standin_tiff(); g.key(3076, 9002).set_reals(33922, {0, 0, 0, 1637139, 13126640, 0}).set_reals(33550, {100, 100, 0}); },
         {}, "UTM"},
    };
    for (const Case& c : cases) {
        Tiff g = ned_tiff();
        c.change(g);
        const Checked r = check(g);
        EXPECT_EQ(r.codes, c.codes) << c.name;
        EXPECT_EQ(r.set->s->cnr.TYPDEM, c.typdem) << c.name;
    }
    // A feet file: corners and spacing in metres.
    Tiff g = standin_tiff();
    // The tie point in feet is about 499000 m east and 4001000 m north, so the converted file has
    // a sensible UTM position.
    g.key(3076, 9002).set_reals(33922, {0, 0, 0, 1637139, 13126640, 0}).set_reals(33550, {100, 100, 0});
    const Checked r = check(g);
    EXPECT_EQ(r.d().CUNIT(1), 2);
    // 100 ft x 0.3048 = 30.48 m. The unit code stays that of the file although the spacing is now
    // in metres.
    EXPECT_DOUBLE_EQ(r.d().DXM(1), 30.48);
    // The node sits at the centre of its pixel, so half a pixel, 50 ft, is added before the
    // conversion: 1637189 x 0.3048 = 499015.2072 m.
    EXPECT_DOUBLE_EQ(r.d().DMCNR(1, 1, 2), (1637139 + 50) * 0.3048);
}

TEST(Nedgeo, CornersOfAreaAndPointRasters)
{
    // 1/3 arc-second pixels tied at raster (0, 0) to (-120, 40) degrees.
    const double third = 1.0 / 3.0;
    Tiff area = ned_tiff();
    const Checked a = check(area);
    EXPECT_EQ(a.codes, Codes{});
    // In a pixel-is-area file the tie point is the outer corner of the first pixel, and the node
    // lies half a pixel inside it. The x value is -120 x 3600 + 1/6 = -431999.8333 arc-seconds; y
    // moves south by the same amount.
    EXPECT_NEAR(a.d().DMCNR(1, 1, 2), -432000 + third / 2, 1e-7);
    EXPECT_NEAR(a.d().DMCNR(1, 2, 2), 144000 - third / 2, 1e-7);
    EXPECT_NEAR(a.d().DXM(1), third, 1e-12);
    EXPECT_NEAR(a.d().DYM(1), third, 1e-12);
    EXPECT_EQ(a.d().CUNIT(1), 3);
    EXPECT_EQ(a.d().IPLAN(1), 0);
    // South-west: two rows below; north-east: three columns east.
    EXPECT_NEAR(a.d().DMCNR(1, 2, 1), 144000 - third / 2 - 2 * third, 1e-7);
    EXPECT_NEAR(a.d().DMCNR(1, 1, 3), -432000 + third / 2 + 3 * third, 1e-7);
    // A tolerance of 0 asks for equality: in a geographic file the south-east corner shares its x
    // with the north-east one and its y with the south-west one.
    EXPECT_NEAR(a.d().DMCNR(1, 1, 4), a.d().DMCNR(1, 1, 3), 0);
    EXPECT_NEAR(a.d().DMCNR(1, 2, 4), a.d().DMCNR(1, 2, 1), 0);
    EXPECT_EQ(a.d().IZO(1), 11);
    EXPECT_TRUE(a.set->listed(" GT Raster Type = Pixel Is Area"));
    EXPECT_TRUE(a.set->listed(" X Model Tie Point (NW corner of file):   -120.000000 (degrees);  -432000.000 (arc-seconds)"));
    EXPECT_TRUE(a.set->listed(" Spatial Res. X:  0.000092593 (degrees);     0.333333 (arc-seconds)"));

    Tiff point = ned_tiff();
    // In a pixel-is-point file the tie point is the node itself, so the half pixel must not be
    // added.
    point.key(1025, 2);
    const Checked p = check(point);
    EXPECT_EQ(p.d().DMCNR(1, 1, 2), -432000.0);
    EXPECT_EQ(p.d().DMCNR(1, 2, 2), 144000.0);
    EXPECT_TRUE(p.set->listed(" GT Raster Type = Pixel Is Point"));

    // A tie point at raster (2, 1) moves the corner by those pixels.
    Tiff moved = ned_tiff();
    // The tie point now belongs to the third column and second row, so the corner node lies two
    // pixels west and one pixel north of it.
    moved.key(1025, 2).set_reals(33922, {2, 1, 0, -120, 40, 0});
    const Checked m = check(moved);
    EXPECT_NEAR(m.d().DMCNR(1, 1, 2), -432000 - 2 * third, 1e-7);
    EXPECT_NEAR(m.d().DMCNR(1, 2, 2), 144000 + third, 1e-7);
}

TEST(Nedgeo, ZoneOfTheSouthWestCorner)
{
    // The longitude is nudged 0.03 arc-seconds east before the zone is taken, so that a corner
    // just west of a zone boundary still counts as on it. At -432000.01 the nudge passes -432000,
    // which is -120 degrees, and gives zone 11; at -432000.05 it stops at -432000.02 and leaves
    // zone 10. South of the equator the zone is negative.
    struct Case {
        double lon_arcs, lat_deg;
        int zone;
    } cases[] = {
        {-432000.01, 40, 11},   // the 0.03 arc-second nudge
        {-432000.05, 40, 10},
        {-432000.01, -10, -11},
    };
    for (const Case& c : cases) {
        Tiff g = ned_tiff();
        // Unit 9104 makes the coordinates arc-seconds, and pixel-is-point avoids a half-pixel
        // shift. The tie point is the north-west node, two rows of 1 arc-second above the
        // south-west one, hence the 2 added to the latitude.
        g.key(1025, 2).key(2054, 9104).set_reals(33550, {1, 1, 0}).set_reals(33922, {0, 0, 0, c.lon_arcs, c.lat_deg * 3600 + 2, 0});
        const Checked r = check(g);
        EXPECT_EQ(r.d().IZO(1), c.zone) << c.lon_arcs << " " << c.lat_deg;
    }
    // A south-west latitude of exactly 0 is north.
    Tiff g = ned_tiff();
    g.key(1025, 2).key(2054, 9104).set_reals(33550, {1, 1, 0}).set_reals(33922, {0, 0, 0, -432000, 2, 0});
    // The temporary result lives until the end of this statement, long enough for d() to be read
    // from it.
    EXPECT_EQ(check(g).d().IZO(1), 11);
}

TEST(Nedgeo, ResolutionLimits)
{
    // The upper warning limit for geographic files depends on latitude: 5 arc-seconds is too large
    // at 40 degrees but passes at 60. Beyond the hard limits, as at 61 arc-seconds or 1500 m, the
    // error E484 takes the place of the warning.
    struct Case {
        const char* name;
        bool utm;
        double spacing, lat;
        Codes codes;
        std::string line;
    } cases[] = {
        {"5 arc-seconds at 40N", false, 5, 40, {"W485 1"}, "          too large in NED file      1."},
        {"5 arc-seconds at 60N", false, 5, 60, {}, ""},
        {"10 arc-seconds at 75N", false, 10, 75, {"W485 1"}, ""},
        {"61 arc-seconds", false, 61, 40, {"E484 1"}, "          large in NED file      1."},
        {"0.05 arc-seconds", false, 0.05, 40, {"W485 1"}, "          too small in NED file      1."},
        {"30 m", true, 30, 0, {}, ""},
        {"150 m", true, 150, 0, {"W485 1"}, "          too large in NED file      1."},
        {"0.5 m", true, 0.5, 0, {"W485 1"}, "          too small in NED file      1."},
        {"1500 m", true, 1500, 0, {"E484 1"}, ""},
    };
    for (const Case& c : cases) {
        Tiff g = c.utm ? standin_tiff() : ned_tiff();
        if (c.utm) {
            g.set_reals(33550, {c.spacing, c.spacing, 0});
        } else {
            // The table gives the spacing in arc-seconds and the file holds degrees, so 5 becomes
            // 5 / 3600.
            g.set_reals(33550, {c.spacing / 3600, c.spacing / 3600, 0});
            g.set_reals(33922, {0, 0, 0, -120, c.lat, 0});
        }
        const Checked r = check(g);
        EXPECT_EQ(r.codes, c.codes) << c.name;
        if (!c.line.empty()) {
            EXPECT_TRUE(r.set->listed(c.line)) << c.name;
        }
        // A file stopped by E484 gets no corners beyond the north-west one.
        if (c.codes == Codes{"E484 1"}) {
            // Corner 1 is the south-west one; its 0 shows that the check ended before the corners
            // were worked out.
            EXPECT_EQ(r.d().DMCNR(1, 1, 1), 0.0) << c.name;
        }
    }
}

TEST(Nedgeo, ElevationUnitsAgainstTheUserWord)
{
    // Unit 1 is feet and 2 is metres. When the file states its units they win over the word, and a
    // clash is an error. Without a key the word FEET is taken with a warning, and with neither the
    // file counts as metres. DECI-METERS agrees with metres but fails on its scale of 0.1.
    struct Case {
        const char* name;
        int vertical;  // 0: no VerticalUnits key
        const char* word;
        int unit;
        double scale;
        Codes codes;
        int elunit;
        bool still_user;
    } cases[] = {
        {"feet file, FEET", 9002, "FEET", 1, 1, {}, 1, false},
        {"metres file, FEET", 9001, "FEET", 1, 1, {"E476 1"}, 2, true},
        {"metres file, DECI-METERS", 9001, "DECI-METERS", 2, 0.1, {"E477 1"}, 2, true},
        {"no key, DECI-METERS", 0, "DECI-METERS", 2, 0.1, {"E477 1"}, 2, true},
        {"no key, FEET", 0, "FEET", 1, 1, {"W474 1"}, 1, true},
        {"no key, no word", 0, "", 0, 0, {"W473 1"}, 2, false},
    };
    for (const Case& c : cases) {
        Tiff g = ned_tiff();
        if (c.vertical == 0)
            g.drop_key(4099);
        else
            g.key(4099, c.vertical);
        NedSet t("units");
        t.add(g);
        tervue::Terrain& d = t.s->dem;
        // An empty word stands for a user who gave no units, so the user fields keep their initial
        // values.
        if (*c.word) {
            d.L_USERELEVUNITS(1) = true;
            d.USERELEVUNITS(1) = c.unit;
            d.USERDCI(1) = c.scale;
            d.CHR_USERELEVUNITS(1) = c.word;
        }
        ::testing::internal::CaptureStdout();
        tervue::nedchk(*t.s);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(t.codes(), c.codes) << c.name;
        EXPECT_EQ(d.ELUNIT(1), c.elunit) << c.name;
        // The user flag is cleared only where the file confirms the word; in the other cases with
        // a word it stays set.
        EXPECT_EQ(d.L_USERELEVUNITS(1), c.still_user) << c.name;
        if (c.codes == Codes{"E477 1"}) {
            // The message text takes 50 characters from position 23 of the record, and its
            // trailing blanks are cut before the comparison.
            EXPECT_EQ(common::trimr(t.records().at(0).record.substr(23, 50)),
                      "User-spec vertical scale conflicts with NED file:")
                << c.name;
        }
        if (c.codes.empty()) {
            EXPECT_TRUE(t.listed(" NOTE: User-specified Elevation Units: FEET")) << c.name;
        }
    }
}

TEST(Nedgeo, ZeroVerticalScaleWithAVerticalTiePosition)
{
    // Elevation 250 is tied to raster value 10. A vertical scale of 0 is replaced by 1 with the
    // warning W483, so the value for raster 0 is 250 - 10 x 1 = 240.
    Tiff g = ned_tiff();
    g.set_reals(33922, {0, 0, 10, -120, 40, 250});
    const Checked r = check(g);
    EXPECT_EQ(r.codes, Codes{"W483 1"});
    EXPECT_EQ(r.d().TIEPTZ(1), 240.0);
    EXPECT_EQ(r.d().DCI(1), 1.0);
    Tiff s = ned_tiff();
    // With a scale of 0.5 in the file there is no warning, and the base is 250 - 10 x 0.5 = 245.
    s.set_reals(33922, {0, 0, 10, -120, 40, 250}).set_reals(33550, {1.0 / 10800, 1.0 / 10800, 0.5});
    const Checked q = check(s);
    EXPECT_EQ(q.codes, Codes{});
    EXPECT_EQ(q.d().TIEPTZ(1), 245.0);
    EXPECT_EQ(q.d().DCI(1), 0.5);
}

TEST(Nedgeo, DatumShiftNeed)
{
    // User datum 0 never asks for a shift, whatever the file holds. User datum 4 accepts a WGS84
    // file (4326) unshifted, as the two count as one group, but needs the shift for NAD27 (4267).
    struct Case {
        int nada;
        std::int64_t geographic_type;
        bool need;
    } cases[] = {
        {1, 4269, true}, {0, 4269, false}, {0, 4267, false}, {4, 4326, false}, {4, 4267, true}, {5, 4326, true},
    };
    for (const Case& c : cases) {
        Tiff g = ned_tiff();
        g.key(2048, c.geographic_type);
        const Checked r = check(g, c.nada);
        EXPECT_EQ(r.set->s->ctl.L_NEEDNADCON, c.need) << c.nada << " " << c.geographic_type;
    }
}

}  // namespace
}  // namespace tervue_test
