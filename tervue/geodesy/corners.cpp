// The corners of every terrain file in arc-seconds, degrees and UTM
// metres, the zone of each file and corner, the zone span of all files and
// the anchor zone's fit, all listed in the map-parameters file (cnrcnv).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/errhdl.hpp"
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/utmgeo.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "CNRCNV";

// The spheroid of file i's UTM conversions.
int file_spheroid(const State& s, int i)
{
    const Terrain& d = s.dem;
    const int nad = d.NADD(i);
    if (s.opt.TYPDAT == "NED") return (nad == 1 || nad == 5 || nad == 6) ? CLARKE1866 : GRS80;
    if (nad != 0) return datum_spheroid(nad);
    if (d.IPLAN(i) == 0 && std::abs(d.DMCNR(i, 2, 3) / 3600.0 - d.DMCNR(i, 2, 4) / 3600.0 - 1.0) <= 0.001)
        return GRS80;
    return CLARKE1866;
}

Text<40> datum_name(int nad)
{
    return nad >= 0 && nad < static_cast<int>(NADN.size()) ? Text<40>(NADN[static_cast<std::size_t>(nad)]) : Text<40>();
}

// The zone of a longitude in arc-seconds, negated when south is true.
int zone_of(double lon_arcs, bool south)
{
    const int z = utm_zone(lon_arcs / 3600.0);
    return south ? -z : z;
}

void corner_blocks(State& s, int i)
{
    const int u = s.fil.MAPK;
    const Corners& c = s.cnr;
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,'Horizontal Datum: ',A40)", {datum_name(s.dem.NADD(i)).str()});
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,'Corner Coordinates of ',A3,' Data:')", {s.opt.TYPDAT.view()});
    const char* heads = "(8X,'    SW Corner ','    NW Corner ','    NE Corner ','    SE Corner')";
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,'Decimal Degrees (negative for West longitude):')");
    s.io.put(u, heads);
    s.io.put(u, "(3X,'Lon:',4F14.6)", {c.SWLON_DEGS(i), c.NWLON_DEGS(i), c.NELON_DEGS(i), c.SELON_DEGS(i)});
    s.io.put(u, "(3X,'Lat:',4F14.6)", {c.SWLAT_DEGS(i), c.NWLAT_DEGS(i), c.NELAT_DEGS(i), c.SELAT_DEGS(i)});
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,'Arc-seconds (negative for West longitude):')");
    s.io.put(u, heads);
    s.io.put(u, "(3X,'Lon:',4F14.3)", {c.SWLON_ARCS(i), c.NWLON_ARCS(i), c.NELON_ARCS(i), c.SELON_ARCS(i)});
    s.io.put(u, "(3X,'Lat:',4F14.3)", {c.SWLAT_ARCS(i), c.NWLAT_ARCS(i), c.NELAT_ARCS(i), c.SELAT_ARCS(i)});
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,'Meters:')");
    s.io.put(u, "(15X,'  SW Corner   ','  NW Corner   ','  NE Corner   ','  SE Corner')");
    s.io.put(u, "(3X,'Easting: ',4F14.3)", {c.SWE_MTRS(i), c.NWE_MTRS(i), c.NEE_MTRS(i), c.SEE_MTRS(i)});
    s.io.put(u, "(3X,'Northing:',4F14.3)", {c.SWN_MTRS(i), c.NWN_MTRS(i), c.NEN_MTRS(i), c.SEN_MTRS(i)});
}

void zone_line(State& s, int i)
{
    const int u = s.fil.MAPK;
    const Corners& c = s.cnr;
    if (c.SW_UTMZ(i) == c.SE_UTMZ(i)) {
        s.io.put(u, "(3X,'UTM Zone: ',I4,' based on SW corner')", {c.SW_UTMZ(i)});
        return;
    }
    s.io.put(u, "(3X,'UTM Zones:',5X,I4,3(10X,I4))",
             {c.SW_UTMZ(i), c.NW_UTMZ(i), c.NE_UTMZ(i), c.SE_UTMZ(i)});
    common::putline(s.io, u, "");
    s.io.put(u, "(8X,'Note:  ','UTM corner coordinates are referenced to SW corner zone.')");
    const int diff = std::abs(c.SW_UTMZ(i)) - std::abs(c.SE_UTMZ(i));
    if (diff < -1 || diff > 1) {
        s.io.put(u, "(15X,'UTM coordinates may be erroneous for files that span')");
        s.io.put(u, "(15X,'multiple zones. This should not affect results for')");
        s.io.put(u, "(15X,'DEM/NED data in geographic coordinates.')");
    }
}

