// What the DEM and NED store builders share about the user domain: its
// limits in the terrain data's terms, moved by a file's datum shift, and
// the tests that keep a profile and a node of a file within them.
#pragma once

#include "tervue/framework/state.hpp"

namespace tervue {

// The zones of the domain's south-west and north-east corners (a UTM
// domain only; 0 otherwise).
struct Limits {
    int west_zone = 0, east_zone = 0;
};

// The datum codes lie in the two different datum groups (neither 0).
bool other_group(int nada, int nadd);

// The spheroid of utmgeo for a file's datum code.
int spheroid_of(int nadd);

// Sets XDMNSHFT .. YDMXSHFT for file i (0 without a domain) and returns
// the domain's zones, both moved by the file's datum shift.
Limits domain_limits(State& s, int i);

// Geographic (arc-seconds, west negative) to UTM with the zone from the
// longitude: easting, northing and zone; and UTM in zone to geographic.
void to_utm(int nadd, double x, double y, double& east, double& north, int& zone);
void to_geo(int nadd, int zone, double x, double y, double& lon, double& lat);

enum class Verdict { keep, skip, end };

// The test of a profile of file i whose base lies at (xb, yb) in the
// file's units: skip it (west of the domain), end the file (east of it),
// or keep it.
Verdict profile_test(const State& s, int i, double xb, double yb, const Limits& l);

// The test of a node of file i at (x, y): skip it (south of the domain),
// end the profile (north of it), or keep it.
Verdict node_test(const State& s, int i, double x, double y);

}  // namespace tervue
