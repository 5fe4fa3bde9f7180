// The domain conversion (domcnv) on terrain headers set by hand: a
// DOMAINXY corner outside its zone, the latitude warning, the geographic
// rectangle, the datum shifts of the corners, corners beyond the UTM
// projection, the domain-detail file, and the extent checks of a domain
// over files in three zones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tervue/geodesy/nadcon.hpp"
#include "tervue/geodesy/utmgeo.hpp"
#include "tervue/program/phases.hpp"
#include "tests/tervue/geodesy/terrain_set.hpp"

namespace {

namespace fs = std::filesystem;
using tervue_test::has_line;
using tervue_test::TerrainSet;
using Messages = std::vector<std::string>;

// A run over terrain headers and a domain both set by hand, with no control file read. A test adds
// its files with utm or geographic, calls files(), then sets the anchor datum and one domain by xy
// or ll, and only then calls domcnv. The results are read from s->dom, from the messages of one
// routine and from the detail file.
struct DomainRun : TerrainSet {
    explicit DomainRun(const std::string& name) : TerrainSet(name)
    {
        s->fil.DOMDET_FILE = (dir / "domdetail.out").string();
        // The flag goes with the domain, which xy and ll write straight into s->dom.
        s->dom.GOTDOMFLG = true;
    }
    // The comma keeps the order: cnrcnv converts the corners before chkadj compares them.
    void files() { tervue::cnrcnv(*s), tervue::chkadj(*s); }
    void xy(double x0, double y0, int z0, double x1, double y1, int z1)
    {
        // Metres, south-west corner first. Each corner has its own zone, so a domain may run from
        // zone 17 into zone 18.
        tervue::Domain& d = s->dom;
        d.DOMTYP = "UTM";
        d.XDMIN = x0, d.YDMIN = y0, d.ZONMIN = z0, d.XDMAX = x1, d.YDMAX = y1, d.ZONMAX = z1;
    }
    void ll(double lon0, double lat0, double lon1, double lat1)
    {
        // Degrees, longitude before latitude, west negative. The zones are left for domcnv to work
        // out: 88 W gives zone 16.
        tervue::Domain& d = s->dom;
        d.DOMTYP = "LAT";
        d.XDMIN = lon0, d.YDMIN = lat0, d.XDMAX = lon1, d.YDMAX = lat1;
    }
    std::vector<std::string> detail()
    {
        // The unit is still open, so its buffered lines must reach the disk before the file is
        // read back.
        EXPECT_TRUE(platform::ok(s->io.units.flush(s->fil.DOMK)));
        return tervue_test::read_lines(dir / "domdetail.out");
    }
    // The messages of one routine.
    Messages of(const std::string& routine) const
    {
        Messages out;
        // The brackets keep the padding of the detail visible, so a changed field width fails the
        // comparison too.
        for (const auto& m : records())
            if (m.routine() == routine) out.push_back(m.id() + " [" + m.detail() + "]");
        return out;
    }
};

// The geographic position (arc-seconds) of a UTM point.
std::pair<double, double> geo(double e, double n, int zone, int sph)
{
    double lon = 0, lat = 0;
    // The zone argument that the opposite direction fills; it is not read here.
    int dummy = 0;
    tervue::utmgeo(tervue::UTM_TO_GEO, zone, dummy, e, n, lon, lat, sph);
    return {lon, lat};
}

TEST(Domcnv, XyCornerWestOfItsZoneTakesTheNaturalZone)
{
    DomainRun t("domcnv_zone");
    t.utm(16, 600000, 3800000, 800000, 4000000, 1);
    t.utm(17, 150000, 3800000, 400000, 4000000, 1);
    t.files();
    ASSERT_EQ(t.s->cnr.TYPDEM, "UTM");
    t.s->anc.NADA = 1;
    t.xy(200000, 3900000, 17, 300000, 3950000, 17);  // SW corner near 84.3 W
    const auto sw = geo(200000, 3900000, 17, 0);
    // The premise of the test: if the corner were not west of 84 W, the zone checks below would
    // prove nothing.
    ASSERT_LT(sw.first, -84.0 * 3600);
    tervue::domcnv(*t.s);
    const tervue::Domain& d = t.s->dom;
    EXPECT_EQ(d.ZONMIN, 16);
    EXPECT_GT(d.XDMIN, 700000.0);
    // The moved corner must still be the same point on the ground; 1e-4 arc-seconds is about 3 mm.
    const auto back = geo(d.XDMIN, d.YDMIN, 16, 0);
    EXPECT_NEAR(back.first, sw.first, 1e-4);
    EXPECT_NEAR(back.second, sw.second, 1e-4);
    // The north-east corner already lies in its own zone, so its numbers stay exactly as given.
    EXPECT_EQ(d.ZONMAX, 17);
    EXPECT_EQ(d.XDMAX, 300000.0);
    EXPECT_EQ(d.YDMAX, 3950000.0);
    // DOMLL: the corners of the rectangle, NW in zone 16, SE in zone 17.
    EXPECT_NEAR(d.DOMLL[1][0], sw.first, 1e-4);
    // The NW corner joins the west easting, now in zone 16, to the north northing 3950000, which
    // was given in zone 17. The two west corners differ in longitude because a line of constant
    // easting is no meridian.
    const auto nw = geo(d.XDMIN, 3950000, 16, 0);
    EXPECT_NEAR(d.DOMLL[0][1], nw.second, 1e-6);
    EXPECT_NEAR(d.DOMLL[1][1], nw.first, 1e-6);
    EXPECT_NE(d.DOMLL[1][1], d.DOMLL[1][0]);
    EXPECT_EQ(t.of("DOMCNV"), Messages{});
}

struct LatCase {
    // Latitude of the north edge in degrees; the south edge is one degree lower. At 66.5 the south
    // edge is 65.5, so just one corner warns.
    double lat;
    Messages expected;
};

TEST(Domcnv, LatitudeWarningAndTheDetailFile)
{
    const LatCase cases[] = {
        {66.0, {}},
        {66.5, {"W360 [       66.50]"}},
    };
    for (const LatCase& c : cases) {
        SCOPED_TRACE(c.lat);
        DomainRun t("domcnv_lat");
        t.utm(16, 600000, 3800000, 800000, 4000000, 4);
        t.files();
        t.ll(-88, c.lat - 1, -87, c.lat);
        t.s->anc.NADA = 0;
        // Even with the shift asked for, NADA 0 must leave every shift at zero; no grid is opened
        // in this test.
        t.s->ctl.L_NEEDNADCON = true;
        t.s->dom.XDMNDIFS = t.s->dom.YDMXDIFM = 9;  // left over: cleared
        tervue::domcnv(*t.s);
        EXPECT_EQ(t.of("DOMCNV"), c.expected);
        const tervue::Domain& d = t.s->dom;
        for (double v : {d.XDMNDIFS, d.YDMNDIFS, d.XDMXDIFS, d.YDMXDIFS, d.XDMNDIFM, d.YDMNDIFM, d.XDMXDIFM,
                         d.YDMXDIFM})
            EXPECT_EQ(v, 0.0);
        EXPECT_EQ(d.ZONMIN, 16);
        EXPECT_EQ(d.ZONMIN_SHFT, 16);
        EXPECT_EQ(d.ZONMAX_SHFT, 16);
        const auto det = t.detail();
        ASSERT_GE(det.size(), 14u);
        EXPECT_EQ(det[3], "DOMCNV/CHKEXT:");
        EXPECT_EQ(det[4], "");
        EXPECT_EQ(det[5], "TYPDEM = \"UTM\"");
        EXPECT_EQ(det[7], "        Domain                   LAT          LONG" + std::string(25, ' ') + "UTM-N (m)" +
                              std::string(5, ' ') + "UTM-E (m)   ZONE   NADA");
        EXPECT_EQ(det[8], std::string(40, ' ') + "(neg. for West long.)");
        // The empty string in %10s makes ten blanks. The latitude is in arc-seconds: 66.5 degrees
        // prints as 239400.00.
        char want[200];
        std::snprintf(want, sizeof want, "  NE corner coordinates: %14.2f%14.2f seconds%10s%14.4f%14.4f%6d%6d",
                      c.lat * 3600, -87.0 * 3600, "", d.YDMAX, d.XDMAX, 16, 0);
        EXPECT_EQ(det[9], want);
        std::snprintf(want, sizeof want, "  SW corner coordinates: %14.6f%14.6f decimal deg.", c.lat - 1, -88.0);
        EXPECT_EQ(det[12], want);
        EXPECT_EQ(det[13], "");
        EXPECT_NE(t.report().find(" Exiting DOMCNV\n"), std::string::npos);
    }
}

// With geographic data the sides follow meridians and parallels, so the rectangle has just two
// latitudes and two longitudes. DOMLL[0] holds latitudes and DOMLL[1] longitudes, in the order SW,
// NW, NE, SE. Quarter degrees are exact in binary, which allows the comparison without a
// tolerance.
TEST(Domcnv, GeographicDataKeepALatitudeLongitudeRectangle)
{
    DomainRun t("domcnv_rect");
    t.geographic(-85, 34, 3, 3);
    t.files();
    ASSERT_EQ(t.s->cnr.TYPDEM, "LAT");
    t.ll(-84.5, 34.5, -83.25, 35.75);
    tervue::domcnv(*t.s);
    const auto& ll = t.s->dom.DOMLL;
    const double lat0 = 34.5 * 3600, lon0 = -84.5 * 3600, lat1 = 35.75 * 3600, lon1 = -83.25 * 3600;
    EXPECT_EQ(ll[0], (std::array<double, 4>{lat0, lat1, lat1, lat0}));
    EXPECT_EQ(ll[1], (std::array<double, 4>{lon0, lon0, lon1, lon1}));
    // The zones are worked out even for geographic data: 84.5 W is in zone 16 and 83.25 W in zone
    // 17.
    EXPECT_EQ(t.s->dom.ZONMIN, 16);
    EXPECT_EQ(t.s->dom.ZONMAX, 17);
    EXPECT_EQ(t.messages(), Messages{});
}

// The SW corner at 83 N can still be projected and the NE corner at 84.5 N cannot. Both give the
// latitude warning; only the NE corner, point 3 in the SW, NW, NE, SE order, gives the fatal
// error.
TEST(Domcnv, CornerBeyondTheProjectionStopsTheRun)
{
    DomainRun t("domcnv_84");
    t.utm(16, 600000, 3800000, 800000, 4000000, 4);
    t.files();
    t.ll(-88, 83, -87, 84.5);
    ASSERT_EQ(t.s->cnr.TYPDEM, "UTM");
    tervue::domcnv(*t.s);
    EXPECT_EQ(t.of("DOMCNV"), (Messages{"W360 [       83.00]", "W360 [       84.50]", "E311 [           3]"}));
    EXPECT_TRUE(t.s->msg.FATAL);
    bool named = false;
    for (const tervue_test::Message& m : t.records())
        named = named || (m.id() == "E311" && m.record.substr(23, 50) == "Domain Corner Lies Beyond the UTM Projection. Pt.=");
    EXPECT_TRUE(named);
}

// The test grid of the NADCON tests covers 100 W to 94 W, 35 N to 36 N.
void open_grid(DomainRun& t)
{
    const fs::path grids = fs::path(FIXTURE_DIR) / "nadcon";
    fs::copy_file(grids / "conus.las", t.dir / "conus.las");
    fs::copy_file(grids / "conus.los", t.dir / "conus.los");
    const std::string p = t.dir.string() + "/";
    tervue::ngrids(*t.s, t.s->shift.NODATA, 1, static_cast<int>(p.size()), p);
    // ASSERT returns from this helper only, so the calling test goes on after a failure, with
    // L_NEEDNADCON not set here.
    ASSERT_FALSE(t.s->shift.NODATA);
    t.s->ctl.L_NEEDNADCON = true;
}

// The files' datum and the anchor's datum set the direction: NAD27 to NAD83 is the forward shift,
// NAD83 to NAD27 the backward one. Seconds are positive east and north, so -1.70 moves a corner
// west.
TEST(Domcnv, CornerShiftsFromTheAnchorDatum)
{
    {
        SCOPED_TRACE("NAD27 anchor, NAD83 geographic data");
        DomainRun t("domcnv_shift27");
        t.geographic(-99, 35, 5, 1, 4);
        t.files();
        open_grid(t);
        t.s->anc.NADA = 1;
        t.ll(-97.30, 35.60, -94.01, 35.99);
        tervue::domcnv(*t.s);
        const tervue::Domain& d = t.s->dom;
        // The forward shifts at the two corners (the NADCON tests' values).
        EXPECT_NEAR(d.XDMNDIFS, -1.701583957672, 1e-9);
        EXPECT_NEAR(d.YDMNDIFS, 0.459820002317, 1e-9);
        EXPECT_NEAR(d.XDMXDIFS, -2.136911447906, 1e-9);
        EXPECT_NEAR(d.YDMXDIFS, 0.885721588325, 1e-9);
        // With geographic data the shift is kept in arc-seconds and the metre fields stay zero.
        EXPECT_EQ(d.XDMNDIFM, 0.0);
        EXPECT_EQ(d.YDMXDIFM, 0.0);
        EXPECT_EQ(d.ZONMIN_SHFT, d.ZONMIN);
        EXPECT_EQ(d.ZONMAX_SHFT, d.ZONMAX);
        // The NE corner is converted after the SW one, so its position is what remains in the
        // shift state.
        EXPECT_NEAR(t.s->shift.XPT27, -94.01, 1e-12);
        EXPECT_NEAR(t.s->shift.YPT27, 35.99, 1e-12);
    }
    {
        SCOPED_TRACE("NAD83 anchor, NAD27 UTM data");
        DomainRun t("domcnv_shift83");
        t.utm(14, 600000, 3870000, 800000, 3990000, 1);
        t.files();
        open_grid(t);
        t.s->anc.NADA = 4;
        t.ll(-97.30, 35.60, -96.00, 35.90);
        tervue::domcnv(*t.s);
        const tervue::Domain& d = t.s->dom;
        // Toward NAD27: the negated shift, near the forward one's opposite.
        EXPECT_NEAR(d.XDMNDIFS, 1.701583957672, 0.01);
        EXPECT_NEAR(d.YDMNDIFS, -0.459820002317, 0.01);
        EXPECT_EQ(d.ZONMIN_SHFT, 14);
        // The shifted SW corner on Clarke 1866 against the corner on GRS80.
        double e = 0, n = 0, lon = (-97.30 * 3600 + d.XDMNDIFS), lat = 35.60 * 3600 + d.YDMNDIFS;
        int z = 0;
        tervue::utmgeo(tervue::GEO_TO_UTM, 0, z, e, n, lon, lat, 0);
        // The metres hold the move and the change of ellipsoid together, so they are not the
        // seconds turned into metres.
        EXPECT_NEAR(d.XDMNDIFM, e - d.XDMIN, 0.01);
        EXPECT_NEAR(d.YDMNDIFM, n - d.YDMIN, 0.01);
    }
}

// File 2 ends near 77.7 W. The east corners, at 300000 in zone 18, lie near 77.2 W and so fall in
// file 3 alone, while the west corners fall in file 2. The zone spread brings a warning from
// cnrcnv but no fatal error.
TEST(Domcnv, DomainOverFilesInThreeZones)
{
    DomainRun t("domcnv_three");
    t.utm(16, 600000, 3800000, 800000, 4000000, 4);
    t.utm(17, 500000, 3800000, 800000, 4000000, 4);
    t.utm(18, 200000, 3800000, 400000, 4000000, 4);
    t.files();
    EXPECT_EQ(t.of("CNRCNV"), (Messages{"W234 [     16   18]"}));
    t.s->anc.NADA = 4;
    t.xy(600000, 3900000, 17, 300000, 3950000, 18);
    tervue::domcnv(*t.s);
    tervue::chkext(*t.s);
    EXPECT_EQ(t.of("CHKEXT"), Messages{});
    EXPECT_FALSE(t.s->msg.FATAL);
    const auto det = t.detail();
    for (const char* l : {"Domain corner  1 Inside DEM file     2: file2.dem",
                          "Domain corner  2 Inside DEM file     2: file2.dem",
                          "Domain corner  3 Inside DEM file     3: file3.dem",
                          "Domain corner  4 Inside DEM file     3: file3.dem"})
        EXPECT_TRUE(has_line(det, l)) << l;
}

}  // namespace

