// The domain's extent checks (chkext) on terrain headers and domains set
// by hand: receptors and sources on and beyond the domain's edges, the
// two-zone UTM test, domain corners beyond every file, the datum shift of
// the corners, and the listings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tervue/program/phases.hpp"
#include "tests/tervue/geodesy/terrain_set.hpp"

namespace {

using tervue_test::has_line;
using tervue_test::has_text;
using tervue_test::TerrainSet;

using Messages = std::vector<std::string>;

// A terrain set with the domain-detail file open and the domain given by
// its south-west and north-east corners (degrees) and their UTM terms.
struct DomainSet : TerrainSet {
    explicit DomainSet(const std::string& name, int nrec = 5, int nsrc = 3) : TerrainSet(name, 3, nrec, nsrc)
    {
        platform::OpenSpec o;
        o.file = (dir / "domdet.out").string();
        o.status = platform::FileStatus::replace;
        EXPECT_TRUE(platform::ok(s->io.units.open(s->fil.DOMK, o)));
        s->dom.GOTDOMFLG = true;
    }
    // The corners and zones of the files, then the geographic domain.
    void lat_domain(double lon0, double lat0, double lon1, double lat1)
    {
        tervue::cnrcnv(*s);
        tervue::chkadj(*s);
        auto& ll = s->dom.DOMLL;
        ll[0] = {lat0 * 3600, lat1 * 3600, lat1 * 3600, lat0 * 3600};
        ll[1] = {lon0 * 3600, lon0 * 3600, lon1 * 3600, lon1 * 3600};
    }
    void receptor(int i, double lon, double lat)
    {
        s->rec.NUMREC = i;
        s->rec.RLON(i) = lon * 3600;
        s->rec.RLAT(i) = lat * 3600;
    }
    std::vector<std::string> domdet()
    {
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DOMK)));
        return tervue_test::read_lines(dir / "domdet.out");
    }
};

TEST(Chkext, ReceptorsAndSourcesAgainstAGeographicDomain)
{
    DomainSet t("chkext_lat");
    t.geographic(-85, 34, 3, 3);
    t.lat_domain(-84, 35, -83.5, 35.5);
    ASSERT_EQ(t.s->cnr.TYPDEM, "LAT");
    t.receptor(1, -84, 35);         // SW corner
    t.receptor(2, -83.5, 35.25);    // east edge
    t.receptor(3, -83.75, 35.5 + 0.001 / 3600);  // just north of the NW latitude
    t.receptor(4, -83.5, 35.5);     // NE corner
    t.receptor(5, -84.0001, 35.2);  // west of the domain
    t.s->src.NUMSRC = 2;
    t.s->src.SRCID(1) = "STACK1";
    t.s->src.SLON(1) = -83.7 * 3600;
    t.s->src.SLAT(1) = 35.1 * 3600;
    t.s->src.SRCID(2) = "FAR";
    t.s->src.SLON(2) = -83.7 * 3600;
    t.s->src.SLAT(2) = 34.9 * 3600;
    tervue::chkext(*t.s);
    EXPECT_EQ(t.messages(), (Messages{"E300 [           3]", "E300 [           5]", "E305 [         FAR]"}));
    EXPECT_TRUE(t.s->msg.FATAL);
    EXPECT_TRUE(has_line(t.domdet(), "Domain corner  3 Inside DEM file     1: file1.dem"));
    EXPECT_TRUE(t.report().find(" Exiting CHKEXT\n") != std::string::npos);
}

TEST(Chkext, CornerBeyondEveryFile)
{
    DomainSet t("chkext_corner");
    t.geographic(-85, 34, 1, 1);
    t.geographic(-84, 34, 1, 1);
    t.geographic(-85, 35, 1, 1);
    // NE corner at (-83.5, 35.5): no file holds it; the corners on the
    // files' edges are held.
    t.lat_domain(-84.5, 34.5, -83.5, 35.5);
    t.s->dom.DOMLL[0][1] = 36 * 3600;  // NW corner on the north edge of file 3
    t.s->dom.DOMLL[1][3] = -83 * 3600;  // SE corner on the east edge of file 2
    tervue::chkext(*t.s);
    EXPECT_EQ(t.messages(), (Messages{"E310 [           3]"}));
    const auto det = t.domdet();
    EXPECT_TRUE(has_line(det, "Domain corner  1 Inside DEM file     1: file1.dem"));
    EXPECT_TRUE(has_line(det, "Domain corner  2 Inside DEM file     3: file3.dem"));
    EXPECT_TRUE(has_line(det, "Domain corner  4 Inside DEM file     2: file2.dem"));
    EXPECT_FALSE(has_text(det, "Domain corner  3 Inside"));
    EXPECT_TRUE(has_line(det, "       Checking domain corner  3 relative to DEM file: file3.dem"));
}

struct ShiftCase {
    const char* name;
    int nada, nadd;
    bool shifted;
};

