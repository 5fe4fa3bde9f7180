// What the DEM file check and the DEM store builder share: the record
// length of a one-record file, the header record (Record A) read into the
// header arrays, the file opened as its type prescribes, its short name
// and the "DEM#" detail of its messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "tervue/framework/state.hpp"

namespace tervue {

inline constexpr std::size_t DEM_RECL = 1024;         // the records of a type-1 file
inline constexpr std::size_t RECORD_A_COLUMNS = 900;  // the columns of Record A that are read

// Reads the fields of Record A from rec into the header arrays of file i;
// false, with the arrays untouched, when a field does not read.
bool read_header(State& s, int i, std::string_view rec);

// Opens file i on its unit as its type FT prescribes: type 1 direct access
// of 1024-character records, type 2 line by line.
bool open_dem(State& s, int i);

// The short name of a file: the part after its last "/" (or, without one,
// its last "\"), the last 40 characters of the name when that part is
// longer; the first 40 characters of a name without either.
std::string short_name(std::string_view file);

// "DEM#" and the file number in 4 columns (9999 above that).
std::string dem_hint(int i);

}  // namespace tervue
