// Small pieces that the geodesy's listings and messages share: free-format
// lines, the I8 detail of a message, the "Exiting" line, and the spheroid
// and datum group of a datum code.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "common/lines.hpp"
#include "platform/io.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

// A free-format line: one blank, then the text.
inline void free_line(State& s, int unit, std::string_view text)
{
    std::string line(1, ' ');
    line.append(text);
    common::putline(s.io, unit, line);
}

// A free-format integer item: right-aligned in 12 columns.
inline std::string free_int(long long v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%12lld", v);
    return b;
}

// The detail of a message: the number right-aligned in 8 columns (I8).
inline std::string detail_i8(long long v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%8lld", v);
    if (std::string_view(b).size() > 8) return "********";
    return b;
}

// "Exiting NAME" on the report and on the screen.
inline void exiting(State& s, std::string_view name)
{
    const std::string t = "Exiting " + std::string(name);
    free_line(s, s.fil.IOUNIT, t);
    free_line(s, platform::screen_unit, t);
}

// A terrain file whose header gave its corners in metres or arc-seconds
// (unit code 2 or 3). Any other keeps zero corners and zones and takes no
// part in the zone range or the adjacency.
inline bool has_corners(const State& s, int i) { return s.dem.CUNIT(i) == 2 || s.dem.CUNIT(i) == 3; }

// Opens a debug file under status replace; false, after E500 with the
// detail key, when it cannot be made.
bool open_debug(State& s, int unit, const Text<200>& file, std::string_view routine, std::string_view key);

// The version header of a debug file: version and run date, run time, an
// empty line.
void debug_version(State& s, int unit);

// Spheroid codes of utmgeo.
inline constexpr int CLARKE1866 = 0;
inline constexpr int GRS80 = 4;

// The spheroid of a datum code that is not 0: Clarke 1866 for 1, 5 and 6,
// GRS80 for the rest.
inline int datum_spheroid(int nad)
{
    return (nad == 1 || nad == 5 || nad == 6) ? CLARKE1866 : GRS80;
}

// The spheroid of the user coordinates, by the anchor datum; an undefined
// datum follows the data basis.
inline int anchor_spheroid(const State& s)
{
    if (s.anc.NADA != 0) return datum_spheroid(s.anc.NADA);
    return s.cnr.TYPDEM == "UTM" ? CLARKE1866 : GRS80;
}

// A datum shift is needed between the two codes: both defined and one of
// the NAD83 group (2, 3, 4), the other of the NAD27 group (1, 5, 6, 7 and
// above).
inline bool nad83_group(int nad) { return nad >= 2 && nad <= 4; }
inline bool shift_between(int a, int b)
{
    return a != 0 && b != 0 && nad83_group(a) != nad83_group(b);
}

// The standard equivalents of terrain spacings (within 0.001): the metres
// of a geographic spacing of 1/9, 1/3, 1, 2 or 3 arc-seconds, and the
// arc-seconds of a UTM spacing of 3, 10, 30 or 90 metres; 0 for any other.
double metres_of_arcs(double arcs);
double arcs_of_metres(double metres);

}  // namespace tervue
