// The facts about the set of terrain files that later steps rely on: the
// data basis, default datums, DEM elevations in metres, display names, the
// resolution order, and the adjacency of the files with its listing and
// map-name grid, all in the map-parameters file (chkadj).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/errhdl.hpp"
#include "tervue/geodesy/geodesy.hpp"
#include "tervue/geodesy/listing.hpp"

namespace tervue {

namespace {

constexpr std::string_view MODNAM = "CHKADJ";

// Entry code of a name table, blank when the code lies outside it; padded
// to the table's width.
template <std::size_t W, std::size_t N>
Text<W> table_entry(const std::array<std::string_view, N>& t, int code)
{
    // The code is tested as a signed int before the cast, so a negative one gives a blank entry
    // instead of turning into a huge index.
    if (code < 0 || code >= static_cast<int>(N)) return Text<W>();
    return Text<W>(t[static_cast<std::size_t>(code)]);
}

// The metre equivalent of a geographic spacing (arc-seconds) and the
// arc-second equivalent of a UTM spacing (metres), when the spacing is one
// of the standard ones (within 0.001); 0 otherwise.
struct Equivalent {
    double arcs, metres;
};
constexpr Equivalent ARCS_TO_METRES[] = {{1.0 / 9.0, 3}, {1.0 / 3.0, 10}, {1, 30}, {2, 60}, {3, 90}};
// A spacing of 60 metres has no entry here; it comes back as 0, and the caller's fallback of 60 /
// 30 gives the same 2 arc-seconds a table entry would.
constexpr Equivalent METRES_TO_ARCS[] = {{1.0 / 9.0, 3}, {1.0 / 3.0, 10}, {1, 30}, {3, 90}};

}  // namespace

// The match is within an absolute 0.001, so a header value rounded to 0.1111 or 0.3333 still finds
// its entry. A result of 0 tells first_file to fall back on 30 metres per arc-second.
double metres_of_arcs(double arcs)
{
    for (const Equivalent& e : ARCS_TO_METRES)
        if (std::abs(arcs - e.arcs) < 0.001) return e.metres;
    return 0.0;
}

// The reverse lookup, with the tolerance now in metres: 10.0005 matches 10, while 10.3 matches
// nothing and returns 0, so that first_file divides by 30.
double arcs_of_metres(double metres)
{
    for (const Equivalent& e : METRES_TO_ARCS)
        if (std::abs(metres - e.metres) < 0.001) return e.arcs;
    return 0.0;
}

namespace {

// The coarsest resolution met so far, in both units.
struct Coarsest {
    double arcs = 0, metres = 0;
};

// Starts the resolution comparison from file 1 and sets the run's TYPDEM. Both units are filled
// because later files may be geographic or UTM, and each is compared in its own unit. It must run
// before resolution_order sees file 2.
Coarsest first_file(State& s)
{
    const Terrain& d = s.dem;
    Coarsest c;
    const double dy = d.DYM(1);
    // Every planimetric code other than 1 takes this branch, so its spacing is read as
    // arc-seconds.
    if (d.IPLAN(1) != 1) {
        s.cnr.TYPDEM = "LAT";
        c.arcs = dy;
        const double m = metres_of_arcs(dy);
        c.metres = m > 0 ? m : 30.0 * dy;
    } else {
        // A UTM first file is still typed LAT when its southeast corner is at 50 degrees north or
        // above (180000 / 3600 = 50).
        s.cnr.TYPDEM = s.cnr.SELAT_ARCS(1) >= 180000.0 ? "LAT" : "UTM";
        c.metres = dy;
        const double a = arcs_of_metres(dy);
        c.arcs = a > 0 ? a : dy / 30.0;
    }
    return c;
}

// Warns with 325 when a file is finer than the coarsest one before it, so files listed from fine
// to coarse raise nothing. After a 1 arc-second file (1, 30), a 10 metre UTM file gives 10 <
// 29.999 and is warned about; a 90 metre file instead raises the pair to (3, 90). Files with a
// planimetric code other than 0 or 1 are neither compared nor remembered.
void resolution_order(State& s, int i, Coarsest& c)
{
    const double dy = s.dem.DYM(i);
    const int plan = s.dem.IPLAN(i);
    if (plan == 0) {
        if (dy < c.arcs - 0.001) {
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "325", detail_i8(i));
        } else if (dy > c.arcs) {
            c.arcs = dy;
            c.metres = 30.0 * dy;
        }
    } else if (plan == 1) {
        if (dy < c.metres - 0.001) {
            common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "325", detail_i8(i));
        } else if (dy > c.metres) {
            c.metres = dy;
            c.arcs = dy / 30.0;
        }
    }
}