namespace {

// The map-parameters phase of a run over UTM data without terrain headers.
void utm_basis(tervue::State& s) { s.cnr.TYPDEM = "UTM"; }
// Takes the place of chkadj, as this run has no terrain corners to compare.
void no_adjacency(tervue::State&) {}

TEST(DomcnvRun, CornerBeyondTheProjectionFailsTheSetup)
{
    // A copy of the phase table: two entries are replaced and the other phases run as they stand.
    tervue::Phases ph = tervue::PHASES;
    ph.cnrcnv = utm_basis;
    ph.chkadj = no_adjacency;
    const auto dir = tervue_test::scratch_dir("domcnv_run84");
    const std::string rs = tervue_test::with_co("CO STARTING\nCO DOMAINLL -80.5 83.0 -79.5 84.5\nCO FINISHED\n") +
                           tervue_test::RE_OU;
    const tervue_test::TervueRun r = tervue_test::run_text(dir, rs, ph);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(r.report, "    *** SETUP Finishes UN-successfully ***"));
    bool e311 = false;
    // Both id and routine must match, so an E311 from another routine does not count.
    for (const auto& m : r.messages()) e311 = e311 || (m.id() == "E311" && m.routine() == "DOMCNV");
    EXPECT_TRUE(e311);
}

}  // namespace
