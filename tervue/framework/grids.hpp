// The NADCON grid areas of a run as the state holds them: the table of
// opened areas with the cell of the last shift, and the default areas.
#pragma once

#include <array>
#include <string_view>

#include "common/text.hpp"

namespace tervue {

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

}  // namespace tervue