// The header text is cut at its first run of two blanks. J is the 1-based position of the first of
// those blanks, so one trailing blank stays in the name: "AB CD  X" has the run at index 5, J is 6
// and the name is "AB CD ". Text that starts with two blanks (J = 1) or has no such run (J = 0) is
// replaced by the terrain file's name.
void display_name(State& s, int i)
{
    const std::string_view mapn = s.dem.MAPN(i).view();
    const std::size_t at = mapn.find("  ");
    const std::size_t J = at == std::string_view::npos ? 0 : std::min<std::size_t>(at + 1, 40);
    if (J <= 1) {
        s.cnr.MAPNAME(i) = s.dem.FLN(i).trimmed();
    } else {
        s.cnr.MAPNAME(i) = mapn.substr(0, J);
    }
}

// Fills in a datum only where the header gave 0, and notes it in the listing. It has to run before
// file_listing prints the horizontal datum, or the line would show the code 0 entry.
void default_datum(State& s, int i)
{
    Terrain& d = s.dem;
    if (d.NADD(i) != 0) return;
    if (d.IPLAN(i) == 0) {
        // For a geographic file the latitude extent of the east edge decides: 41.0 to 42.0 is one
        // degree within 0.001 and gets 2, whereas 41.0 to 41.25 gets 1.
        d.NADD(i) = std::abs(s.cnr.NELAT_DEGS(i) - s.cnr.SELAT_DEGS(i) - 1.0) <= 0.001 ? 2 : 1;
    } else if (d.IPLAN(i) == 1) {
        d.NADD(i) = 1;
    } else {
        // Any other planimetric code keeps datum 0, and no message is written.
        return;
    }
    const int u = s.fil.MAPK;
    free_line(s, u, " ");
    free_line(s, u, "  DEM NADA = 0. DEFAULT HORIZONTAL DATUM ASSIGNED: " + free_int(d.NADD(i)));
    free_line(s, u, " ");
}

// Lists the elevation range in the file's own units, then converts it to metres in place when the
// unit code is 1. ELUNIT keeps its value, so this must run just once per file: a maximum of 1000
// becomes 304.8, and another pass would scale it again.
void dem_elevations(State& s, int i, const Text<11>& label)
{
    Terrain& d = s.dem;
    const int u = s.fil.MAPK;
    const Text<6> unit = table_entry<6>(LVLN, d.ELUNIT(i));
    common::putline(s.io, u, "");
    s.io.put(u, "(3X,'Original elevation units of nodes: ',A11)", {label.view()});
    s.io.put(u, "(3X,'Min. Elevation: ',F8.1,1X,A6)", {d.ELEVMN(i), unit.view()});
    s.io.put(u, "(3X,'Max. Elevation: ',F8.1,1X,A6)", {d.ELEVMX(i), unit.view()});
    if (d.ELUNIT(i) != 1) return;
    d.ELEVMN(i) *= 0.3048;
    d.ELEVMX(i) *= 0.3048;
    s.io.put(u, "(3X,'Min & Max Elevations converted to meters:')");
    s.io.put(u, "(3X,'Min. Elevation: ',F8.1,' meters')", {d.ELEVMN(i)});
    s.io.put(u, "(3X,'Max. Elevation: ',F8.1,' meters')", {d.ELEVMX(i)});
}

// Each format takes eight values as four pairs, so the arguments must stay in the heading's order:
// SW, NW, NE, SE, with easting before northing and latitude before longitude.
void corner_table(State& s, int i)
{
    const int u = s.fil.MAPK;
    const Corners& c = s.cnr;
    free_line(s, u, "  Writing corner coords; UTM then Dec.Deg (negative for West longitude):");
    s.io.put(u, "(5X,'Southwest Corner',8X,'Northwest Corner',8X,'Northeast Corner',8X,'Southeast Corner')");
    s.io.put(u, "(5X,4('Easting    Northing ',4X))");
    s.io.put(u, "(4X,4(F10.2,F12.2,2X))",
             {c.SWE_MTRS(i), c.SWN_MTRS(i), c.NWE_MTRS(i), c.NWN_MTRS(i), c.NEE_MTRS(i),
              c.NEN_MTRS(i), c.SEE_MTRS(i), c.SEN_MTRS(i)});
    s.io.put(u, "(5X,4('Latitude   Longitude',4X))");
    s.io.put(u, "(2X,4(F10.4,F12.4,2X))",
             {c.SWLAT_DEGS(i), c.SWLON_DEGS(i), c.NWLAT_DEGS(i), c.NWLON_DEGS(i), c.NELAT_DEGS(i),
              c.NELON_DEGS(i), c.SELAT_DEGS(i), c.SELON_DEGS(i)});
    common::putline(s.io, u, "");
    free_line(s, u, " ");
}

