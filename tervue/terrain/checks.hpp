// What the DEM and NED file checks share: the map-detail file opened with
// its header and the line that names the check, and the lines that end the
// check on the report and the screen.
#pragma once

#include <string_view>

#include "tervue/framework/state.hpp"

namespace tervue {

// Opens the map-detail file on DEMK, replacing an older one, and writes
// its header and "From NAME:"; false, after E500 recorded by routine, when
// it cannot be opened.
bool open_mapdet(State& s, std::string_view routine);

// Closes the map-detail file and writes an empty line and " Exiting NAME"
// to the report, then to the screen.
void close_mapdet(State& s, std::string_view routine);

}  // namespace tervue
