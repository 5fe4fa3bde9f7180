// The conversion of receptors or sources from user coordinates: the
// anchor shift into UTM, the geographic position, the location's own zone
// and, when the terrain files lie across the NAD27/NAD83 divide from the
// anchor datum, the datum shift in arc-seconds and metres; the conversion
// debug listing.
#include <cmath>
#include <string>

#include "common/errhdl.hpp"
#include "common/lines.hpp"
#include "platform/units.hpp"
#include "tervue/framework/outfile.hpp"
#include "tervue/geodesy/listing.hpp"
#include "tervue/geodesy/locations.hpp"
#include "tervue/geodesy/nadcon.hpp"
#include "tervue/geodesy/utmgeo.hpp"

namespace tervue {

namespace {

void debug_head(State& s, int u, const LocationLabels& l)
{
    debug_version(s, u);
    free_line(s, u, "");
    free_line(s, u, l.processing);
    free_line(s, u, "  Determining North American Datum (NAD) shift values in arc-seconds.");
    free_line(s, u, "  Total shift (meters) includes both datum shift and projection shift");
    free_line(s, u, "  for Lat/Lon to UTM coordinates.");
    free_line(s, u, "");
    if (s.anc.NADA == 0) {
        free_line(s, u, "  User-specified NADA = 0:   No NAD shifts will be calculated.");
        free_line(s, u, "");
    }
}

void debug_block(State& s, int u, const LocationLabels& l, int i, const LocationSet& set, int key)
{
    const DatumShift& d = s.shift;
    const bool forward = key == 1;
    s.io.put(u, "(A,I6,A,2F20.8)",
             {l.block, i, forward ? "  X-,YPT27:" : "  X-,YPT83:", forward ? d.XPT27 : d.XPT83,
              forward ? d.YPT27 : d.YPT83});
    s.io.put(u, "(13X,' SHFT SECS',2F20.8)", {set.XDIFS(i), set.YDIFS(i)});
    s.io.put(u, "(13X,' SHFT MTRS',2F20.8)", {set.XDIFM(i), set.YDIFM(i)});
    s.io.put(u, "(13X,A,2F20.8)",
             {forward ? " X-,YPT83:" : " X-,YPT27:", forward ? d.XPT83 : d.XPT27, forward ? d.YPT83 : d.YPT27});
    common::putline(s.io, u, "");
    s.io.put(u, "(13X,' DATUM SHIFT = ',F12.2,' SECONDS')", {set.SHIFT(i)});
    s.io.put(u, "(13X,' TOTAL SHIFT = ',F12.2,' METERS')", {d.AMAG});
    common::putline(s.io, u, "");
}

// The datum shift of location i (its geographic position in the anchor
// datum) to the other datum group.
void datum_shift(State& s, LocationSet& set, int i, int key)
{
    DatumShift& d = s.shift;
    double lon = set.LON(i) / 3600.0, lat = set.LAT(i) / 3600.0;
    double lon_out = 0, lat_out = 0;
    nadcon(s, lon, lat, lon_out, lat_out, d.DLOS, d.DLAS, d.DLOM, d.DLAM, key);
    set.XDIFS(i) = key * d.DLOS;
    set.YDIFS(i) = key * d.DLAS;
    // The shifted position in the location's zone: the NAD83 image on
    // GRS80, or the NAD27 position on Clarke 1866.
    double plon = (key == 1 ? lon_out : lon) * 3600.0;
    double plat = (key == 1 ? lat_out : lat) * 3600.0;
    double e = 0, n = 0;
    s.anc.IZDUM = 0;
    utmgeo(GEO_TO_UTM, set.IZON(i), s.anc.IZDUM, e, n, plon, plat, key == 1 ? GRS80 : CLARKE1866);
    set.XDIFM(i) = e - set.XU(i);
    set.YDIFM(i) = n - set.YU(i);
    set.SHIFT(i) = std::sqrt(d.DLOS * d.DLOS + d.DLAS * d.DLAS);
    d.AMAG = std::sqrt(set.XDIFM(i) * set.XDIFM(i) + set.YDIFM(i) * set.YDIFM(i));
    d.XPT27 = lon;
    d.YPT27 = lat;
    d.XPT83 = lon_out;
    d.YPT83 = lat_out;
}

}  // namespace

void debug_version(State& s, int u)
{
    s.io.put(u, "('** TERVUE - VERSION ',A5,46X,A8)", {s.hdr.VERSN.str(), s.hdr.RUNDAT.str()});
    s.io.put(u, "('**',69X,A8)", {s.hdr.RUNTIM.str()});
    common::putline(s.io, u, "");
}

bool open_debug(State& s, int unit, const Text<200>& file, std::string_view routine, std::string_view key)
{
    platform::OpenSpec o;
    o.file = std::string(file.trimmed());
    o.status = platform::FileStatus::replace;
    o.action = platform::Action::write;
    if (open_output(s, unit, o, key, true)) return true;
    common::errhdl(s, s.rs.PATH.view(), routine, "E", "500", key);
    return false;
}

void convert_locations(State& s, LocationSet& set, const LocationLabels& l)
{
    const Anchor& a = s.anc;
    const int sph = anchor_spheroid(s);
    const int key = (a.NADA >= 2 && a.NADA <= 4) ? -1 : 1;
    const bool shift = a.NADA != 0 && s.ctl.L_NEEDNADCON;
    const int u = l.cnv_unit;
    const bool debug = set.debug && open_debug(s, u, l.cnv_file, l.cnv_routine, l.debug_key);
    if (debug) debug_head(s, u, l);

    for (int i = 1; i <= set.count; ++i) {
        set.XU(i) = set.AX(i) - a.XAUSER + a.XATERR;
        set.YU(i) = set.AY(i) - a.YAUSER + a.YATERR;
        set.IZON(i) = a.ZATERR;
        double e = set.XU(i), n = set.YU(i);
        s.anc.IZDUM = 0;
        utmgeo(UTM_TO_GEO, set.IZON(i), s.anc.IZDUM, e, n, set.LON(i), set.LAT(i), sph);

        int own = 0;
        double lon = set.LON(i), lat = set.LAT(i);
        utmgeo(GEO_TO_UTM, 0, own, e, n, lon, lat, sph);
        if (own != set.IZON(i)) {
            set.XU(i) = e;
            set.YU(i) = n;
            set.IZON(i) = own;
            set.LON(i) = lon;
            set.LAT(i) = lat;
        }
        s.shift.XPT27 = set.LON(i) / 3600.0;
        s.shift.YPT27 = set.LAT(i) / 3600.0;

        if (shift) {
            datum_shift(s, set, i, key);
            if (debug) debug_block(s, u, l, i, set, key);
        } else {
            set.XDIFS(i) = set.YDIFS(i) = set.XDIFM(i) = set.YDIFM(i) = set.SHIFT(i) = 0.0;
            s.shift.AMAG = 0.0;
            if (debug && i == 1) {
                s.io.put(u, "(3X,'No NAD conversions required. All files ','are consistent with NADA = ',I3)",
                         {a.NADA});
                common::putline(s.io, u, "");
            }
        }
    }
    exiting(s, l.cnv_routine);
}

}  // namespace tervue