// One file's part of the listing (the steps on each file).
void file_listing(State& s, int i, Coarsest& c, std::vector<double>& lat_ext, std::vector<double>& lon_ext)
{
    // The order of the steps matters: the display name is set before it is printed, the datum is
    // defaulted before its line, and the extents are stored for use once every file is listed.
    Terrain& d = s.dem;
    const Corners& k = s.cnr;
    const int u = s.fil.MAPK;
    // File 1 is skipped because first_file has already made it the starting value of c.
    if (i > 1) resolution_order(s, i, c);
    display_name(s, i);
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,A3,' File #: ',I6)", {s.opt.TYPDAT.view(), i});
    s.io.put(u, "(1X,A40,' <-- Raw header data segment')", {d.MAPN(i).view()});
    s.io.put(u, "(1X,A40,' <-- Refined header data segment')", {k.MAPNAME(i).view()});

    Text<11> label;
    const Text<6> lvl = table_entry<6>(LVLN, d.ELUNIT(i));
    // A node unit of 0.1 or 10 is shown as a prefix to the unit name. The five characters of the
    // prefix and the six of the name just fill the 11 of the label.
    if (std::abs(d.DCI(i) - 0.1) < 0.001) {
        label = "deci-" + lvl.str();
    } else if (std::abs(d.DCI(i) - 10.0) < 0.001) {
        label = "deca-" + lvl.str();
    } else {
        label = lvl.view();
    }

    const Text<11> cunit = table_entry<11>(CUNITN, d.CUNIT(i));
    // Level codes run from 1 to 5 but the table starts at 0, hence the subtraction; a code outside
    // that range prints blank.
    const Text<5> level = d.DEMLVL(i) >= 1 && d.DEMLVL(i) <= 5 ? Text<5>(CDLVL[static_cast<std::size_t>(d.DEMLVL(i) - 1)]) : Text<5>();
    s.io.put(u, "(3X,'DEM Level Code:  ',A6)", {level.view()});
    s.io.put(u, "(3X,'Planimetric Ref: ',A25)", {table_entry<40>(PLAN, d.IPLAN(i)).str()});
    s.io.put(u, "(3X,'  North-South Node separation: ',F8.4,2X,A11)", {d.DYM(i), cunit.view()});
    s.io.put(u, "(3X,'  East-West Node separation:   ',F8.4,2X,A11)", {d.DXM(i), cunit.view()});
    s.io.put(u, "(3X,'UTM/State Zone # ',I3)", {d.IZO(i)});
    default_datum(s, i);
    s.io.put(u, "(3X,'Horizontal Datum: ',A40)", {table_entry<40>(NADN, d.NADD(i)).str()});
    s.io.put(u, "(3X,'Num. of Profiles: ',I5)", {d.NPROF(i)});
    if (s.opt.TYPDAT == "DEM") dem_elevations(s, i, label);
    s.io.put(u, "('   SW Corner Lat/Lon (deg.): ',2F14.5)", {k.SWLAT_DEGS(i), k.SWLON_DEGS(i)});
    s.io.put(u, "('   SW Corner Lat/Lon (sec.): ',2F14.3)", {k.SWLAT_ARCS(i), k.SWLON_ARCS(i)});
    const auto at = static_cast<std::size_t>(i);
    // The latitude extent is measured on the east edge and the longitude extent on the south edge.
    // Slot i belongs to file i, so slot 0 of both vectors stays unused.
    lat_ext[at] = k.NELAT_DEGS(i) - k.SELAT_DEGS(i);
    lon_ext[at] = k.SELON_DEGS(i) - k.SWLON_DEGS(i);
    s.io.put(u, "('   Latitude Range = ',F7.4,' Deg.;','  Longitude Range = ',F7.4,' Deg.')",
             {lat_ext[at], lon_ext[at]});
    corner_table(s, i);
}

