// NAD27 to NAD83 datum shifts from the NADCON grids: the areas' latitude-
// and longitude-shift files, opened once, and the bilinear shift of one
// point, forward or by iteration backward.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "tervue/framework/grids.hpp"

namespace tervue {

struct State;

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
