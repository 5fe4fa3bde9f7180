// The domain's extent checks (chkext): every receptor and source inside
// the user domain, and each domain corner, moved onto a terrain file's
// datum, inside at least one terrain file; the checks listed in the debug
// files and the domain-detail file.
#include <array>
#include <cmath>
#include <string>

#include "common/errhdl.hpp"
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/utmgeo.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "CHKEXT";

// The words of the receptor and the source listings.
struct Kind {
    std::string_view noun, tag;  // "Receptor", "REC"
};

// A location under test: geographic (arc-seconds) and UTM.
struct Place {
    double lat, lon, x, y;
    int zone;
};

bool inside(const State& s, const Place& p)
{
    const Domain& d = s.dom;
    if (s.cnr.TYPDEM == "LAT")
        return d.DOMLL[0][0] <= p.lat && p.lat <= d.DOMLL[0][1] && d.DOMLL[1][0] <= p.lon && p.lon <= d.DOMLL[1][2];
    if (s.cnr.TYPDEM != "UTM") return true;
    const bool north_ok = d.YDMIN <= p.y && p.y <= d.YDMAX;
    if (d.ZONMIN == d.ZONMAX) return d.XDMIN <= p.x && p.x <= d.XDMAX && north_ok;
    if (p.zone == d.ZONMIN) return p.x >= d.XDMIN && north_ok;
    if (p.zone == d.ZONMAX) return p.x <= d.XDMAX && north_ok;
    return false;  // in neither zone: beyond the west or the east limit
}

void listing_head(State& s, int u, const Kind& k)
{
    s.io.put(u, "(1X,A,A,A)", {std::string("Checking ") + std::string(k.noun) + " Locations Relative to ",
                               "the Domain in CHKEXT;"});
    if (s.cnr.TYPDEM == "LAT") {
        s.io.put(u, "(3X,A,A,A)",
                 {"Domain and ", std::string(k.noun) + " Coordinates in Arc-seconds and ", "Degrees:"});
        common::putline(s.io, u, "");
        s.io.put(u, "(18X,A,A)", {k.tag, "   LAT (sec)   LONG (sec)    LAT (deg)    LONG (deg)"});
    } else {
        s.io.put(u, "(3X,A,A)", {"Domain and ", std::string(k.noun) + " Coordinates in UTM Meters:"});
        common::putline(s.io, u, "");
        s.io.put(u, "(26X,A,A)", {k.tag, "  ZONE   UTM-Y (m)   UTM-X (m)"});
    }
    common::putline(s.io, u, "");
}

void listing_item(State& s, int u, const Kind& k, int i, const Place& p)
{
    const Domain& d = s.dom;
    const std::string tag(k.tag);
    if (s.cnr.TYPDEM == "LAT") {
        auto dom = [&](int c) {
            s.io.put(u, "(1X,'DOM LAT/LON#: ',6X,2F12.3,2F14.7)",
                     {d.DOMLL[0][c], d.DOMLL[1][c], d.DOMLL[0][c] / 3600.0, d.DOMLL[1][c] / 3600.0});
        };
        dom(2);
        s.io.put(u, "(1X,A,I6,2F12.3,2F14.7)",
                 {tag + " LAT/LON#: ", i, p.lat, p.lon, p.lat / 3600.0, p.lon / 3600.0});
        dom(0);
    } else {
        s.io.put(u, "(1X,'DOM ZONE/NORTH/EAST#: ',6X,I6,2F12.3)", {d.ZONMAX, d.YDMAX, d.XDMAX});
        s.io.put(u, "(1X,A,2I6,2F12.3)", {tag + " ZONE/NORTH/EAST#: ", i, p.zone, p.y, p.x});
        s.io.put(u, "(1X,'DOM ZONE/NORTH/EAST#: ',6X,I6,2F12.3)", {d.ZONMIN, d.YDMIN, d.XDMIN});
    }
    free_line(s, u, " ");
}