// Direction of file j from file i when corner p of i lies next to corner q
// of j (0 SW, 1 NW, 2 NE, 3 SE); 0 for a pair of the same corner.
constexpr int DIRECTION[4][4] = {{0, 2, 1, 4}, {8, 0, 4, 7}, {9, 6, 0, 8}, {6, 3, 2, 0}};

// The adjacency map; the flags of the files that share a whole edge with
// another.
void adjacency(State& s, const std::vector<double>& lon_ext, std::vector<bool>& adjacent)
{
    const int n = s.dem.NUMDEM;
    const Corners& c = s.cnr;
    auto lat = [&](int i, int p) {
        const Array<double>* a[4] = {&c.SWLAT_ARCS, &c.NWLAT_ARCS, &c.NELAT_ARCS, &c.SELAT_ARCS};
        return (*a[p])(i);
    };
    auto lon = [&](int i, int p) {
        const Array<double>* a[4] = {&c.SWLON_ARCS, &c.NWLON_ARCS, &c.NELON_ARCS, &c.SELON_ARCS};
        return (*a[p])(i);
    };
    for (int i = 1; i <= n; ++i) {
        // Every direction starts at n + 1, the entry of MAPNAME that holds "No Map Present", so
        // the listing can look up a name without testing for an empty cell.
        for (int k = 1; k <= 9; ++k) s.cnr.ADJMAP(i, k) = n + 1;
        s.cnr.ADJMAP(i, 5) = i;
        // Each pair is visited in both orders, so a pass needs to fill only row i and the flag of
        // file i.
        for (int j = 1; j <= n; ++j) {
            if (j == i || !has_corners(s, i) || !has_corners(s, j)) continue;
            int same = 0;
            for (int p = 0; p < 4; ++p) {
                for (int q = 0; q < 4; ++q) {
                    const double dlat = lat(i, p) - lat(j, q);
                    double dlon = lon(i, p) - lon(j, q);
                    // Longitudes wrap at 360 degrees, or 1296000 arc-seconds. Corners at 179.999
                    // and -179.999 degrees differ by 1295992.8, which becomes 7.2, so files that
                    // meet at the 180 degree meridian still count as neighbours. The sign may be
                    // lost, but only the size is used.
                    if (dlon > 648000.0) dlon = 1296000.0 - dlon;
                    if (dlon < -648000.0) dlon = 1296000.0 + dlon;
                    // Two tolerances are in play: 0.1 arc-second counts a corner as shared for the
                    // adjacent flag, while the looser 45 arc-seconds below is enough for a place
                    // in the map.
                    if (std::abs(dlat) < 0.1 && std::abs(dlon) < 0.1) ++same;
                    if (!(std::abs(dlat) < 45.0 && std::abs(dlon) < 45.0)) continue;
                    // Directions are numbered like a keypad, 1 for SW, 2 for S and up to 9 for NE,
                    // with the file itself at 5. If the NE corner of i (2) meets the NW corner of
                    // j (1), the entry is 6, so j lies to the east.
                    const int k = DIRECTION[p][q];
                    if (k == 0) continue;
                    int& cell = s.cnr.ADJMAP(i, k);
                    // An occupied cell is given up only to a file as wide as the base file, within
                    // 0.001 degree. Where several candidates are that wide, the last one wins.
                    if (cell == n + 1 ||
                        std::abs(lon_ext[static_cast<std::size_t>(i)] - lon_ext[static_cast<std::size_t>(j)]) < 0.001)
                        cell = j;
                }
            }
            // Exactly two shared corners make a common edge. One means the files only touch
            // diagonally, and four that both cover the same area; neither sets the flag.
            if (same == 2) adjacent[static_cast<std::size_t>(i)] = true;
        }
    }
}