// The corners of file i in both systems and its zone (steps on one file).
void convert_corners(State& s, int i)
{
    Terrain& d = s.dem;
    Corners& c = s.cnr;
    const int sph = file_spheroid(s, i);
    double* lat[4] = {&c.SWLAT_ARCS(i), &c.NWLAT_ARCS(i), &c.NELAT_ARCS(i), &c.SELAT_ARCS(i)};
    double* lon[4] = {&c.SWLON_ARCS(i), &c.NWLON_ARCS(i), &c.NELON_ARCS(i), &c.SELON_ARCS(i)};
    double* east[4] = {&c.SWE_MTRS(i), &c.NWE_MTRS(i), &c.NEE_MTRS(i), &c.SEE_MTRS(i)};
    double* north[4] = {&c.SWN_MTRS(i), &c.NWN_MTRS(i), &c.NEN_MTRS(i), &c.SEN_MTRS(i)};
    if (d.CUNIT(i) == 2) {
        for (int k = 0; k < 4; ++k) {
            *east[k] = d.DMCNR(i, 1, k + 1);
            *north[k] = d.DMCNR(i, 2, k + 1);
            s.anc.IZDUM = 0;
            double e = *east[k], n = *north[k];
            utmgeo(UTM_TO_GEO, d.IZO(i), s.anc.IZDUM, e, n, *lon[k], *lat[k], sph);
        }
    } else if (d.CUNIT(i) == 3) {
        for (int k = 0; k < 4; ++k) {
            *lon[k] = d.DMCNR(i, 1, k + 1);
            *lat[k] = d.DMCNR(i, 2, k + 1);
        }
        d.IZO(i) = zone_of(c.SWLON_ARCS(i) + 0.03, c.SWLAT_ARCS(i) + 0.03 < 0);
        for (int k = 0; k < 4; ++k) {
            s.anc.IZDUM = 0;
            double lo = *lon[k], la = *lat[k];
            utmgeo(GEO_TO_UTM, d.IZO(i), s.anc.IZDUM, *east[k], *north[k], lo, la, sph);
        }
    }
    c.SWLAT_DEGS(i) = c.SWLAT_ARCS(i) / 3600.0;
    c.SWLON_DEGS(i) = c.SWLON_ARCS(i) / 3600.0;
    c.NWLAT_DEGS(i) = c.NWLAT_ARCS(i) / 3600.0;
    c.NWLON_DEGS(i) = c.NWLON_ARCS(i) / 3600.0;
    c.NELAT_DEGS(i) = c.NELAT_ARCS(i) / 3600.0;
    c.NELON_DEGS(i) = c.NELON_ARCS(i) / 3600.0;
    c.SELAT_DEGS(i) = c.SELAT_ARCS(i) / 3600.0;
    c.SELON_DEGS(i) = c.SELON_ARCS(i) / 3600.0;
}

// Each corner's zone, taken 0.03 arc-second inside the file.
void corner_zones(State& s, int i)
{
    Corners& c = s.cnr;
    c.SW_UTMZ(i) = s.dem.IZO(i);
    c.NW_UTMZ(i) = zone_of(c.NWLON_ARCS(i) + 0.03, c.NWLAT_ARCS(i) - 0.03 < 0);
    c.SE_UTMZ(i) = zone_of(c.SELON_ARCS(i) - 0.03, c.SELAT_ARCS(i) + 0.03 < 0);
    c.NE_UTMZ(i) = zone_of(c.NELON_ARCS(i) - 0.03, c.NELAT_ARCS(i) - 0.03 < 0);
}

bool pair_1_60(int lo, int hi) { return (lo == 1 && hi == 60) || (lo == 60 && hi == 1); }