TEST(Chkext, CornersMovedOntoTheFilesDatum)
{
    // The file ends 1 arc-second north of the domain; the NE corner's
    // shift of 2 arc-seconds north moves it out when it applies.
    const ShiftCase cases[] = {
        {"NAD27 anchor, NAD83 file", 1, 4, true},
        {"NAD83 anchor, NAD27 file", 4, 1, true},
        {"no anchor datum", 0, 4, false},
        {"both NAD27", 1, 1, false},
        {"file without datum", 1, 0, false},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomainSet t("chkext_shift");
        t.geographic(-85, 34, 2, 2 + 1.0 / 3600, c.nadd == 0 ? 4 : c.nadd);
        t.lat_domain(-84.5, 34.5, -83.5, 36);
        t.s->dem.NADD(1) = c.nadd;
        t.s->anc.NADA = c.nada;
        t.s->dom.YDMXDIFS = 2.0;
        tervue::chkext(*t.s);
        EXPECT_EQ(t.messages(), c.shifted ? (Messages{"E310 [           2]", "E310 [           3]"}) : Messages{});
        const double lat = c.shifted ? 36 * 3600 + 2.0 : 36 * 3600;
        char want[80];
        std::snprintf(want, sizeof want, "    Domain corner Lat/Lon:%16.2f%16.2f", lat, -84.5 * 3600);
        EXPECT_TRUE(has_text(t.domdet(), want));
    }
}

struct UtmCase {
    const char* name;
    int zone;
    double east, north;
    bool inside;
};

TEST(Chkext, ReceptorsAgainstATwoZoneUtmDomain)
{
    // Each case is receptor i and source i at the same place.
    const UtmCase cases[] = {
        {"zone 16 far east", 16, 950000, 3920000, true},
        {"zone 16 on the west limit", 16, 700000, 3900000, true},
        {"zone 16 west of the limit", 16, 699999.9, 3920000, false},
        {"zone 16 north of the domain", 16, 800000, 3950000.1, false},
        {"zone 17 far west", 17, 50000, 3950000, true},
        {"zone 17 east of the limit", 17, 300000.1, 3920000, false},
        // A zone that is neither of the domain's lies beyond its limits.
        {"zone 18", 18, 200000, 3920000, false},
        {"zone 15", 15, 700000, 3920000, false},
    };
    DomainSet t("chkext_utm", 9, 9);
    t.utm(16, 600000, 3800000, 800000, 4000000);
    t.utm(17, 200000, 3800000, 400000, 4000000);
    tervue::cnrcnv(*t.s);
    tervue::chkadj(*t.s);
    ASSERT_EQ(t.s->cnr.TYPDEM, "UTM");
    tervue::Domain& d = t.s->dom;
    d.ZONMIN = d.ZONMIN_SHFT = 16;
    d.ZONMAX = d.ZONMAX_SHFT = 17;
    d.XDMIN = 700000, d.YDMIN = 3900000, d.XDMAX = 300000, d.YDMAX = 3950000;
    // From column 24 of the record: the message table's text in 50
    // columns, a blank, the detail (the receptor number or the source id)
    // right-aligned in 12.
    const std::string e300 = "Receptor Location is NOT Inside the Domain. IREC= ";
    const std::string e305 = "Source Location is NOT Inside the Domain.   SRCID ";
    auto right12 = [](const std::string& v) { return std::string(12 - v.size(), ' ') + v; };
    Messages expected, expected_src;
    int i = 0;
    for (const UtmCase& c : cases) {
        ++i;
        tervue::Receptors& r = t.s->rec;
        r.NUMREC = i;
        r.IZONR(i) = c.zone;
        r.XRECU(i) = c.east;
        r.YRECU(i) = c.north;
        tervue::Sources& q = t.s->src;
        const std::string id = "SRC" + std::to_string(i);
        q.NUMSRC = i;
        q.SRCID(i) = id;
        q.IZONS(i) = c.zone;
        q.XSRCU(i) = c.east;
        q.YSRCU(i) = c.north;
        if (c.inside) continue;
        expected.push_back("E300 " + e300 + " " + right12(std::to_string(i)));
        expected_src.push_back("E305 " + e305 + " " + right12(id));
    }
    expected.insert(expected.end(), expected_src.begin(), expected_src.end());
    t.s->opt.RECDBG = true;
    platform::OpenSpec o;
    o.file = (t.dir / "recdet.out").string();
    o.status = platform::FileStatus::replace;
    ASSERT_TRUE(platform::ok(t.s->io.units.open(t.s->fil.RECK, o)));
    tervue::chkext(*t.s);
    Messages outside;  // the domain-corner messages left out
    for (const tervue_test::Message& m : t.records())
        if (m.id() == "E300" || m.id() == "E305") outside.push_back(m.id() + " " + m.record.substr(23));
    EXPECT_EQ(outside, expected);
    const auto det = tervue_test::read_lines(t.dir / "recdet.out");
    ASSERT_GE(det.size(), 9u);
    EXPECT_EQ(det[0], " Checking Receptor Locations Relative to the Domain in CHKEXT;");
    EXPECT_EQ(det[1], "   Domain and Receptor Coordinates in UTM Meters:");
    EXPECT_EQ(det[3], std::string(26, ' ') + "REC  ZONE   UTM-Y (m)   UTM-X (m)");
    EXPECT_EQ(det[5], " DOM ZONE/NORTH/EAST#:           17 3950000.000  300000.000");
    EXPECT_EQ(det[6], " REC ZONE/NORTH/EAST#:      1    16 3920000.000  950000.000");
    EXPECT_EQ(det[7], " DOM ZONE/NORTH/EAST#:           16 3900000.000  700000.000");
    EXPECT_EQ(det[8], "  ");
}

}  // namespace