void adjacency_listing(State& s)
{
    const int u = s.fil.MAPK;
    const Corners& c = s.cnr;
    // The map cell is used directly as an index into MAPNAME, so that table must reach n + 1.
    auto name = [&](int i, int k) { return c.MAPNAME(c.ADJMAP(i, k)).view(); };
    common::putline(s.io, u, "");
    common::putline(s.io, u, "");
    common::putline(s.io, u, "MAP ADJACENCY (Based on +/- 45 arc-seconds)");
    common::putline(s.io, u, "");
    s.io.put(u, "(' No. Base Map Name',15X,'Adjacent map names and relative geographic',' location to Base Map.')");
    s.io.put(u, "(33X,'NOTE: Adjacency for NED files, Mixed DEMs, ','non-standard DEMs, ')");
    s.io.put(u, "(33X,'      and AK DEMs may not be exact.')");
    common::putline(s.io, u, "");
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        s.io.put(u, "(I3,2X,A26,'  NW: ',A26,'   N: ',A26,'  NE: ',A26)",
                 {i, c.MAPNAME(i).view(), name(i, 7), name(i, 8), name(i, 9)});
        s.io.put(u, "(31X,'   W: ',A26,'   C: ',A26,'   E: ',A26)", {name(i, 4), name(i, 5), name(i, 6)});
        s.io.put(u, "(31X,'  SW: ',A26,'   S: ',A26,'  SE: ',A26)", {name(i, 1), name(i, 2), name(i, 3)});
        common::putline(s.io, u, "");
    }
}

// The map-name grid from the files' SE corners. A file of no latitude or
// longitude extent gives no grid: its cells could not be sized.
void mapname_grid(State& s)
{
    const int n = s.dem.NUMDEM;
    const int u = s.fil.MAPK;
    Corners& c = s.cnr;
    // These are the northern, southern, eastern and western limits of the SE corners, not of the
    // areas the files cover.
    double alat = c.SELAT_DEGS(1), blat = alat, alon = c.SELON_DEGS(1), blon = alon;
    for (int i = 2; i <= n; ++i) {
        alat = std::max(alat, c.SELAT_DEGS(i));
        blat = std::min(blat, c.SELAT_DEGS(i));
        alon = std::max(alon, c.SELON_DEGS(i));
        blon = std::min(blon, c.SELON_DEGS(i));
    }
    common::putline(s.io, u, "");
    common::putline(s.io, u, "");
    common::putline(s.io, u, "MAPNAME ARRAY (Based on +/- 0.03 degrees)");
    common::putline(s.io, u, "");
    common::putline(s.io, u, "  Mapnames are laid out in relative geographical positions.");
    common::putline(s.io, u, "  \"Grid\" resolution is based on Lat/Lon extent of first file.");
    common::putline(s.io, u, "  Relative positions are based on SE corner coordinates relative to full grid of maps.");
    common::putline(s.io, u, "  Look for \"No Map Present\" within the field of interest.");
    common::putline(s.io, u, "  This may indicate missing files or files with errant data in their header records.");
    common::putline(s.io, u, "  NOTE: Adjacency for NED files, Mixed DEMs, non-standard DEMs, and AK DEMs may not be exact.");
    common::putline(s.io, u, "        Higher resolution maps may overwrite lower resolution maps that overlap.");
    common::putline(s.io, u, "");

    long rows = 0, cols = 0;
    bool sized = true;
    for (int i = 1; i <= n && sized; ++i) {
        const double dlat = std::abs(c.SELAT_DEGS(i) - c.NELAT_DEGS(i));
        const double dlon = std::abs(c.SELON_DEGS(i) - c.SWLON_DEGS(i));
        // The negated comparisons also catch a NaN extent, which a plain test for <= 0 would let
        // through to the division.
        if (!(dlat > 0.0) || !(dlon > 0.0)) {
            sized = false;
            break;
        }
        // The file that needs the most steps to span the set decides the size, so narrower files
        // raise the counts.
        rows = std::max(rows, std::lround(std::abs(alat - blat) / dlat));
        cols = std::max(cols, std::lround(std::abs(alon - blon) / dlon));
        if (cols > 180) cols = 360 - cols;
    }
    if (sized) {
        // The counts so far are steps between corners; one more gives the cells. SE corners from
        // 40 to 42 degrees with one-degree files make 2 steps and 3 rows.
        ++rows;
        ++cols;
        // A failed allocation only drops the grid from the listing; the run goes on. A cell that
        // no file matches has to hold n + 1 so that it prints as an absent map.
        if (!c.MAPARRAY.allocated() && !c.MAPARRAY.allocate({rows, cols}, n + 1)) sized = false;
    }
    if (sized) {
        const double dlat = std::abs(c.SELAT_DEGS(1) - c.NELAT_DEGS(1));
        const double dlon = std::abs(c.SELON_DEGS(1) - c.SWLON_DEGS(1));
        if (alon - blon > 180.0) blon = -alon;
        for (int r = 1; r <= rows; ++r) {
            for (int col = 1; col <= cols; ++col) {
                const double clat = blat + (r - 1) * dlat;
                const double clon = blon + (col - 1) * dlon;
                for (int i = 1; i <= n; ++i) {
                    // The difference is brought into -180 to 180 so that both signs of the same
                    // meridian agree: 180 - (-180) = 360 becomes 0.
                    double d = c.SELON_DEGS(i) - clon;
                    while (d > 180.0) d -= 360.0;
                    while (d < -180.0) d += 360.0;
                    // The search stops at the first match, so where several files share an SE
                    // corner within 0.03 degree, the lowest file number takes the cell.
                    if (std::abs(c.SELAT_DEGS(i) - clat) < 0.03 && std::abs(d) < 0.03) {
                        c.MAPARRAY(r, col) = i;
                        break;
                    }
                }
            }
        }
        // Row 1 is the southernmost, so rows are written from the last down to put north at the
        // top.
        for (int r = static_cast<int>(rows); r >= 1; --r) {
            std::string out;
            for (int col = 1; col <= cols; ++col) {
                out += " " + std::string(c.MAPNAME(c.MAPARRAY(r, col)).view().substr(0, 26)) + " ";
                // A grid row is broken after every 12 names and at its last column: 14 columns
                // give one line of 12 and one of 2.
                if (col % 12 == 0 || col == cols) {
                    common::putline(s.io, u, out);
                    out.clear();
                }
            }
        }
    }
    free_line(s, u, " ");
}

