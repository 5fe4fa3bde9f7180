// The keywords that several skyvan pathways share: LOCATION (loccrd with
// latlon), XDATES (xdtcrd) and RANGE (rngcrd). Each decodes the current
// record's fields and gives status 0 (ignored), 2 (decoded) or 1 (error);
// the pathway's keyword handler stores what they return.
#pragma once

#include <string>
#include <string_view>

#include "skyvan/framework/state.hpp"

namespace skyvan {

// The decoded coordinates of a LOCATION record, in degrees, north and west
// positive; 0 where they do not read.
struct LonLat {
    float lon = 0.0F, lat = 0.0F;
};

// LOCATION: site identifier (8 columns, left-justified), latitude and
// longitude texts (8 columns, right-justified) and the hour adjustment, and
// an elevation of SURFACE or ONSITE to the stations' elevations; returns
// the decoded longitude and latitude.
LonLat loccrd(State& s, int kount, std::string_view card, std::string& site, std::string& lat,
              std::string& lon, int& iadj, int& istat);

// One coordinate text of 8 characters ending in N or S (kind 1) or W or E
// (kind 2): value in degrees, north and west positive.
void latlon(State& s, int kount, int kind, std::string_view text, float& value, int& istat);

// XDATES: start and end year, month and day; the years widened to four
// digits and stored only when the record is good.
void xdtcrd(State& s, int kount, std::string_view card, int& iyr1, int& imo1, int& idy1, int& iyr2,
            int& imo2, int& idy2, int& istat);

// XDATES as a keyword handler of a pathway's dispatcher table: the dates
// into the pathway's settings.
int path_xdates(State& s, int kount, std::string_view card, int ipath, int ireread);

// The file name of a file keyword in a run that neither reads nor writes
// that file: the name is kept in into, nothing is opened (a record without
// exactly one name is refused as getfil refuses it).
int keep_name(State& s, int kount, std::string_view card, int ipath, std::string& into);

// RANGE: variable name (4 columns), range-inclusion flag (1 exclusive, 2
// inclusive bounds), missing code, lower and upper bound.
void rngcrd(State& s, int kount, std::string_view card, std::string& name, int& incl, int& missing,
            int& lower, int& upper, int& istat);

}  // namespace skyvan
