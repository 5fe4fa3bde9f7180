// The TIFF reader of NED GeoTIFF files: the tags of the file's first image
// directory and of its GeoKey directory into the records of
// tervue/framework/tiff.hpp, in the processor's terms.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/array.hpp"
#include "tervue/framework/tiff.hpp"

namespace tervue {

struct State;

// The processor's byte order: "L" least significant byte first, "B" most
// significant first, "X" neither.
char cpuend();

// Reads the header, the first image directory and the GeoKey directory of
// the TIFF file into s.tif. The terrain unit must not be open; it is opened
// and closed here. With debug set the listing of every entry and key goes
// to debug_file on debug_unit (opened here unless it is open already).
void read_tifftags(State& s, std::string_view file, int unit, std::string_view detail_file, int detail_unit,
                   bool debug, std::string_view debug_file, int debug_unit);

// Opens file on unit as an existing read-only file of 1-byte records, so
// that byte p is record p + 1; false when it cannot be opened.
bool open_bytes(State& s, int unit, const std::string& file);

}  // namespace tervue
