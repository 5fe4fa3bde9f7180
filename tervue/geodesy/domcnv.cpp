// The user domain in the terms of the terrain data (domcnv): the UTM
// limits and zones of its south-west and north-east corners, its four
// corners in arc-seconds, the datum shift of the two corners, and the
// domain-detail file that the extent checks go on writing.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/nadcon.hpp"
#include "tervue/geodesy/utmgeo.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "DOMCNV";
constexpr int SW = 0, NW = 1, NE = 2, SE = 3;  // DOMLL corner columns

// A latitude as the detail of W360 (F8.2).
std::string detail_f82(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%8.2f", v);
    if (std::string_view(b).size() > 8) return "********";
    return b;
}

// The conversions of one run of domcnv: the spheroid of the user
// coordinates and the corners that could not be projected (E311, beyond
// the projection, once each, corner 1 SW to 4 SE).
struct Converter {
    State& s;
    int sph;
    std::array<bool, 4> failed{};

    void fail(int corner)
    {
        if (failed[static_cast<std::size_t>(corner)]) return;
        failed[static_cast<std::size_t>(corner)] = true;
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "311", detail_i8(corner + 1));
    }
    // A point (arc-seconds) to UTM in its natural zone.
    void to_utm(int corner, double lon, double lat, double& east, double& north, int& zone, int spheroid)
    {
        utmgeo(GEO_TO_UTM, 0, zone, east, north, lon, lat, spheroid);
        if (east == 0.0 && north == 0.0) fail(corner);
    }
    // A UTM point of zone to geographic (arc-seconds) into DOMLL's column.
    void to_geo(int corner, double east, double north, int zone, bool check)
    {
        double lon = 0, lat = 0;
        int dummy = 0;
        utmgeo(UTM_TO_GEO, zone, dummy, east, north, lon, lat, sph);
        s.dom.DOMLL[0][static_cast<std::size_t>(corner)] = lat;
        s.dom.DOMLL[1][static_cast<std::size_t>(corner)] = lon;
        if (check && lon == 0.0 && lat == 0.0) fail(corner);
    }
};

void latitude_warnings(State& s)
{
    for (const double lat : {s.dom.YDMIN, s.dom.YDMAX}) {
        if (std::abs(lat) > 66.0) common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "360", detail_f82(lat));
    }
}

void geographic_terrain(Converter& c)
{
    Domain& d = c.s.dom;
    auto& ll = d.DOMLL;
    if (d.DOMTYP == "LAT") {
        ll[0][SW] = 3600.0 * d.YDMIN, ll[1][SW] = 3600.0 * d.XDMIN;
        ll[0][NE] = 3600.0 * d.YDMAX, ll[1][NE] = 3600.0 * d.XDMAX;
    } else {
        c.to_geo(SW, d.XDMIN, d.YDMIN, d.ZONMIN, true);
        c.to_geo(NE, d.XDMAX, d.YDMAX, d.ZONMAX, true);
    }
    ll[0][NW] = ll[0][NE], ll[1][NW] = ll[1][SW];
    ll[0][SE] = ll[0][SW], ll[1][SE] = ll[1][NE];
    c.to_utm(SW, ll[1][SW], ll[0][SW], d.XDMIN, d.YDMIN, d.ZONMIN, c.sph);
    c.to_utm(NE, ll[1][NE], ll[0][NE], d.XDMAX, d.YDMAX, d.ZONMAX, c.sph);
}

// A DOMAINXY corner re-expressed in its natural zone when that differs
// from the zone given.
void natural_zone(Converter& c, int corner, double& east, double& north, int& zone)
{
    c.to_geo(corner, east, north, zone, true);
    const auto k = static_cast<std::size_t>(corner);
    double e = 0, n = 0;
    int z = 0;
    c.to_utm(corner, c.s.dom.DOMLL[1][k], c.s.dom.DOMLL[0][k], e, n, z, c.sph);
    if (z != zone) east = e, north = n, zone = z;
}

void utm_terrain(Converter& c)
{
    Domain& d = c.s.dom;
    if (d.DOMTYP == "LAT") {
        c.to_utm(SW, 3600.0 * d.XDMIN, 3600.0 * d.YDMIN, d.XDMIN, d.YDMIN, d.ZONMIN, c.sph);
        c.to_utm(NE, 3600.0 * d.XDMAX, 3600.0 * d.YDMAX, d.XDMAX, d.YDMAX, d.ZONMAX, c.sph);
    } else {
        natural_zone(c, SW, d.XDMIN, d.YDMIN, d.ZONMIN);
        natural_zone(c, NE, d.XDMAX, d.YDMAX, d.ZONMAX);
    }
    c.to_geo(SW, d.XDMIN, d.YDMIN, d.ZONMIN, false);
    c.to_geo(NE, d.XDMAX, d.YDMAX, d.ZONMAX, false);
    c.to_geo(NW, d.XDMIN, d.YDMAX, d.ZONMIN, false);
    c.to_geo(SE, d.XDMAX, d.YDMIN, d.ZONMAX, false);
}