// Uses the flags from adjacency, so a file can appear in the map of neighbours within 45
// arc-seconds and still be warned about here. Files without corners were never compared and are
// passed over. The heading is written with the first file reported, so a fully connected set
// prints nothing.
void not_adjacent(State& s, const std::vector<bool>& adjacent)
{
    const int u = s.fil.MAPK;
    bool first = true;
    for (int i = 1; i <= s.dem.NUMDEM; ++i) {
        if (adjacent[static_cast<std::size_t>(i)] || !has_corners(s, i)) continue;
        if (first) {
            free_line(s, u, " ");
            free_line(s, u, "THE FOLLOWING DATA FILES ARE NOT ADJACENT TO ANY OTHER FILE:");
            free_line(s, u, "  (WITHIN +/- 0.1 ARC-SECOND)");
            free_line(s, u, "   FILE NO.   LOCATION");
            free_line(s, u, "  ---------   ------------------------");
            first = false;
        }
        s.io.put(u, "(4X,I8,3X,A40)", {i, s.cnr.MAPNAME(i).view()});
        common::errhdl(s, s.rs.PATH.view(), MODNAM, "W", "340", detail_i8(i));
    }
}

}  // namespace

// Runs in two stages: one pass over all files completes their names, datums, elevations and
// extents, then the files are compared with one another. The second stage reads MAPNAME and the
// longitude extents of every file, so the two cannot be merged into one loop. With no terrain
// files only the heading and the closing call remain.
void chkadj(State& s)
{
    const int n = s.dem.NUMDEM;
    const int u = s.fil.MAPK;
    // Set first, since every empty neighbour or grid cell resolves to this entry; MAPNAME needs
    // room for one name more than there are files.
    s.cnr.MAPNAME(n + 1) = "   No Map Present";
    free_line(s, u, " ");
    common::putline(s.io, u, "");
    s.io.put(u, "(1X,'From ',A12)", {Text<12>(MODNAM).view()});
    if (n >= 1) {
        Coarsest c = first_file(s);
        std::vector<bool> adjacent(static_cast<std::size_t>(n) + 1, false);
        std::vector<double> lat_ext(static_cast<std::size_t>(n) + 1, 0.0), lon_ext = lat_ext;
        for (int i = 1; i <= n; ++i) file_listing(s, i, c, lat_ext, lon_ext);
        if (n == 1) {
            // A single file has nothing to compare with. Its neighbours are all set to 2, which is
            // n + 1 here, and the centre to itself; no adjacency listing, grid or 340 warning is
            // produced.
            for (int k = 1; k <= 9; ++k) s.cnr.ADJMAP(1, k) = 2;
            s.cnr.ADJMAP(1, 5) = 1;
        } else {
            adjacency(s, lon_ext, adjacent);
            adjacency_listing(s);
            mapname_grid(s);
            not_adjacent(s, adjacent);
        }
    }
    exiting(s, MODNAM);
}

}  // namespace tervue
