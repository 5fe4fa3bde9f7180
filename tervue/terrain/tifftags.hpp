// The tags of a NED GeoTIFF file as the TIFF reader (read_tifftags) leaves
// them: one record per entry of the file's first image directory, one per
// GeoKey of its GeoKey directory, every value in the processor's terms, and
// the three flags that say how the reading went. The NED file check and
// its georeferencing steps take the tags and keys from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/array.hpp"

namespace tervue {

struct State;

// One directory entry (TTAGS) or one GeoKey (GKEYS). Only the value list
// of the entry's field type (or the key's location) is filled, NVALUES
// long; a record with PROBLEM set has no values.
struct TagRec {
    std::int64_t TAGID = 0;
    std::int64_t FIELDTYPE = 0;  // TIFF field type; for a key: 0, 34736 or 34737
    std::int64_t NVALUES = 0;
    std::int64_t VALOFFSET = 0;  // 0 where the values lie in the entry (or the key)
    bool PROBLEM = false;
    std::string CHARS;
    std::vector<std::int64_t> INTS;
    std::vector<double> REALS;
    std::vector<std::array<std::int64_t, 2>> RATIOS;  // numerator, denominator
};

struct TiffTags {
    std::vector<TagRec> TTAGS;
    std::vector<TagRec> GKEYS;
    common::Array<std::int64_t> SAMPLEFORMAT;  // per terrain file (the NED check fills it)
    bool SWAPBYTES = false;  // the file's byte order differs from the processor's
    bool TIFFERR = false;    // the reading ended early: the records must not be used
    bool TIFFWRN = false;    // an entry or key was unusable or irregular
    bool ALLERR = false;     // a record array or value list could not be obtained
    std::int64_t FILESIZE = 0;  // bytes of the file last read
};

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

// The size in bytes of one value of TIFF field type t (0 for a type the
// reader does not define).
int typelength(std::int64_t t);

}  // namespace tervue
