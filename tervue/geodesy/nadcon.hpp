// NAD27 to NAD83 datum shifts from the NADCON grids: the areas' latitude-
// and longitude-shift files, opened once, and the bilinear shift of one
// point, forward or by iteration backward.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/text.hpp"

namespace tervue {

struct State;

// One opened grid area: degrees, longitude positive east.
struct GridArea {
    common::Text<15> name;  // descriptive name
    double DX = 0, DY = 0;  // cell sizes, absolute
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    int NC = 0;             // columns
    int NR = 0;             // rows
    int las_unit = 0;       // latitude-shift file
    int los_unit = 0;       // longitude-shift file
};

// The bilinear coefficients of one grid over one cell.
struct CellCoefficients {
    double a0 = 0, b = 0, c = 0, d = 0;
};

// The grid-area table, filled by ngrids, and the cell of the last shift.
struct NadconGrids {
    static constexpr int MAX_AREAS = 8;
    std::array<GridArea, MAX_AREAS> area;
    int NAREAS = 0;  // slots in use
    // The last cell used (area 0: none yet) and its coefficients.
    int cell_area = 0, cell_row = 0, cell_col = 0;
    CellCoefficients las, los;
};

// The default areas in search order: file stem and descriptive name.
struct DefaultArea {
    std::string_view stem, name;
};
inline constexpr std::array<DefaultArea, 7> DEFAULT_AREAS = {{
    {"conus", "Conus"},
    {"hawaii", "Hawaii"},
    {"prvi", "P.R. and V.I."},
    {"stlrnc", "St. Laurence I."},
    {"stgeorge", "St. George I."},
    {"stpaul", "St. Paul I."},
    {"alaska", "Alaska"},
}};

// Records the grid files that ngrids may read (each default area's two
// files in the NADGRIDS folder, or the working folder) as inputs of the
// run, so that no output is ever one of them.
void note_grid_files(State& s);

// Opens the grid areas: with use_defaults non-zero, the default areas'
// files path(1:path_len) + stem + ".las"/".los", each listed on the report.
// nodata becomes true, with the error block on the report, when no area
// could be opened.
void ngrids(State& s, bool& nodata, int use_defaults, int path_len, std::string_view path);

// The shift of one point (degrees, longitude positive east). key 1: lon,
// lat are the NAD27 point; lon_out, lat_out receive the NAD83 point.
// key -1: lon, lat are the NAD83 point and receive the NAD27 point;
// lon_out, lat_out hold the NAD83 image of the last trial point. The
// shifts NAD83 minus NAD27 in arc-seconds (longitude positive east) and in
// metres. A point that no opened area holds is not shifted: zero shifts,
// the output point equal to the input, and warning 366.
void nadcon(State& s, double& lon, double& lat, double& lon_out, double& lat_out, double& DLOS,
            double& DLAS, double& DLOM, double& DLAM, int key);

}  // namespace tervue