// The zone span of all files and, without a domain, the anchor zone.
void zone_range(State& s)
{
    const int n = s.dem.NUMDEM;
    if (n < 1) return;
    const Corners& c = s.cnr;
    const Array<int>* zs[4] = {&c.SW_UTMZ, &c.NW_UTMZ, &c.SE_UTMZ, &c.NE_UTMZ};
    int lo = 0, hi = 0;
    for (int a = 0; a < 4; ++a) {
        bool first = true;
        int mn = 0, mx = 0;
        for (int i = 1; i <= n; ++i) {
            if (!has_corners(s, i)) continue;
            const int z = (*zs[a])(i);
            mn = first ? z : std::min(mn, z);
            mx = first ? z : std::max(mx, z);
            first = false;
        }
        if (first) return;  // no file has corners
        lo = a == 0 ? std::abs(mn) : std::min(lo, std::abs(mn));
        hi = a == 0 ? std::abs(mx) : std::max(hi, std::abs(mx));
    }
    const bool spans = std::abs(hi - lo) > 1 && !pair_1_60(lo, hi);
    if (spans) {
        char range[32];
        std::snprintf(range, sizeof range, "%3d  %3d", lo, hi);
        if (s.dom.GOTDOMFLG) {
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "234", range);
        } else {
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "232", range);
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "233", "Zones");
        }
    }
    if (s.dom.GOTDOMFLG) return;
    const int A = std::abs(s.anc.ZATERR);
    const bool ok = (lo == hi && A == lo) || (lo == hi && lo - A >= -1 && lo - A <= 1) ||
                    (std::abs(hi - lo) == 1 && (A == lo || A == hi)) ||
                    (pair_1_60(lo, hi) && (A == 1 || A == 60)) || spans || (lo <= A && A <= hi);
    if (ok) return;
    common::errhdl(s, s.rs.PATH.view(), MODNAM, "E", "242", detail_i8(s.anc.ZATERR));
    common::putline(s.io, s.fil.MAPK, "");
    common::putline(s.io, s.fil.MAPK, "ERROR:  UTM Zone specified on ANCHORXY keyword is beyond ");
    common::putline(s.io, s.fil.MAPK, "        the domain range defined by the data files.");
}

}  // namespace

void cnrcnv(State& s)
{
    Corners& c = s.cnr;
    for (Array<double>* a : {&c.SWLAT_ARCS, &c.SWLON_ARCS, &c.NWLAT_ARCS, &c.NWLON_ARCS, &c.NELAT_ARCS,
                             &c.NELON_ARCS, &c.SELAT_ARCS, &c.SELON_ARCS, &c.SWLAT_DEGS, &c.SWLON_DEGS,
                             &c.NWLAT_DEGS, &c.NWLON_DEGS, &c.NELAT_DEGS, &c.NELON_DEGS, &c.SELAT_DEGS,
                             &c.SELON_DEGS, &c.SWE_MTRS, &c.SWN_MTRS, &c.NWE_MTRS, &c.NWN_MTRS,
                             &c.NEE_MTRS, &c.NEN_MTRS, &c.SEE_MTRS, &c.SEN_MTRS})
        a->fill(0.0);
    for (Array<int>* a : {&c.SW_UTMZ, &c.NW_UTMZ, &c.NE_UTMZ, &c.SE_UTMZ}) a->fill(0);

    const int u = s.fil.MAPK;
    const std::string_view typ = s.opt.TYPDAT.view();
    free_line(s, u, " ");
    free_line(s, u, "MAP PARAMETERS");
    common::putline(s.io, u, "");
    s.io.put(u, "(' TYPDAT: ',A5)", {typ});
    common::putline(s.io, u, "");
    free_line(s, u, "From CNRCNV:");

    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        common::putline(s.io, u, "");
        s.io.put(u, "(1X,A3,' File #:    ',I6)", {typ, i});
        s.io.put(u, "(1X,A3,' File Name: ',A)", {typ, s.dem.DEMFIL(i).trimmed()});
        convert_corners(s, i);
        corner_blocks(s, i);
        if (has_corners(s, i)) corner_zones(s, i);
        zone_line(s, i);
        c.IZOND(i) = s.dem.IZO(i);
    }
    zone_range(s);
}

}  // namespace tervue