// The check of n locations (receptors or sources): place(i) gives
// location i, outside(i) records its message; with the debug switch on,
// the listing goes to unit, which is closed after the last location.
template <class PlaceOf, class Outside>
void check_locations(State& s, const Kind& k, int n, bool debug, int unit, PlaceOf place, Outside outside)
{
    for (int i = 1; i <= n; ++i) {
        const Place p = place(i);
        if (debug) {
            if (i == 1) listing_head(s, unit, k);
            listing_item(s, unit, k, i, p);
        }
        if (!inside(s, p)) outside(i);
    }
    if (debug) platform::ignore(s.io.units.close(unit), "a failed close is recorded as a refused write");
}

void check_receptors(State& s)
{
    const Receptors& r = s.rec;
    check_locations(
        s, {"Receptor", "REC"}, r.NUMREC, s.opt.RECDBG, s.fil.RECK,
        [&](int i) { return Place{r.RLAT(i), r.RLON(i), r.XRECU(i), r.YRECU(i), r.IZONR(i)}; },
        [&](int i) { common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "300", detail_i8(i)); });
}

void check_sources(State& s)
{
    const Sources& r = s.src;
    if (r.NUMSRC <= 0) return;
    check_locations(
        s, {"Source", "SRC"}, r.NUMSRC, s.opt.SRCDBG, s.fil.SRCK,
        [&](int i) { return Place{r.SLAT(i), r.SLON(i), r.XSRCU(i), r.YSRCU(i), r.IZONS(i)}; },
        [&](int i) { common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "305", r.SRCID(i).view()); });
}

// A domain corner on the datum of file j, in the terms of the test.
struct Corner {
    double lat = 0, lon = 0;   // arc-seconds
    double east = 0, north = 0;
    int zone = 0;
};

// The spheroid of file j's datum.
int file_spheroid(const State& s, int j)
{
    const int nad = s.dem.NADD(j);
    if (nad != 0) return datum_spheroid(nad);
    return s.dem.IPLAN(j) == 1 ? CLARKE1866 : GRS80;
}

Corner corner_for(State& s, int k, int j)
{
    const Domain& d = s.dom;
    const double flag = shift_between(s.anc.NADA, s.dem.NADD(j)) ? 1.0 : 0.0;
    const bool south = k == 1 || k == 4, west = k == 1 || k == 2;
    Corner c;
    c.lat = d.DOMLL[0][k - 1] + flag * (south ? d.YDMNDIFS : d.YDMXDIFS);
    c.lon = d.DOMLL[1][k - 1] + flag * (west ? d.XDMNDIFS : d.XDMXDIFS);
    if (s.cnr.TYPDEM != "UTM") return c;
    c.east = (west ? d.XDMIN : d.XDMAX) + flag * (west ? d.XDMNDIFM : d.XDMXDIFM);
    c.north = (south ? d.YDMIN : d.YDMAX) + flag * (south ? d.YDMNDIFM : d.YDMXDIFM);
    if (flag != 0.0) c.zone = west ? d.ZONMIN_SHFT : d.ZONMAX_SHFT;
    else c.zone = west ? d.ZONMIN : d.ZONMAX;
    const int zone_file = s.cnr.IZOND(j);
    if (zone_file != c.zone) {
        double lon = c.lon, lat = c.lat;
        utmgeo(GEO_TO_UTM, zone_file, s.anc.IZDUM, c.east, c.north, lon, lat, file_spheroid(s, j));
        s.anc.IZDUM = 0;
        c.zone = zone_file;
    }
    return c;
}

// The file is UTM, straight-edged: the metric test applies.
bool metric_file(const State& s, int j)
{
    const Corners& n = s.cnr;
    const double tol = 0.05 * s.dem.DXM(j);
    return s.cnr.TYPDEM == "UTM" && s.dem.IPLAN(j) == 1 && std::abs(n.NWE_MTRS(j) - n.SWE_MTRS(j)) < tol &&
           std::abs(n.NEE_MTRS(j) - n.SEE_MTRS(j)) < tol;
}

