// The user domain in the terms of one terrain file, for the store builders.
#include "tervue/terrain/domain.hpp"

#include "tervue/geodesy/utmgeo.hpp"

namespace tervue {

// Expresses the user domain in the coordinates and datum of one terrain file, then sorts the
// file's profiles by x and their nodes by y against it. domain_limits must run first for each
// file, because both tests read the shifted limits it leaves in the state. The tests convert a
// position only when the file's system differs from the domain's, and the conversions take their
// spheroid from the file's datum code: 0 for codes 1, 5 and 6, otherwise 4.
int spheroid_of(int nadd) { return (nadd == 1 || nadd == 5 || nadd == 6) ? 0 : 4; }

bool other_group(int nada, int nadd)
{
    // Codes 1 and above 4 form one group, 2 to 4 the other: 1 with 5 gives false, 1 with 2 gives
    // true.
    if (nada == 0 || nadd == nada) return false;
    const bool a1 = nada == 1 || nada > 4, d1 = nadd == 1 || nadd > 4;
    const bool a2 = nada >= 2 && nada <= 4, d2 = nadd >= 2 && nadd <= 4;
    return (a1 && d2) || (a2 && d1);
}

Limits domain_limits(State& s, int i)
{
    Domain& d = s.dom;
    Limits l;
    if (!d.GOTDOMFLG) {
        // These zeros are no limits, so callers check GOTDOMFLG before they use the tests.
        d.XDMNSHFT = d.YDMNSHFT = d.XDMXSHFT = d.YDMXSHFT = 0;
        return l;
    }
    const double f = other_group(s.anc.NADA, s.dem.NADD(i)) ? 1.0 : 0.0;
    if (s.cnr.TYPDEM == "LAT") {
        d.XDMNSHFT = d.DOMLL[1][0] + f * d.XDMNDIFS;
        d.YDMNSHFT = d.DOMLL[0][0] + f * d.YDMNDIFS;
        d.XDMXSHFT = d.DOMLL[1][2] + f * d.XDMXDIFS;
        d.YDMXSHFT = d.DOMLL[0][2] + f * d.YDMXDIFS;
    } else {
        d.XDMNSHFT = d.XDMIN + f * d.XDMNDIFM;
        d.YDMNSHFT = d.YDMIN + f * d.YDMNDIFM;
        d.XDMXSHFT = d.XDMAX + f * d.XDMXDIFM;
        d.YDMXSHFT = d.YDMAX + f * d.YDMXDIFM;
        // The zones must match the limits: shifted corners may fall in another zone.
        l.west_zone = f == 0 ? d.ZONMIN : d.ZONMIN_SHFT;
        l.east_zone = f == 0 ? d.ZONMAX : d.ZONMAX_SHFT;
    }
    return l;
}

void to_utm(int nadd, double x, double y, double& east, double& north, int& zone)
{
    double lon = x, lat = y;
    east = north = 0;
    utmgeo(GEO_TO_UTM, 0, zone, east, north, lon, lat, spheroid_of(nadd));
}

void to_geo(int nadd, int zone, double x, double y, double& lon, double& lat)
{
    double e = x, n = y;
    int unused = 0;
    lon = lat = 0;
    utmgeo(UTM_TO_GEO, zone, unused, e, n, lon, lat, spheroid_of(nadd));
}

Verdict profile_test(const State& s, int i, double xb, double yb, const Limits& l)
{
    const Domain& d = s.dom;
    const bool lat = s.cnr.TYPDEM == "LAT", geo = s.dem.IPLAN(i) == 0;
    double x = xb;
    int zone = s.dem.IZO(i);
    if (!lat && geo) {
        double n = 0;
        to_utm(s.dem.NADD(i), xb, yb, x, n, zone);
    } else if (lat && !geo) {
        double y = 0;
        to_geo(s.dem.NADD(i), s.dem.IZO(i), xb, yb, x, y);
    }
    bool skip = true, end = true;
    // Eastings of different zones cannot be compared. With a domain from zone 10 to 11, a profile
    // in zone 10 meets only the west limit and one in zone 11 only the east limit.
    if (!lat && l.west_zone != l.east_zone) {
        skip = zone == l.west_zone;
        end = zone == l.east_zone;
    }
    if (skip && x < d.XDMNSHFT) return Verdict::skip;
    if (end && x > d.XDMXSHFT) return Verdict::end;
    return Verdict::keep;
}

Verdict node_test(const State& s, int i, double x, double y)
{
    const Domain& d = s.dom;
    const bool lat = s.cnr.TYPDEM == "LAT", geo = s.dem.IPLAN(i) == 0;
    double v = y;
    if (!lat && geo) {
        double e = 0;
        int zone = 0;
        to_utm(s.dem.NADD(i), x, y, e, v, zone);
    } else if (lat && !geo) {
        double lon = 0;
        to_geo(s.dem.NADD(i), s.dem.IZO(i), x, y, lon, v);
    }
    if (v > d.YDMXSHFT) return Verdict::end;
    return v >= d.YDMNSHFT ? Verdict::keep : Verdict::skip;
}

}  // namespace tervue