// The datum shift of the SW or NE corner: arc-seconds and, over UTM
// terrain data, metres and the shifted point's zone.
void corner_shift(Converter& c, int corner, double east, double north, int zone, double& dlon, double& dlat,
                  double& dx, double& dy, int& zone_shift)
{
    State& s = c.s;
    DatumShift& t = s.shift;
    const int sign = (s.anc.NADA >= 2 && s.anc.NADA <= 4) ? -1 : 1;
    const auto k = static_cast<std::size_t>(corner);
    t.XPT27 = s.dom.DOMLL[1][k] / 3600.0;
    t.YPT27 = s.dom.DOMLL[0][k] / 3600.0;
    double lon = t.XPT27, lat = t.YPT27, lon83 = 0, lat83 = 0;
    nadcon(s, lon, lat, lon83, lat83, t.DLOS, t.DLAS, t.DLOM, t.DLAM, sign);
    dlon = sign * t.DLOS;
    dlat = sign * t.DLAS;
    dx = dy = 0.0;
    zone_shift = zone;
    if (s.cnr.TYPDEM != "UTM") return;
    double plon = sign == 1 ? lon83 : lon, plat = sign == 1 ? lat83 : lat;
    plon *= 3600.0, plat *= 3600.0;
    double e = 0, n = 0;
    utmgeo(GEO_TO_UTM, 0, zone_shift, e, n, plon, plat, sign == 1 ? GRS80 : CLARKE1866);
    dx = e - east;
    dy = n - north;
}

void datum_shifts(Converter& c)
{
    Domain& d = c.s.dom;
    if (c.s.anc.NADA == 0 || !c.s.ctl.L_NEEDNADCON) {
        d.XDMNDIFS = d.YDMNDIFS = d.XDMXDIFS = d.YDMXDIFS = 0.0;
        d.XDMNDIFM = d.YDMNDIFM = d.XDMXDIFM = d.YDMXDIFM = 0.0;
        d.ZONMIN_SHFT = d.ZONMIN;
        d.ZONMAX_SHFT = d.ZONMAX;
        return;
    }
    corner_shift(c, SW, d.XDMIN, d.YDMIN, d.ZONMIN, d.XDMNDIFS, d.YDMNDIFS, d.XDMNDIFM, d.YDMNDIFM, d.ZONMIN_SHFT);
    corner_shift(c, NE, d.XDMAX, d.YDMAX, d.ZONMAX, d.XDMXDIFS, d.YDMXDIFS, d.XDMXDIFM, d.YDMXDIFM, d.ZONMAX_SHFT);
}

void detail_file(State& s)
{
    const int u = s.fil.DOMK;
    if (!open_debug(s, u, s.fil.DOMDET_FILE, MODNAM, "DOMDETAIL")) return;
    const Domain& d = s.dom;
    const auto& ll = d.DOMLL;
    debug_version(s, u);
    common::putline(s.io, u, "DOMCNV/CHKEXT:");
    common::putline(s.io, u, "");
    common::putline(s.io, u, "TYPDEM = \"" + std::string(s.cnr.TYPDEM.view().substr(0, 3)) + "\"");
    common::putline(s.io, u, "");
    s.io.put(u, "('        Domain                   LAT          LONG',25X,'UTM-N (m)',5X,'UTM-E (m)',3X,"
                "'ZONE',3X,'NADA')");
    s.io.put(u, "(40X,'(neg. for West long.)')");
    const char* arcs = "('  ',A2,' corner coordinates: ',2F14.2,' seconds',10X,2F14.4,2I6)";
    s.io.put(u, arcs, {"NE", ll[0][NE], ll[1][NE], d.YDMAX, d.XDMAX, d.ZONMAX, s.anc.NADA});
    s.io.put(u, arcs, {"SW", ll[0][SW], ll[1][SW], d.YDMIN, d.XDMIN, d.ZONMIN, s.anc.NADA});
    const char* degs = "('  ',A2,' corner coordinates: ',2F14.6,' decimal deg.')";
    s.io.put(u, degs, {"NE", ll[0][NE] / 3600.0, ll[1][NE] / 3600.0});
    s.io.put(u, degs, {"SW", ll[0][SW] / 3600.0, ll[1][SW] / 3600.0});
    common::putline(s.io, u, "");
}

}  // namespace

void domcnv(State& s)
{
    Converter c{s, anchor_spheroid(s)};
    if (s.dom.DOMTYP == "LAT") latitude_warnings(s);
    if (s.cnr.TYPDEM == "LAT") {
        geographic_terrain(c);
        datum_shifts(c);
    } else if (s.cnr.TYPDEM == "UTM") {
        utm_terrain(c);
        datum_shifts(c);
    }
    detail_file(s);
    exiting(s, MODNAM);
}

}  // namespace tervue