bool holds(const State& s, int j, const Corner& c)
{
    const Corners& n = s.cnr;
    if (metric_file(s, j) && n.SWE_MTRS(j) <= c.east && c.east <= n.NEE_MTRS(j) && n.SWN_MTRS(j) <= c.north &&
        c.north <= n.NEN_MTRS(j))
        return true;
    return n.SWLAT_ARCS(j) <= c.lat && c.lat <= n.NELAT_ARCS(j) && n.SWLON_ARCS(j) <= c.lon &&
           c.lon <= n.NELON_ARCS(j);
}

void trial_block(State& s, int j, const Corner& c)
{
    const int u = s.fil.DOMK;
    const Corners& n = s.cnr;
    const std::string typ(s.opt.TYPDAT.view().substr(0, 3));
    const int nad = s.dem.NADD(j);
    if (metric_file(s, j)) {
        s.io.put(u, "(39X,'UTM-N (m)',7X,'UTM-E (m)',2X,'ZONE',4X,'NAD')");
        s.io.put(u, "(7X,A3,' corner UTMN/UTME/ZON:',2F16.4,2I6)", {typ, n.NEN_MTRS(j), n.NEE_MTRS(j), n.IZOND(j), nad});
        s.io.put(u, "('    Domain corner UTMN/UTME/ZON:',2F16.4,2I6)", {c.north, c.east, c.zone, nad});
        s.io.put(u, "(7X,A3,' corner UTMN/UTME/ZON:',2F16.4,2I6)", {typ, n.SWN_MTRS(j), n.SWE_MTRS(j), n.IZOND(j), nad});
    } else {
        s.io.put(u, "(34X,'LAT (sec)',6X,'LONG (sec)',6X,'LAT (deg)',6X,'LONG (deg)',4X,'NAD')");
        s.io.put(u, "(7X,A3,' corner Lat/Lon:',2F16.2,2F16.6,I6)",
                 {typ, n.NELAT_ARCS(j), n.NELON_ARCS(j), n.NELAT_DEGS(j), n.NELON_DEGS(j), nad});
        s.io.put(u, "('    Domain corner Lat/Lon:',2F16.2,2F16.6,I6)",
                 {c.lat, c.lon, c.lat / 3600.0, c.lon / 3600.0, nad});
        s.io.put(u, "(7X,A3,' corner Lat/Lon:',2F16.2,2F16.6,I6)",
                 {typ, n.SWLAT_ARCS(j), n.SWLON_ARCS(j), n.SWLAT_DEGS(j), n.SWLON_DEGS(j), nad});
    }
}

void check_corners(State& s)
{
    const int u = s.fil.DOMK;
    const std::string typ(s.opt.TYPDAT.view().substr(0, 3));
    std::array<bool, 4> found{};
    for (int k = 1; k <= 4; ++k) {
        for (int j = 1; j <= s.dem.NUMDEM && !found[k - 1]; ++j) {
            const Corner c = corner_for(s, k, j);
            const std::string name(s.dem.DEMFIL(j).trimmed());
            s.io.put(u, "('       Checking domain corner ',I2,' relative to ',A3,' file: ',A)", {k, typ, name});
            common::putline(s.io, u, "");
            trial_block(s, j, c);
            free_line(s, u, " ");
            if (!holds(s, j, c)) continue;
            found[k - 1] = true;
            s.io.put(u, "('Domain corner ',I2,' Inside ',A3,' file ',I5,': ',A)", {k, typ, j, name});
            trial_block(s, j, c);
            free_line(s, u, " ");
            free_line(s, u, " ");
        }
    }
    for (int k = 1; k <= 4; ++k) {
        if (!found[k - 1]) common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "310", detail_i8(k));
    }
}

}  // namespace

void chkext(State& s)
{
    check_receptors(s);
    check_sources(s);
    check_corners(s);
    exiting(s, MODNAM);
}

}  // namespace tervue
